// search/timeman.cpp: the time budget and the look at the clock.
#include "search/timeman.h"

#include <algorithm>

#include "position/board.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/threadstate.h"

std::int32_t TimeBudget = -1;
std::int32_t SoftLimit = 0;
bool MateWhilePondering = false;
int CompletedDepth = 0;

namespace {

// Kept off the clock (ms) for the answer's way to the controller, or Move Overhead when
// that is more.
constexpr long long ClockMargin = 300;
// Taken from a move's share of the clock for the soft limit, and from the hard budget
// without movestogo (ms).
constexpr long long ShareReserve = 500;
// The moves a clock without movestogo is shared among.
constexpr long long AssumedMovesToGo = 30;
// Without movestogo, the hard budget is a third of the clock and this many increments.
constexpr long long BudgetIncrements = 29;

std::int32_t Saturate(long long value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : std::int32_t(value);
}

// The ponder allowance: a tenth more, taken in extended precision and truncated.
long long PonderShare(long long value) { return (long long)((long double)value * 1.1L); }

}  // namespace

void ComputeTimeBudget(bool ponder) {
    TimeBudget = -1;
    SoftLimit = 0;
    const SearchLimitsRecord& limits = SearchLimits;
    const bool white = PlyStack[0].side == White;
    const long long clock = white ? limits.wtime : limits.btime;
    const long long inc = white ? limits.winc : limits.binc;
    const long long mtg = limits.movestogo != 0 ? limits.movestogo + 1 : AssumedMovesToGo;
    const long long overhead = limits.moveOverhead;
    const long long remaining = std::max(clock - std::max(ClockMargin, overhead), 0LL);

    // A movetime is searched to its end, less the overhead, but never under half of it:
    // a large overhead would leave a short movetime almost nothing.
    if (limits.movetime != 0)
        TimeBudget = Saturate(std::max((long long)limits.movetime - overhead, (long long)limits.movetime / 2));
    if (remaining > 0) {
        // The share less the reserve, but never under half the share: on a short clock
        // the reserve alone would leave nothing, and every search would end at the first
        // iteration allowed to end early.
        const long long share = (inc * (mtg - 1) + remaining) / mtg;
        long long soft = std::max(share - ShareReserve, share / 2);
        if (ponder) soft = PonderShare(soft);
        soft = std::min(soft, remaining);
        long long budget;
        if (limits.movestogo != 0)
            budget = soft;
        else if (ponder)
            budget = 2 * soft;
        else
            budget = (inc * BudgetIncrements + remaining) / 3 - ShareReserve;
        if (ponder) budget = PonderShare(budget);
        budget = std::min(std::max(budget, soft), remaining);
        TimeBudget = Saturate(budget);
        SoftLimit = Saturate(soft);
    }

    // A given clock or movetime always leaves a positive budget, however little time
    // the formulas found.
    if (TimeBudget <= 0) {
        if (limits.clockGiven) {
            const long long c = std::max(clock, 1LL);
            TimeBudget = Saturate(std::max(1LL, std::min(c / 10, c - 50)));
            SoftLimit = TimeBudget / 2;
        } else if (limits.movetimeGiven || limits.movetime != 0) {
            TimeBudget = std::max(1, limits.movetime / 2);
        }
    }
}

// Kept out of line: the nodes that call it pay only for the call (inlined, the poll and
// the clock check cost 1.5% of bench speed).
[[gnu::cold]] bool TimeIsUp(std::int64_t elapsed) {
    // Under go infinite the node limits are left alone: that search ends only at STOP.
    const std::int64_t nodes = SearchNodes();
    const bool nodesSpent =
        !SearchLimits.infinite && ((SearchLimits.nodes > 0 && nodes >= SearchLimits.nodes) ||
                                   (SearchLimits.strength.active && nodes >= SearchLimits.strength.nodes));
    if ((!Pondering() && ((TimeBudget > 0 && elapsed > TimeBudget) || MateWhilePondering || nodesSpent)) ||
        EndsUnattended()) {
        StopFlag.store(true, std::memory_order_relaxed);
        return true;
    }
    return false;
}

bool EndsUnattended() {
    if (!Unattended()) return false;
    if (MateWhilePondering) return true;
    const int depth = UnattendedDepth();
    return depth != 0 && CompletedDepth >= depth;
}
