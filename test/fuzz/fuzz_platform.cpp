// test/fuzz/fuzz_platform.cpp: console output goes nowhere, exits unwind, the seed is fixed
// and the tables are plain heap blocks; the threads, clock and sleep are the program's own
// (platform/posix_threads.cpp).
#include "fuzz_platform.h"

#include <cstdlib>
#include <cstring>

#include "base/random.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/fen.h"
#include "position/keys.h"
#include "search/control.h"
#include "search/threadstate.h"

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

std::uint32_t ClockSeed() { return 1; }
char DecimalSeparator() { return '.'; }
char PathListSeparator() { return ':'; }

void ExitNow(int status) { throw FuzzExit{status}; }
// Plain zeroed memory: the sanitizers watch its bounds like any other heap block.
void* AllocateTableMemory(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void FreeTableMemory(void* memory) { std::free(memory); }

void FuzzStartUp() {
    // Naming the command loop's block links it in, and with it the start-up that makes it
    // this thread's: a target that calls no search would otherwise work on no block at all.
    SetThreadBlock(&LoopThreadState);
    SeedRandom(1);
    InitSquareTables();
    InitKeys();
    HashOptionMb = 4;
    PonderOption = true;
    AllocateTables();
    LoadFen(StartFen);
}
