// eval/param.h: the evaluation's tables, fixed and computed.
#pragma once
#include <cstdint>

#include "position/board.h"

// Square geometry, filled once by InitSquareTables at start-up.
extern std::uint8_t FileOf[128];         // 0 = file a
extern std::uint8_t RankOf[128];         // 0 = rank 1
extern std::uint8_t Distance[128][128];  // truncated euclidean distance of two squares

void InitSquareTables();
