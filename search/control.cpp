// search/control.cpp: the flags that steer a running search.
#include "search/control.h"

std::atomic<bool> StopFlag{false};
std::atomic<bool> PonderSearch{false};
std::atomic<bool> PonderOption{true};
std::atomic<bool> SearchAnswered{false};
std::atomic<bool> ControllerGone{false};
ThreadId SearchThreadId = 0;
std::int64_t LastNps = 0;

bool SearchRunning() {
    if (SearchThreadId == 0) return false;
    // A command that follows the bestmove line belongs after the search, even when the
    // thread has not quite returned yet.
    if (SearchAnswered.load(std::memory_order_relaxed)) {
        WaitForThread(SearchThreadId);
        SearchThreadId = 0;
        return false;
    }
    if (ThreadHasEnded(SearchThreadId)) SearchThreadId = 0;
    return SearchThreadId != 0;
}

void StopSearchAndWait() {
    if (SearchThreadId == 0) return;
    StopFlag.store(true, std::memory_order_relaxed);
    WaitForThread(SearchThreadId);
    SearchThreadId = 0;
}
