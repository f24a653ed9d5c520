// base/clock.h: the search's clock, in whole milliseconds since it was started.
#pragma once
#include <cstdint>

// Clock reading of the last StartClock, in microseconds. Written by the search thread
// when it starts and by TEST on the main thread, never both at once.
extern std::int64_t StartTime;

void StartClock();
// Whole milliseconds since StartClock, truncated.
std::int64_t ElapsedMs();
