// search/timeman.h: the time budget of a search and the look at the clock.
#pragma once
#include <cstdint>

// Search-thread state (written by that thread only).
extern std::int32_t TimeBudget;  // ms; 0 or less = no limit
extern std::int32_t SoftLimit;   // ms; 0 = none
extern bool MateWhilePondering;  // a mate found while pondering, answered at PONDERHIT
extern int CompletedDepth;       // the deepest completed iteration of this search; 0 before the first

// The time budget of GO: fills TimeBudget and SoftLimit from SearchLimits, the side to
// move of record 0 and whether the search ponders.
void ComputeTimeBudget(bool ponder);
// The time-limit half of the poll, asked by the node searches every ClockInterval
// nodes: true (and StopFlag set) when the budget or the node limit is spent, or a mate
// found while pondering is to be answered.
bool TimeIsUp(std::int64_t elapsed);
// With no controller left, a search that would wait for one has what it can answer: a
// mate found while pondering, or its UnattendedDepth completed.
bool EndsUnattended();
