// search/threadstate.cpp: the threads' blocks.
#include "search/threadstate.h"

SearchThreadState ThreadStates[MaxThreads];
std::atomic<int> ActiveHelpers{0};

namespace {
// The program's first thread (the command loop, or a test's) works on block 0 from the
// start; every other thread that searches says which block is its own when it starts.
bool UseLoopBlock() {
    ThreadStates[0].reports = true;
    SetThreadBlock(&ThreadStates[0]);
    return true;
}
const bool LoopBlockSet = UseLoopBlock();
}  // namespace
