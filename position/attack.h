// position/attack.h: is a square, or a side's king, attacked by the other side?
#pragma once
#include <array>

#include "position/board.h"

// True when a piece of the side other than `side` attacks square on the Board; square
// NoSquare means kingSquare[side] of PlyStack[ply] (ply is read only then). Pieces of
// `side` only block.
bool IsAttacked(Side side, std::uint8_t ply, Square square);

// IsAttacked(side, ., king) with king the square of side's king, in one walk with the
// pins: when false, pinned holds the pieces of `side` that stand alone on a line between
// the king and an enemy rook, bishop or queen moving along that line (Bit64 squares).
// Taking such a piece off its line is what can expose a king that is not in check.
bool InCheckWithPins(Side side, Square king, std::uint64_t& pinned);

// For side's king on king, in check: the squares a move of another of its pieces must
// land on to answer the check, as Bit64 squares: the checker's square and, for a
// slider, the squares between. 0 under two checkers (only the king, or an en-passant
// capture that also blocks, can answer then) and when the king is not in check.
std::uint64_t CheckAnswerSquares(Side side, Square king);

// Square s as a bit of a 64-bit mask: a1 bit 0, h1 bit 7, a2 bit 8, ... h8 bit 63.
constexpr std::uint64_t Bit64(Square s) { return std::uint64_t(1) << ((s + (s & 7)) >> 1); }

// The queen step that leads from a to b along a line, 0 when b is on no line from a;
// indexed by b - a + 119. The 0x88 difference of two squares fixes their geometry.
inline constexpr std::array<std::int8_t, 239> LineSteps = [] {
    std::array<std::int8_t, 239> steps{};
    for (const int step : {1, -1, 16, -16, 15, -15, 17, -17})
        for (int distance = 1; distance < 8; ++distance)
            steps[std::size_t(step * distance + 119)] = std::int8_t(step);
    return steps;
}();
constexpr int LineStep(Square a, Square b) { return LineSteps[std::size_t(b - a + 119)]; }

// A knight's jump: the 0x88 difference of its two squares.
constexpr bool IsKnightJump(int d) {
    return d == 14 || d == -14 || d == 18 || d == -18 || d == 31 || d == -31 || d == 33 || d == -33;
}

// True when the first piece met walking from s along step (a queen step, not 0) is a
// rook, bishop or queen of colour Colour that moves along that line.
template <Piece Colour>
inline bool SliderAlong(Square s, int step) {
    const Piece* const board = ThisPosition().board;
    Square t = Square(s + step);
    while (board[t] == Empty && OnBoard(t)) t = Square(t + step);
    const Piece cell = board[t];  // off the board the walk ends on a 0 cell
    const bool straight = step == 1 || step == -1 || step == 16 || step == -16;
    return straight ? (cell | 1) == (Colour | Rook) : cell == (Colour | Bishop) || cell == (Colour | Queen);
}
