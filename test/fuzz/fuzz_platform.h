// test/fuzz/fuzz_platform.h: the platform layer the fuzz targets link instead of the real one.
#pragma once

// Thrown where the engine would end the process, so one input's exit ends only that input.
struct FuzzExit {
    int status;
};

// Brings the program-wide state into being once, as start-up does (fixed seed).
void FuzzStartUp();
