// position/genkills.cpp: capture generation.
#include "position/genkills.h"

void GenerateCaptures(std::uint8_t ply) { PlyStack[ply].moveCount = 0; }
