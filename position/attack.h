// position/attack.h: is a square, or a side's king, attacked by the other side?
#pragma once
#include "position/board.h"

// True when a piece of the side other than `side` attacks square on the Board; square
// NoSquare means kingSquare[side] of PlyStack[ply] (ply is read only then). Pieces of
// `side` only block.
bool IsAttacked(Side side, std::uint8_t ply, Square square);
