// eval/param.cpp: evaluation tables.
#include "eval/param.h"

std::uint8_t FileOf[128];
std::uint8_t RankOf[128];
std::uint8_t Distance[128][128];

void InitSquareTables() {}
