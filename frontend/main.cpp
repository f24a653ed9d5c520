// frontend/main.cpp: the program entry of Kovrant.
#include "base/console.h"
#include "base/random.h"
#include "eval/param.h"
#include "frontend/uci.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/fen.h"
#include "position/keys.h"
#include "search/control.h"

// With arguments, each is one command line, as if typed, and the program ends after the
// last; without, it reads its commands from standard input.
int main(int argc, char** argv) {
    PlatformInit();
    SeedRandom(ClockSeed());  // keys, and the root shuffle, differ from run to run
    InitSquareTables();
    InitKeys();
    HashSizeMb = 32;
    PonderOption = true;
    AllocateTables();
    WriteUnflushedLine(Banner);
    LoadFen(StartFen);
    int status = 0;
    if (argc > 1)
        status = RunCommandLines(argc - 1, argv + 1);
    else
        CommandLoop();
    FlushOutput();
    return status;
}
