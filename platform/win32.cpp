// platform/win32.cpp: the Windows side of the platform layer (the 32- and 64-bit console
// programs alike: handles, sizes and thread ids are pointer-wide, and only the read of the
// block's slot off the environment block knows which of the two it is built for).
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/testhooks.h"
#include "platform/threads.h"

namespace {
// The handle reply lines go to, obtained once by PlatformInit; WriteRawLine asks for
// it itself when a test links the engine without the start-up.
HANDLE StandardOutput = nullptr;
HANDLE StandardInput = nullptr;
bool OutputIsConsole = false;

// Ticks of the performance counter per second; fixed while the system runs.
std::int64_t CounterFrequency() {
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return 0;
    return frequency.QuadPart;
}
const std::int64_t CounterTicksPerSecond = CounterFrequency();

// Read-ahead of standard input; only the command loop's thread reads it.
unsigned char InputBuffer[4096];
DWORD InputLength = 0;
DWORD InputNext = 0;
bool InputClosed = false;

HANDLE Output() {
    if (StandardOutput == nullptr) StandardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    return StandardOutput;
}
}  // namespace

void PlatformInit() {
    // A crash ends the process instead of waiting on an error box nobody will see: the
    // controller notices the engine has gone.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    StandardInput = GetStdHandle(STD_INPUT_HANDLE);
    StandardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode;
    OutputIsConsole = GetConsoleMode(StandardOutput, &mode) != 0;
}

int ReadInputByte() {
    // Raw bytes: ReadLine does its own CR / LF handling, so no text-mode translation.
    while (InputNext == InputLength) {
        if (InputClosed) return -1;
        if (StandardInput == nullptr) StandardInput = GetStdHandle(STD_INPUT_HANDLE);
        DWORD got = 0;
        if (!ReadFile(StandardInput, InputBuffer, sizeof InputBuffer, &got, nullptr) || got == 0) {
            // A broken pipe is the controller's end of input, like end of file.
            InputClosed = true;
            return -1;
        }
        InputLength = got;
        InputNext = 0;
    }
    return InputBuffer[InputNext++];
}

bool WriteRawLine(const char* text, std::size_t length) {
    // Banner and perft lines still held by the C stream go first, in their order.
    if (std::fflush(stdout) != 0) return false;
    // The line and its single LF in one write call; the stack buffer holds every
    // reply the engine writes, so the search's lines never touch the heap.
    char shortLine[2048];
    std::string longLine;
    char* line = shortLine;
    if (length + 1 > sizeof shortLine) {
        longLine.assign(text, length);
        longLine.push_back('\n');
        line = longLine.data();
    } else {
        std::memcpy(shortLine, text, length);
        shortLine[length] = '\n';
    }
    const HANDLE output = Output();
    std::size_t done = 0;
    const std::size_t total = length + 1;
    while (done < total) {
        DWORD written = 0;
        if (!WriteFile(output, line + done, DWORD(total - done), &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

void WriteBufferedLine(const char* text, std::size_t length) {
    // Text-mode stdout turns the LF into CR LF.
    std::fwrite(text, 1, length, stdout);
    std::fputc('\n', stdout);
    if (OutputIsConsole) std::fflush(stdout);  // a console shows every line at once
}

void FlushOutput() { std::fflush(stdout); }

std::int64_t ClockMicros() {
    LARGE_INTEGER counter;
    if (CounterTicksPerSecond == 0 || !QueryPerformanceCounter(&counter))
        return std::int64_t(GetTickCount64()) * 1000;
    // Whole seconds and the remainder apart, so the product cannot overflow.
    const std::int64_t ticks = counter.QuadPart;
    return ticks / CounterTicksPerSecond * 1000000 +
           ticks % CounterTicksPerSecond * 1000000 / CounterTicksPerSecond;
}

std::uint32_t ClockSeed() {
    // No std::random_device here: some run-times of this compiler give the same numbers
    // in every process.
    static std::atomic<std::uint64_t> calls{0};
    LARGE_INTEGER counter;
    if (!QueryPerformanceCounter(&counter)) counter.QuadPart = GetTickCount();
    FILETIME wall;
    GetSystemTimeAsFileTime(&wall);
    return MixSeed(std::uint64_t(counter.QuadPart),
                   (std::uint64_t(wall.dwHighDateTime) << 32) | wall.dwLowDateTime, GetCurrentProcessId(),
                   calls.fetch_add(1, std::memory_order_relaxed));
}

char PathListSeparator() { return ';'; }

char DecimalSeparator() {
    // The user's regional settings; "." when they cannot be read or name no single byte.
    char separator[8];
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) < 2) return '.';
    return separator[0] != '\0' ? separator[0] : '.';
}

namespace {
bool TableMemoryRefused = false;  // RefuseTableMemory

DWORD WINAPI StartedThread(LPVOID start) {
    RunThreadStart(start);
    return 0;
}

// The environment block holds slots 0 to 63 itself; the block takes the last of them.
constexpr DWORD BlockSlot = 63;
bool BlockSlotTaken = false;

// Takes slot 63: the system gives the lowest free slot, so every slot up to it is taken
// on the way and the others given back.
void TakeBlockSlot() {
    DWORD taken[BlockSlot];
    int count = 0;
    for (;;) {
        const DWORD slot = TlsAlloc();
        if (slot == BlockSlot) break;
        if (slot > BlockSlot || slot == TLS_OUT_OF_INDEXES) {
            std::fputs("kovrant: the last thread slot of the environment block is taken\n", stderr);
            std::_Exit(1);
        }
        taken[count++] = slot;
    }
    while (count > 0) TlsFree(taken[--count]);
    BlockSlotTaken = true;
}
}  // namespace

void SetThreadBlock(void* block) {
    // The first call comes from the program's start-up, before any other thread runs.
    if (!BlockSlotTaken) TakeBlockSlot();
    TlsSetValue(BlockSlot, block);
}

ThreadId StartSystemThread(ThreadStart* start) {
    return ThreadId(CreateThread(nullptr, 0, StartedThread, start, 0, nullptr));
}

bool ThreadHasEnded(ThreadId thread) {
    const HANDLE handle = reinterpret_cast<HANDLE>(thread);
    DWORD code = 0;
    // StartedThread returns 0, so STILL_ACTIVE means running; a handle the system cannot
    // read any more is a thread that is gone.
    if (GetExitCodeThread(handle, &code) && code == STILL_ACTIVE) return false;
    CloseHandle(handle);
    return true;
}

void WaitForThread(ThreadId thread) {
    const HANDLE handle = reinterpret_cast<HANDLE>(thread);
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
}

void PauseWhileSearching() { Sleep(16); }

void* AllocateTableMemory(std::size_t count, std::size_t size) {
    return TableMemoryRefused ? nullptr : std::calloc(count, size);
}

void FreeTableMemory(void* memory) { std::free(memory); }

void RefuseTableMemory(bool refuse) { TableMemoryRefused = refuse; }

void SleepMs(int ms) { Sleep(ms < 0 ? 0 : DWORD(ms)); }

void ExitNow(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    // The run-time's quick exit: no atexit handler or static destructor runs, and the
    // system ends the search thread with the process.
    std::_Exit(status);
}
