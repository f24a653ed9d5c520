// search/nodes.h: the node searches: quiescence, alpha-beta and the root, with the
// node counter's poll.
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

// Score of PlyStack[ply] for its side to move within alpha..beta, at the remaining
// depth; line gets the node's principal variation. A position whose clock has reached
// 100 plies scores 0 unless its side to move is checkmated, a repeated one 0. nullAllowed
// is false below a null move, which also turns off both draw tests.
std::int32_t AlphaBeta(std::int32_t alpha, std::int32_t beta, std::uint8_t depth, std::uint8_t ply,
                       bool nullAllowed, PvLine& line);
// The captures (all moves in check) of PlyStack[ply] until the position is quiet.
std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::uint8_t ply);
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
// The position of ply occurred twice before, on the plies or in the game history, as
// far back as its half-move clock reaches.
bool IsRepetition(std::uint8_t ply);
// The poll a node runs at every 100000th node: true (and StopFlag set) when the search
// must stop; otherwise it reports "info nodes N nps X" once time has passed.
bool PollStop();
