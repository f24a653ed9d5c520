// search/control.cpp: the flags that steer a running search.
#include "search/control.h"

std::atomic<bool> StopFlag{false};
std::atomic<bool> PonderSearch{false};
std::atomic<bool> PonderOption{true};
std::atomic<bool> SearchAnswered{false};
std::atomic<bool> ControllerGone{false};
ThreadId SearchThreadId = 0;
std::int64_t NodeCount = 0;
std::int64_t LastNps = 0;
