// position/square.h: the squares of the 0x88 board and their names.
#pragma once
#include <cstdint>

// Squares are 0x88 numbers: rank * 16 + file. Arithmetic on them wraps modulo 256,
// so a step off any edge gives a value with 0x88 set.
using Square = std::uint8_t;
constexpr Square NoSquare = 255;  // no en-passant square, no tracked queen, "the king" for IsAttacked
constexpr bool OnBoard(unsigned s) { return (s & 0x88) == 0; }
constexpr int RankIndex(Square s) { return s >> 4; }

// clang-format off
enum : Square {
    A1 = 0x00, B1, C1, D1, E1, F1, G1, H1,
    A2 = 0x10, B2, C2, D2, E2, F2, G2, H2,
    A3 = 0x20, B3, C3, D3, E3, F3, G3, H3,
    A4 = 0x30, B4, C4, D4, E4, F4, G4, H4,
    A5 = 0x40, B5, C5, D5, E5, F5, G5, H5,
    A6 = 0x50, B6, C6, D6, E6, F6, G6, H6,
    A7 = 0x60, B7, C7, D7, E7, F7, G7, H7,
    A8 = 0x70, B8, C8, D8, E8, F8, G8, H8,
};
// clang-format on

// clang-format off
inline constexpr char SquareNames[128][3] = {
    "a1","b1","c1","d1","e1","f1","g1","h1","**","**","**","**","**","**","**","**",
    "a2","b2","c2","d2","e2","f2","g2","h2","**","**","**","**","**","**","**","**",
    "a3","b3","c3","d3","e3","f3","g3","h3","**","**","**","**","**","**","**","**",
    "a4","b4","c4","d4","e4","f4","g4","h4","**","**","**","**","**","**","**","**",
    "a5","b5","c5","d5","e5","f5","g5","h5","**","**","**","**","**","**","**","**",
    "a6","b6","c6","d6","e6","f6","g6","h6","**","**","**","**","**","**","**","**",
    "a7","b7","c7","d7","e7","f7","g7","h7","**","**","**","**","**","**","**","**",
    "a8","b8","c8","d8","e8","f8","g8","h8","**","**","**","**","**","**","**","**",
};
// clang-format on
