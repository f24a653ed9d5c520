// eval/param.h: the evaluation's tables and weights, fixed and computed.
#pragma once
#include <cstdint>

#include "position/sides.h"  // Relative, RelativeRank: the tables are read through the rank mirror
#include "position/square.h"

// Square geometry, filled once by InitSquareTables at start-up, read-only afterwards.
extern std::uint8_t FileOf[128];         // 0 = file a
extern std::uint8_t RankOf[128];         // 0 = rank 1
extern std::uint8_t Distance[128][128];  // truncated euclidean distance of two squares, 0..9

// Fills FileOf, RankOf and Distance for every on-board square; off-board entries stay 0.
void InitSquareTables();

// Piece-square tables, centipawns for a white piece; 0x88-indexed, a1..h1 first, each
// rank padded to 16 entries with the never-read off-board zeros.
// clang-format off
// King while the enemy queen is on: castled corners score, the open board costs. Not
// symmetric between the wings (c1 20 but f1 -30, d1 -30 but e1 -20, a2 -10 but h2 10);
// kept as tuned.
inline constexpr std::int8_t KingMiddlePst[128] = {
     30,  30,  20, -30, -20, -30,  30,  30,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
    -10, -10, -20, -40, -40, -25,   0,  10,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
    -40, -40, -40, -40, -40, -40, -40, -40,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
    -40, -40, -40, -40, -40, -40, -40, -40,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
    -40, -40, -40, -40, -40, -40, -40, -40,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
    -40, -40, -40, -40, -40, -40, -40, -40,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
    -40, -40, -40, -40, -40, -40, -40, -40,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
    -40, -40, -40, -40, -40, -40, -40, -40,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// King in the end game: to the centre. h3 and h6 read 8, not the 6 of the a-file; kept as tuned.
inline constexpr std::int8_t KingEndPst[128] = {
      0,   3,   6,   9,   9,   6,   3,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
      3,   6,   9,  12,  12,   9,   6,   3,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
      6,   9,  12,  15,  15,  12,   9,   8,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
      9,  12,  15,  18,  18,  15,  12,   9,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
      9,  12,  15,  18,  18,  15,  12,   9,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
      6,   9,  12,  15,  15,  12,   9,   8,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
      3,   6,   9,  12,  12,   9,   6,   3,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
      0,   3,   6,   9,   9,   6,   3,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// Queen: the centre, and not the rim.
inline constexpr std::int8_t QueenPst[128] = {
      0,   5,   8,   8,   8,   8,   5,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
      0,   5,  10,  10,  10,  10,   5,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
      0,   5,  10,  10,  10,  10,   5,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
     -2,  -5,   5,  15,  15,   5,  -5,  -2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
     -5,  -5,   5,  15,  15,   5,  -5,  -5,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
     -5,  -5,   5,  15,  15,   5,  -5,  -5,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
    -10,  -5,   5,   5,   5,   5,  -5, -10,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
    -15,  -5,   5,   5,   5,   5,  -5, -15,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// Rook: central files, every rank alike.
inline constexpr std::int8_t RookPst[128] = {
      2,   4,   6,   8,   8,   6,   4,   2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
      2,   4,   6,   8,   8,   6,   4,   2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
      2,   4,   6,   8,   8,   6,   4,   2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
      2,   4,   6,   8,   8,   6,   4,   2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
      2,   4,   6,   8,   8,   6,   4,   2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
      2,   4,   6,   8,   8,   6,   4,   2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
      2,   4,   6,   8,   8,   6,   4,   2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
      2,   4,   6,   8,   8,   6,   4,   2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// Bishop: long diagonals and the fianchetto squares; its home squares cost. b8 reads -10
// where g8 reads -5; kept as tuned.
inline constexpr std::int8_t BishopPst[128] = {
      0, -13, -13,  -5,  -5, -13, -13,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
    -10,   6,   0,   0,   0,   0,   6, -10,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
     -5,   0,   5,   0,   0,   5,   0,  -5,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
     -5,   0,   5,  10,  10,   5,   0,  -5,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
     -5,   0,   5,  10,  10,   5,   0,  -5,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
      0,   0,   7,   0,   0,   7,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
    -10,   5,   0,   0,   0,   0,   5, -10,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
      0, -10,  -5,  -5,  -5,  -5,  -5,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// Knight: the centre and the outposts of ranks 5 and 6; the corners cost most.
inline constexpr std::int8_t KnightPst[128] = {
    -45, -14,  -8,  -8,  -8,  -8, -14, -45,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
    -15,   0,   0,   0,   0,   0,   0, -15,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
    -15,   0,   2,   1,   1,   2,   0, -15,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
    -15,   0,   7,   7,   7,   7,   0, -15,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
    -15,   2,  15,  16,  16,  15,   2, -15,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
      0,   5,  19,  24,  24,  19,   5,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
    -30,   5,   8,   8,   8,   8,   5, -30,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
    -45,   0,   0,   0,   0,   0,   0, -45,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// Pawn: advancing pays, the centre pawns at home cost. Ranks 1 and 8 hold no pawn; rank 8 reads 99.
inline constexpr std::int8_t PawnPst[128] = {
      0,   0,   0,   0,   0,   0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
      0,   3,   6, -15, -15,   6,   3,   0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
      1,   4,   8,   0,   0,   8,   4,   1,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
      2,   5,  10,  13,  13,  10,   5,   2,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
      3,   6,  12,  15,  15,  12,   6,   3,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
     10,  12,  15,  20,  20,  15,  12,  10,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
     15,  18,  26,  30,  30,  26,  18,  15,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
     99,  99,  99,  99,  99,  99,  99,  99,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// Drive a lone king to a dark corner (a1, h8).
inline constexpr std::int8_t MateCornerDark[128] = {
    100,  80,  70,  60,  50,  40,  30,  20,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
     80,  70,  60,  50,  40,  30,  20,  30,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
     70,  60,  50,  40,  30,  20,  30,  40,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
     60,  50,  40,  30,  20,  30,  40,  50,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
     50,  40,  30,  20,  30,  40,  50,  60,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
     40,  30,  20,  30,  40,  50,  60,  70,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
     30,  20,  30,  40,  50,  60,  70,  80,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
     20,  30,  40,  50,  60,  70,  80, 100,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// Drive a lone king to a light corner (h1, a8).
inline constexpr std::int8_t MateCornerLight[128] = {
     20,  30,  40,  50,  60,  70,  80, 100,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
     30,  20,  30,  40,  50,  60,  70,  80,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
     40,  30,  20,  30,  40,  50,  60,  70,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
     50,  40,  30,  20,  30,  40,  50,  60,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
     60,  50,  40,  30,  20,  30,  40,  50,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
     70,  60,  50,  40,  30,  20,  30,  40,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
     80,  70,  60,  50,  40,  30,  20,  30,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
    100,  80,  70,  60,  50,  40,  30,  20,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// 1 on the dark squares (file + rank even: a1, h8), 0 on the light ones (h1, a8).
inline constexpr std::uint8_t SquareColour[128] = {
    1, 0, 1, 0, 1, 0, 1, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 1
    0, 1, 0, 1, 0, 1, 0, 1,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 2
    1, 0, 1, 0, 1, 0, 1, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 3
    0, 1, 0, 1, 0, 1, 0, 1,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 4
    1, 0, 1, 0, 1, 0, 1, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 5
    0, 1, 0, 1, 0, 1, 0, 1,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 6
    1, 0, 1, 0, 1, 0, 1, 0,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 7
    0, 1, 0, 1, 0, 1, 0, 1,  0, 0, 0, 0, 0, 0, 0, 0,  // rank 8
};

// Per-rank and per-file tables, centipawns. The shield and passed tables are indexed by
// the pawn's rank counted from its side's own back rank, and only entries 1..6 are ever
// read; the doubled and isolated tables by file a..h (doubled: per pawn on the file).
inline constexpr std::uint8_t ShieldPenalty[8]   = { 0,  0, 10, 20, 30, 35,  25,  0};
inline constexpr std::uint8_t DoubledPenalty[8]  = { 8,  7,  6,  6,  6,  6,   7,  8};
inline constexpr std::uint8_t IsolatedPenalty[8] = {13, 13, 15, 17, 17, 15,  13, 13};
inline constexpr std::uint8_t PassedBonus[8]     = { 0, 10, 20, 30, 50, 70, 100,  0};
// clang-format on

// Weights of the single terms, centipawns unless said otherwise.
constexpr std::int32_t MiddleGameMaterial = 1200;   // enemy material above this (queen on): middle game
constexpr std::int32_t EarlyExitMaterial = 900;     // both sides above this allow the early exit
constexpr std::int32_t EarlyExitMargin = 400;       // material this far outside a null window ends it
constexpr std::int32_t BareKingDistance = 30;       // per unit of king distance, against a lone king's foe
constexpr std::int32_t MissingShieldPawn = 45;      // a shelter file with no own pawn up to rank 7
constexpr std::int32_t TrappedRook = 50;            // rook shut in the corner by its own uncastled king
constexpr std::int32_t QueenKingDistance = 4;       // per unit of distance between a queen and the enemy king
constexpr std::int32_t QueenKingFile = 10;          // queen on the enemy king's file
constexpr std::int32_t RookKingFile = 8;            // rook on the enemy king's file
constexpr std::int32_t RookQueenFile = 10;          // rook on the enemy queen's file
constexpr std::int32_t RookSeventh = 30;            // rook on the 7th with the enemy king on the 8th
constexpr std::int32_t RookSixth = 10;              // rook on the 6th with the enemy king beyond it
constexpr std::int32_t RookVerticalMobility = 2;    // per empty square up and down the file
constexpr std::int32_t RookHorizontalMobility = 1;  // per empty square along the rank
constexpr std::int32_t BishopMobility = 2;          // per empty square along the diagonals
constexpr std::int32_t SecondBishop = 20;           // every bishop after a side's first
constexpr std::int32_t MatingMaterial = 1000;       // enough to mate a lone king
constexpr std::int32_t BishopKnightCorner = 5;      // corner-table multiple for bishop and knight
constexpr std::int32_t DrawishDivisor = 10;         // drawish endings shrink the score by this factor
