// base/console.cpp: command lines in, reply lines out, diagnostics and the process's end.
#include "base/console.h"

#include <cstdio>
#include <mutex>

#include "platform/platform.h"

bool InputEnded = false;
std::atomic<int> DiagnosticCount{0};

namespace {
std::mutex OutputLock;         // one whole line at a time, whichever thread writes
bool PendingLineFeed = false;  // the last line ended in CR: a following LF belongs to it
}  // namespace

std::string ReadLine() {
    std::string line;
    if (InputEnded) return line;
    for (;;) {
        const int byte = ReadInputByte();
        if (byte < 0) {
            InputEnded = true;
            return line;
        }
        if (byte == '\n' && PendingLineFeed && line.empty()) {
            PendingLineFeed = false;
            continue;
        }
        PendingLineFeed = false;
        if (byte == '\n') return line;
        if (byte == '\r') {
            PendingLineFeed = true;
            return line;
        }
        line.push_back(char(byte));
    }
}

void WriteLine(std::string_view text) {
    std::lock_guard<std::mutex> hold(OutputLock);
    if (!WriteRawLine(text.data(), text.size())) ExitNow(1);
}

void WriteUnflushedLine(std::string_view text) {
    std::lock_guard<std::mutex> hold(OutputLock);
    WriteBufferedLine(text.data(), text.size());
}

void EndProcess(int status) {
    // Held to the end: no other thread's line is cut in half by the exit.
    std::lock_guard<std::mutex> hold(OutputLock);
    ExitNow(status);
}

void Diagnose(std::string_view text) {
    DiagnosticCount.fetch_add(1, std::memory_order_relaxed);
    std::string line = "kovrant: ";
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
