// position/piece.h: sides, pieces and their cells, values and letters.
#pragma once
#include <cstdint>

enum Side : std::uint8_t { White = 0, Black = 1 };
constexpr Side Opponent(Side s) { return Side(s ^ 1); }

enum PieceType : std::uint8_t { NoPiece = 0, King = 1, Queen = 2, Rook = 3, Bishop = 4, Knight = 5, Pawn = 6 };

// A cell: colour bit ORed with the PieceType; 0 is empty. No other bit is ever set.
using Piece = std::uint8_t;
constexpr Piece Empty = 0;
constexpr Piece WhiteBit = 0x40;
constexpr Piece BlackBit = 0x80;
constexpr Piece TypeMask = 7;
constexpr Piece WhiteKing = 0x41, WhiteQueen = 0x42, WhiteRook = 0x43, WhiteBishop = 0x44, WhiteKnight = 0x45,
                WhitePawn = 0x46;
constexpr Piece BlackKing = 0x81, BlackQueen = 0x82, BlackRook = 0x83, BlackBishop = 0x84, BlackKnight = 0x85,
                BlackPawn = 0x86;
constexpr Piece ColourBit(Side s) { return s == White ? WhiteBit : BlackBit; }
constexpr PieceType TypeOf(Piece cell) { return PieceType(cell & TypeMask); }

// Key-table row of a cell: 1..6 white, 7..12 black, 0 empty.
constexpr int PieceIndex(Piece cell) { return (cell & TypeMask) + (cell >> 7) * 6; }

// Centipawn values by PieceType; the king's is the search's "infinite" material.
inline constexpr std::int32_t PieceValue[7] = {0, 100000, 1200, 600, 400, 400, 100};

inline constexpr char PieceLetters[2][8] = {".KQRBNP", ".kqrbnp"};  // [0] white, [1] black and empty
inline constexpr const char* PromotionLetters = PieceLetters[1];
