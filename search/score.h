// search/score.h: the search's principal variations, on the score scale of base/score.h.
#pragma once
#include <algorithm>
#include <cstdint>

#include "base/score.h"
#include "position/move.h"

// A principal variation: words[0] = n, words[1..n] deepest first, words[n] the move at
// the line's own node.
constexpr int PvCapacity = 50;
struct PvLine {
    std::int32_t words[PvCapacity + 1];
};

// line = child line with move appended as the new last word. A line never grows past
// its capacity: the node at MaxListPly adds nothing, so the root's line holds at most
// MaxListPly moves.
inline void ExtendLine(PvLine& line, const PvLine& child, Move move) {
    const int n = std::min(child.words[0], PvCapacity - 1);
    for (int w = 1; w <= n; ++w) line.words[w] = child.words[w];
    line.words[n + 1] = std::int32_t(move);
    line.words[0] = n + 1;
}
