// base/score.h: the score scale that the evaluation, the tables and the search share.
#pragma once
#include <cstdint>

// Scores are centipawns from the side to move's point of view; mates lie beyond the
// threshold, and a mate score is never stored in the table.
constexpr std::int32_t Infinity = 100000;
constexpr std::int32_t MateScore = 99999;      // mated at ply p scores p - 99999
constexpr std::int32_t MateThreshold = 99900;  // |score| above it is a mate score
// A position the endgame tables call won scores this less its ply: below every mate,
// above every evaluation, the nearer win the better.
constexpr std::int32_t TablebaseWinScore = MateThreshold - 1;
