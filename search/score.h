// search/score.h: the search's principal variations, on the score scale of base/score.h.
#pragma once
#include <cstdint>

#include "base/score.h"

// A principal variation: words[0] = n, words[1..n] deepest first, words[n] the move at
// the line's own node.
constexpr int PvCapacity = 50;
struct PvLine {
    std::int32_t words[PvCapacity + 1];
};
