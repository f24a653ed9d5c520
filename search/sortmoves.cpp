// search/sortmoves.cpp: move ordering.
#include "search/sortmoves.h"

Move Killers[MaxListPly + 1][2];
std::int32_t HistoryHits[1537];
std::int32_t HistoryTries[1537];
std::int32_t RootOrder[SlotsPerPly + 1];
std::int32_t RootScores[SlotsPerPly + 1];

void OrderMoves(std::uint8_t) {}
void SortRootMoves() {}
void ClearOrdering() {}
void AddKiller(Move, std::uint8_t) {}
void AddHistoryHit(Move) {}
void AddHistoryTry(Move) {}
