// search/limits.cpp: GO's limits, and the MultiPV option.
#include "search/limits.h"

#include "search/control.h"
#include "search/score.h"

SearchLimitsRecord SearchLimits;
int MultiPvOption = 1;
std::int32_t MoveOverheadOption = DefaultMoveOverhead;

void SetMoveOverhead(std::int32_t ms) { MoveOverheadOption = ms; }

void ResetSearchLimits() {
    SearchLimits = SearchLimitsRecord{};
    SearchLimits.moveOverhead = MoveOverheadOption;
    PonderSearch.store(false, std::memory_order_relaxed);
}

void AddSearchMove(Move move) {
    bool named = false;
    for (int k = 0; k < SearchLimits.searchMoveCount; ++k) named |= SearchLimits.searchMoves[k] == move;
    if (!named && SearchLimits.searchMoveCount < SlotsPerPly)
        SearchLimits.searchMoves[SearchLimits.searchMoveCount++] = move;
}

namespace {

// A depth, a movetime, a clock or a node count: a limit that ends the search by itself.
bool HasEndingLimit() {
    const SearchLimitsRecord& l = SearchLimits;
    return l.depth != 0 || l.movetime != 0 || l.movetimeGiven || l.clockGiven || l.nodes > 0;
}

}  // namespace

bool SearchEndsByItself() {
    if (Pondering() || SearchLimits.infinite) return false;
    return HasEndingLimit();
}

bool WaitsForController(bool mateProven) {
    if (SearchLimits.infinite) return true;
    return SearchLimits.mate != 0 && !HasEndingLimit() && !mateProven;
}

int UnattendedDepth() {
    const SearchLimitsRecord& l = SearchLimits;
    if (SearchEndsByItself() || l.depth != 0 || l.strength.active) return 0;
    // A mate in N is a line of 2N - 1 plies; four more leave room for the reductions and
    // the pruning that can hide a quiet mating move at its nominal depth.
    if (l.mate != 0) return 2 * l.mate + 3;
    return 1;
}

bool MateLimitReached(std::int32_t score) {
    return SearchLimits.mate != 0 && score > MateThreshold && (Infinity - score) / 2 <= SearchLimits.mate;
}

bool RootMoveAllowed(Move m) {
    if (SearchLimits.searchMoveCount == 0) return true;
    for (int k = 0; k < SearchLimits.searchMoveCount; ++k)
        if (SearchLimits.searchMoves[k] == m) return true;
    return false;
}

void SetMultiPv(std::int32_t lines) { MultiPvOption = lines; }
