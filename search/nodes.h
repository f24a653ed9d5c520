// search/nodes.h: the node searches: quiescence and alpha-beta, with the
// node counter's poll.
#pragma once
#include <cstdint>
#include <random>

#include "position/board.h"
#include "position/movemake.h"
#include "search/limits.h"
#include "search/score.h"

// Search-thread state (written by that thread only).
// Score of PlyStack[ply] for its side to move within alpha..beta, at the remaining
// depth; line gets the node's principal variation. A position whose clock has reached
// 100 plies scores 0 unless its side to move is checkmated, a repeated one 0. nullAllowed
// is false below a null move, which also turns off both draw tests.
std::int32_t AlphaBeta(std::int32_t alpha, std::int32_t beta, std::uint8_t depth, std::uint8_t ply,
                       bool nullAllowed, PvLine& line);
// The captures (all moves in check) of PlyStack[ply] until the position is quiet.
std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::uint8_t ply);
// The search of a move just made into record child, its node's window alpha..beta, at
// newDepth: the full window first when asked, otherwise a null window and the full one
// again when the move beats alpha. line gets the child's line.
std::int32_t SearchChild(std::int32_t alpha, std::int32_t beta, int newDepth, std::uint8_t child,
                         bool fullWindowFirst, PvLine& line);

// The previous move took a piece worth as much as the one move takes, and that piece
// was more than a pawn.
inline bool IsRecapture(Move previous, Move move) {
    const PieceType taken = CapturedOf(previous);
    return taken != NoPiece && taken != Pawn && PieceValue[taken] == PieceValue[CapturedOf(move)];
}

// The child's check from GivesCheck, with the node's own passed to the make: 13.1% fewer
// bench instructions with the make's side of it, 1.17x nodes/s.
inline bool InCheckAfterMove(Move move, std::uint8_t ply) {
    PlyState& next = ThisPosition().plies[ply + 1];
    next.inCheck = GivesCheck(move, ply);
    return next.inCheck;
}
// The position of ply occurred twice before, on the plies or in the game history, as
// far back as its half-move clock reaches.
bool IsRepetition(std::uint8_t ply);
// The poll a node runs at every 100000th node: true (and StopFlag set) when the search
// must stop; otherwise it reports "info nodes N nps X" once time has passed.
bool PollStop();
