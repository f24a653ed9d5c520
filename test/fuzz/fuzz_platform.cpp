// test/fuzz/fuzz_platform.cpp: console output goes nowhere, exits unwind, threads are real.
#include "fuzz_platform.h"

#include <pthread.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "base/random.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/fen.h"
#include "position/keys.h"
#include "search/control.h"

void PlatformInit() {}
int ReadInputByte() { return -1; }
bool WriteRawLine(const char*, std::size_t) { return true; }

// The perft cross-check's complaint "<ply>: <n>/<b>" means the two generators disagree.
static bool IsCrossCheckComplaint(const char* text, std::size_t length) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < length && text[i] >= '0' && text[i] <= '9') ++i;
        return i > start;
    };
    if (!digits() || i + 2 > length || text[i] != ':' || text[i + 1] != ' ') return false;
    i += 2;
    if (!digits() || i >= length || text[i] != '/') return false;
    ++i;
    return digits() && i == length;
}

void WriteBufferedLine(const char* text, std::size_t length) {
    if (IsCrossCheckComplaint(text, length)) __builtin_trap();
}
void FlushOutput() {}

std::int64_t ClockMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
std::uint32_t ClockSeed() { return 1; }
char DecimalSeparator() { return '.'; }

static void* ThreadEntry(void* entry) {
    reinterpret_cast<void (*)()>(entry)();
    return nullptr;
}
ThreadId StartThread(void (*entry)()) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, ThreadEntry, reinterpret_cast<void*>(entry)) != 0) return 0;
    return ThreadId(thread);
}
bool ThreadHasEnded(ThreadId thread) { return pthread_tryjoin_np(pthread_t(thread), nullptr) == 0; }
void WaitForThread(ThreadId thread) { pthread_join(pthread_t(thread), nullptr); }
void PauseWhileSearching() {}
void SleepMs(int ms) {
    timespec pause{ms / 1000, long(ms % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}
void ExitNow(int status) { throw FuzzExit{status}; }
// Plain zeroed memory: the sanitizers watch its bounds like any other heap block.
void* AllocateTableMemory(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void FreeTableMemory(void* memory) { std::free(memory); }

void FuzzStartUp() {
    SeedRandom(1);
    InitSquareTables();
    InitKeys();
    HashSizeMb = 4;
    PonderOption = true;
    AllocateTables();
    LoadFen(StartFen);
}
