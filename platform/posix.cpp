// platform/posix.cpp: the Linux side of the platform layer.
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

void PlatformInit() {
    // A controller that goes away must not kill us mid-line: writes then fail and the
    // engine leaves on its own.
    signal(SIGPIPE, SIG_IGN);
}

namespace {
// Read-ahead of standard input; only the command loop's thread reads it.
unsigned char InputBuffer[4096];
ssize_t InputLength = 0;
ssize_t InputNext = 0;
}  // namespace

int ReadInputByte() {
    while (InputNext == InputLength) {
        const ssize_t got = read(STDIN_FILENO, InputBuffer, sizeof InputBuffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return -1;
        InputLength = got;
        InputNext = 0;
    }
    return InputBuffer[InputNext++];
}

bool WriteRawLine(const char* text, std::size_t length) {
    if (std::fwrite(text, 1, length, stdout) != length) return false;
    if (std::fputc('\n', stdout) == EOF) return false;
    return std::fflush(stdout) == 0;
}

void WriteBufferedLine(const char* text, std::size_t length) {
    std::fwrite(text, 1, length, stdout);
    std::fputc('\n', stdout);
}

void FlushOutput() { std::fflush(stdout); }

std::int64_t ClockMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::uint32_t ClockSeed() { return std::uint32_t(::time(nullptr)); }

char DecimalSeparator() { return '.'; }

namespace {
void* ThreadEntry(void* entry) {
    reinterpret_cast<void (*)()>(entry)();
    return nullptr;
}
}  // namespace

ThreadId StartThread(void (*entry)()) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, ThreadEntry, reinterpret_cast<void*>(entry)) != 0) return 0;
    return ThreadId(thread);
}

bool ThreadHasEnded(ThreadId thread) { return pthread_tryjoin_np(pthread_t(thread), nullptr) == 0; }

void WaitForThread(ThreadId thread) { pthread_join(pthread_t(thread), nullptr); }

void PauseWhileSearching() {}

void* AllocateTableMemory(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    const std::size_t bytes = count * size;
    if (bytes < HugePage) return std::calloc(count, size);
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* memory = std::aligned_alloc(HugePage, rounded);
    if (memory == nullptr) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(memory, rounded, MADV_HUGEPAGE);  // a hint: refused, the table is just slower
#endif
    std::memset(memory, 0, bytes);
    return memory;
}

void FreeTableMemory(void* memory) { std::free(memory); }

void SleepMs(int ms) {
    timespec pause{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

void ExitNow(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
