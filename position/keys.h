// position/keys.h: the Zobrist keys of a position and of its pawn structure.
#pragma once
#include <cstdint>

#include "position/square.h"

// Key tables: filled once by InitKeys at start-up (bench re-draws them), read-only otherwise.
extern std::uint64_t PieceKeys[13][128];  // [PieceIndex 1..12][square]; row 0 unused
extern std::uint64_t CastleKeys[5];       // [castling right 1..4]; [0] unused
extern std::uint64_t EpKeys[256];         // [epSquare]; EpKeys[NoSquare] stays 0
extern std::uint32_t PawnKeys[3][128];    // [1 white, 2 black][square]; row 0 unused
extern std::uint64_t SideKey;             // xored in when black is to move

// Draws every key from the random generator, in a fixed order.
void InitKeys();
std::uint32_t Random32();                    // two draws, first one high
std::uint64_t Random64();                    // four draws d1..d4: d1 bits 48-63, d4 32-47, d3 16-31, d2 0-15
std::uint64_t ComputeKey(std::uint8_t ply);  // full key of Board and PlyStack[ply]
std::uint32_t ComputePawnKey();              // pawn-structure key of Board
