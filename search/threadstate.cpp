// search/threadstate.cpp: the threads' blocks.
#include "search/threadstate.h"

SearchThreadState LoopThreadState;
SearchThreadState* HelperStates[MaxThreads];
std::atomic<int> ActiveHelpers{0};

namespace {
// The program's first thread (the command loop, or a test's) works on block 0 from the
// start; every other thread that searches says which block is its own when it starts.
bool UseLoopBlock() {
    LoopThreadState.reports = true;
    SetThreadBlock(&LoopThreadState);
    return true;
}
const bool LoopBlockSet = UseLoopBlock();
}  // namespace
