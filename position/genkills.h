// position/genkills.h: the captures and promotions of the side to move.
#pragma once
#include "position/board.h"

// Writes exactly the moves of GenerateMoves(ply) that capture or promote, in the same
// relative order, and sets moveCount(ply). Castling rights are not read.
void GenerateCaptures(std::uint8_t ply);
