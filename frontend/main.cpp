// frontend/main.cpp: the program entry of Kovrant.
#include "eval/param.h"
#include "frontend/uci.h"
#include "frontend/util.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/fen.h"

int main() {
    PlatformInit();
    SeedRandom(ClockSeed());  // keys, and the root shuffle, differ from run to run
    InitSquareTables();
    InitKeys();
    HashSizeMb = 32;
    PonderOption = true;
    AllocateTables();
    WriteUnflushedLine(Banner);
    LoadFen(StartFen);
    CommandLoop();
    FlushOutput();
    return 0;
}
