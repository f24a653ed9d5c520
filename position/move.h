// position/move.h: a move in one word, and its text.
#pragma once
#include <cstdint>

#include "position/piece.h"
#include "position/square.h"

// A move is one word: byte 0 from, byte 1 to, byte 2 captured type (6 for en passant),
// byte 3 promotion type. No flag bits: castling is a king's two-square step.
using Move = std::uint32_t;
constexpr Move NoMove = 0;
constexpr Move TacticalFloor = 0x10000;  // a move at or above it captures or promotes
constexpr Move EncodeMove(Square from, Square to, unsigned captured = 0, unsigned promotion = 0) {
    return Move(from) | Move(to) << 8 | Move(captured) << 16 | Move(promotion) << 24;
}
constexpr Square FromOf(Move m) { return Square(m); }
constexpr Square ToOf(Move m) { return Square(m >> 8); }
constexpr PieceType CapturedOf(Move m) { return PieceType((m >> 16) & 0xFF); }
constexpr PieceType PromotionOf(Move m) { return PieceType(m >> 24); }
constexpr bool IsTactical(Move m) { return m >= TacticalFloor; }
constexpr bool IsQuiet(Move m) { return m < TacticalFloor; }
static_assert(sizeof(Move) == 4);

// Writes the move's text (e2e4, e7e8q) into out, NUL-terminated; returns its length (4 or 5).
int MoveText(Move m, char out[6]);
