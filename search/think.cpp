// search/think.cpp: search, driver and GO.
#include "search/think.h"

SearchLimitsRecord SearchLimits;
std::int64_t NodeCount = 0;
std::int64_t LastNps = 0;
std::int32_t TimeBudget = -1;
std::int32_t SoftLimit = 0;
bool MateWhilePondering = false;

std::int32_t AlphaBeta(std::int32_t, std::int32_t, std::uint8_t, std::uint8_t, bool, PvLine&) { return 0; }
std::int32_t Quiesce(std::int32_t, std::int32_t, std::uint8_t) { return 0; }
std::int32_t SearchRoot(std::uint8_t, std::uint8_t, PvLine&) { return 0; }
void StorePv(std::int32_t, std::uint8_t, const PvLine&) {}
bool IsRepetition(std::uint8_t) { return false; }
void ResetSearchLimits() { SearchLimits = SearchLimitsRecord{}; }
void ComputeTimeBudget(bool) {}
void SearchThread() {}
void GoCommand(std::string&) {}
bool SearchEndsByItself() { return true; }
void BenchCommand(std::string&) {}
