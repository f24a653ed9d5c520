// position/attack.cpp: attack detection.
#include "position/attack.h"

bool IsAttacked(Side, std::uint8_t, Square) { return false; }
