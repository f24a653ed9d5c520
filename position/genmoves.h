// position/genmoves.h: the pseudo-legal moves of the side to move, in a fixed order:
// all of them, only the captures and promotions, or only the rest.
#pragma once
#include "position/board.h"
#include "position/castling.h"

// The full and quiet generators come twice, for standard chess and for Chess960's
// castling (Shuffled); the inline functions below pick one by WithCastlingRule.
template <bool Shuffled>
void GenerateMovesFor(std::uint8_t ply);
template <bool Shuffled>
void AddQuietMovesFor(std::uint8_t ply);

// Writes ply's moves into slots FirstSlot(ply)... and sets moveCount(ply). Order: from
// square ascending; per piece its directions in their fixed order, nearer targets
// first; king castling before its steps; pawn diagonals (en passant first), push or its
// four promotions Q R B N, double step. Castling already respects check and attacked
// squares; every other legality test is left to the make functions.
inline void GenerateMoves(std::uint8_t ply) {
    return WithCastlingRule([&](auto shuffled) { return GenerateMovesFor<shuffled>(ply); });
}
// Writes exactly the moves of GenerateMoves(ply) that capture or promote, in the same
// relative order, and sets moveCount(ply). Castling rights are not read.
void GenerateCaptures(std::uint8_t ply);
// Appends to ply's list the moves of GenerateMoves(ply) that neither capture nor
// promote, in the same relative order, and adds them to moveCount(ply): after
// GenerateCaptures(ply), the list holds the full list's moves, captures first.
inline void AddQuietMoves(std::uint8_t ply) {
    return WithCastlingRule([&](auto shuffled) { return AddQuietMovesFor<shuffled>(ply); });
}
