// position/genmoves.cpp: full move generation.
#include "position/genmoves.h"

void GenerateMoves(std::uint8_t ply) { PlyStack[ply].moveCount = 0; }
