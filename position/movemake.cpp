// position/movemake.cpp: make and unmake.
#include "position/movemake.h"

bool MakeMove(Move, std::uint8_t) { return false; }
bool MakeQuiescenceMove(Move, std::uint8_t) { return false; }
bool MakeLeafMove(Move, std::uint8_t) { return false; }
void UnmakeMove(Move, std::uint8_t) {}
void CopyPlyState(std::uint8_t, std::uint8_t) {}
