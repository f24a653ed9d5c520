// base/clock.cpp: the search's clock.
#include "base/clock.h"

#include "platform/platform.h"

// Stores one platform clock reading and measures elapsed time against it.
std::int64_t StartTime = 0;

void StartClock() { StartTime = ClockMicros(); }

std::int64_t ElapsedMs() { return (ClockMicros() - StartTime) / 1000; }
