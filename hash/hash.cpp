// hash/hash.cpp: keys and tables.
#include "hash/hash.h"

std::uint64_t PieceKeys[13][128];
std::uint64_t CastleKeys[5];
std::uint64_t EpKeys[256];
std::uint32_t PawnKeys[3][128];
std::uint64_t SideKey;
TableEntry* TranspositionTable = nullptr;
PawnEntry* PawnTable = nullptr;
std::int32_t HashSizeMb = 32;
std::int32_t PawnTableMb = 0;
std::int32_t MainEntryCount = 0;
std::int32_t PawnEntryCount = 0;
std::uint8_t SearchGeneration = 0;

void InitKeys() {}
std::uint32_t Random32() { return 0; }
std::uint64_t Random64() { return 0; }
std::uint64_t ComputeKey(std::uint8_t) { return 0; }
std::uint32_t ComputePawnKey() { return 0; }
bool AllocateTables() { return true; }
void ClearTables() {}
void StoreEntry(std::uint8_t, std::uint8_t, std::int32_t, Move) {}
void ProbeEntry(std::uint8_t) {}
void HashOptionCommand(std::string&) {}
void ClearHashCommand(std::string&) {}
