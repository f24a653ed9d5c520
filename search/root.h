// search/root.h: the root of a search: its list of moves in their order, the pass over
// them, and the several lines of a MultiPV iteration.
#pragma once
#include <cstdint>
#include <random>

#include "position/move.h"
#include "search/limits.h"
#include "search/score.h"

// Search-thread state (written by that thread only).
// One line of a several-line iteration: its score and its moves.
struct RootLine {
    std::int32_t score;
    PvLine line;
};
extern RootLine RootLines[MaxMultiPv + 1];  // [1..lines] best first; [0] unused
// The line 1 a several-line search last reported: what it answers when stopped before an
// iteration has found all its lines. Empty until the first such report.
extern PvLine ShownFirstLine;
// The root move of a line; NoMove for an empty line.
inline Move FirstMoveOf(const PvLine& line) {
    return line.words[0] == 0 ? NoMove : Move(line.words[line.words[0]]);
}

// The root list of record 0: the legal moves that searchmoves allows first, in random
// order drawn from generator, the others behind them; record 0's moveCount becomes their
// number, which is returned, and its inCheck its check.
int PrepareRootList(std::mt19937& generator);
// One pass over the root moves in the thread's root order; the search thread reports
// each new best line.
std::int32_t SearchRoot(std::uint8_t depth, std::uint8_t ply, PvLine& line);
// One iteration of a several-line search: a pass of the root search per line, each
// leaving out the moves of the lines before it. The first pass reports each new best
// move at once as line 1. Returns the number of lines completed (fewer when the search
// was stopped), RootLines[1..n] ordered best first.
int SearchRootLines(std::uint8_t depth, int lines);
// The lines of a completed several-line iteration, "multipv 1" to "multipv lines"; line 1
// becomes ShownFirstLine.
void ReportRootLines(std::uint8_t depth, int lines);
