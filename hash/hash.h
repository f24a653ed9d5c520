// hash/hash.h: the transposition and pawn tables.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "position/board.h"

// What a slot of the main table says, and a slot of the pawn table.
struct EntryData {
    std::uint64_t key;   // full key of the stored position
    std::uint8_t depth;  // remaining depth of the search that stored it
    std::uint8_t age;    // SearchGeneration when written
    std::int32_t score;  // from the stored position's side to move
    Move move;           // best move, 0 for none
    std::uint8_t bound;  // UpperBound, ExactBound, LowerBound; NoBound only when empty
    bool mateThreat;
};
struct PawnData {
    std::uint32_t pawnKey;
    std::uint8_t pawnCounts;  // black pawns * 16 + white pawns
    std::int32_t pawnScore;   // white's point of view
};

// The tables are shared by every thread that searches: a thread may read a slot while
// another writes it, and a slot may hold words of two writes. So each slot is a row of
// 32-bit words, each read and written whole (relaxed atomic accesses, plain moves on
// every target), and the key is kept folded with the data: a slot whose words come from
// different writes fails the key test and reads as empty.
// Main slot: check[0] = low key half ^ Fold(move, info), check[1] = high key half ^
// Fold(score, info), info = depth | age << 8 | bound << 16 | mateThreat << 24. Fold
// multiplies, so that words of two writes whose keys and data differ in the same bits
// do not cancel out as a plain exclusive or of them would.
struct TableEntry {
    std::uint32_t check[2];
    std::uint32_t move;
    std::uint32_t score;
    std::uint32_t info;
    std::uint32_t unused;
};
static_assert(sizeof(TableEntry) == 24, "the Hash option counts 24 bytes an entry");

// Pawn slot: check = pawn key ^ Fold(score, counts).
struct PawnEntry {
    std::uint32_t check;
    std::uint32_t counts;
    std::uint32_t score;
};
static_assert(sizeof(PawnEntry) == 12, "the Hash option counts 12 bytes a pawn entry");

// Tables: the only heap memory of the engine, allocated by AllocateTables alone.
extern TableEntry* TranspositionTable;  // MainEntryCount slots
extern PawnEntry* PawnTable;            // PawnEntryCount slots
extern std::int32_t HashOptionMb;       // the Hash option (MB), which the tables are sized from
extern std::int32_t MainTableMb;        // the main table's share of it (MB)
extern std::int32_t PawnTableMb;        // the pawn table's share (MB)
extern std::int64_t MainEntryCount;     // beyond 2^31 only for the largest options; below 2^32
extern std::int32_t PawnEntryCount;
extern std::uint8_t SearchGeneration;  // advanced by each search, wraps; 0 after allocate or clear
// Reciprocals of the slot counts, so that a slot costs a multiply instead of a division.
// Set with the counts by PrepareSlotRules; MainSlot and PawnSlot give exactly the remainder.
extern std::uint64_t MainSlotMagic;
extern std::uint32_t PawnSlotMagic;
extern std::uint8_t MainSlotShift;
extern std::uint8_t PawnSlotShift;

// Slot of a key: |key| as a signed number (2^63 for the most negative), modulo the slot
// count; of a pawn key: |pawnKey| as a signed 32-bit number, modulo PawnEntryCount.
// Where the compiler has a 128-bit product, the quotients come from the prepared
// reciprocals (a multiply and a shift, exact for every key) and the remainders follow;
// the 32-bit targets divide, which is quicker there than building the product from halves.
inline std::uint32_t MainSlot(std::uint64_t key) {
    const std::uint64_t magnitude = std::int64_t(key) < 0 ? 0 - key : key;
#if defined(__SIZEOF_INT128__)
    const std::uint64_t quotient =
        std::uint64_t((unsigned __int128)magnitude * MainSlotMagic >> 64) >> MainSlotShift;
    return std::uint32_t(magnitude - quotient * std::uint32_t(MainEntryCount));
#elif defined(__i386__)
    // The high word's remainder first; then one division of the 64 bits by 32, whose
    // quotient fits a word because the high word is now below the divisor. The compiler
    // would call the library's 64-bit remainder instead.
    std::uint32_t high = std::uint32_t(magnitude >> 32) % std::uint32_t(MainEntryCount);
    std::uint32_t low = std::uint32_t(magnitude);
    asm("divl %2" : "+a"(low), "+d"(high) : "rm"(std::uint32_t(MainEntryCount)) : "cc");
    return high;
#else
    return std::uint32_t(magnitude % std::uint32_t(MainEntryCount));
#endif
}
inline std::uint32_t PawnSlot(std::uint32_t pawnKey) {
    const std::uint32_t magnitude = std::int32_t(pawnKey) < 0 ? 0 - pawnKey : pawnKey;
#if defined(__SIZEOF_INT128__)
    const std::uint32_t quotient = std::uint32_t(std::uint64_t(magnitude) * PawnSlotMagic >> PawnSlotShift);
    return magnitude - quotient * std::uint32_t(PawnEntryCount);
#else
    return magnitude % std::uint32_t(PawnEntryCount);
#endif
}
// Ask for the slot of a key (a pawn key) to be brought into the cache ahead of its
// probe, so that the memory fetch overlaps the work before it. Reads and writes nothing.
inline void PrefetchEntry(std::uint64_t key) {
#if defined(__GNUC__)
    __builtin_prefetch(&TranspositionTable[MainSlot(key)]);
#else
    (void)key;
#endif
}
inline void PrefetchPawnEntry(std::uint32_t pawnKey) {
#if defined(__GNUC__)
    __builtin_prefetch(&PawnTable[PawnSlot(pawnKey)]);
#else
    (void)pawnKey;
#endif
}
// Computes the reciprocals for the current MainEntryCount and PawnEntryCount (each >= 2).
void PrepareSlotRules();

// The Hash option's range (MB): smaller values are sized as the smallest; larger ones are
// refused. A 32-bit program keeps its tables within the 4 GB it can address.
constexpr std::int32_t DefaultHashMb = 32;  // the Hash option's default, and bench's tables
constexpr std::int32_t SmallestHashMb = 4;
constexpr std::int32_t LargestHashMb = sizeof(void*) == 8 ? 65536 : 2048;

// The two tables' shares of a Hash option (MB) and their slot counts.
struct TableSizes {
    std::int32_t pawnMb, mainMb;
    std::int64_t mainCount;
    std::int32_t pawnCount;
};
// The sizes for a Hash option of optionMb (at least SmallestHashMb); false above
// LargestHashMb, or when a count does not fit its table's slot numbers or the address space.
bool SizeTables(std::int32_t optionMb, TableSizes& sizes);
// The threads that write a table of this many bytes through: one for a table of the
// default size, more for a large one on a machine with several processors.
unsigned ClearThreadCount(std::size_t bytes);

// Sizes both tables from HashOptionMb (below 4 sized as 4), allocates them empty and sets
// SearchGeneration = 0, MainTableMb and PawnTableMb, whose sum is the size taken. Every byte is written before it
// returns, so that no search meets memory the system has yet to supply; tables already of these sizes are emptied
// and kept. When SizeTables refuses or the memory cannot be had, nothing changes (the previous tables stay) and
// false is returned.
bool AllocateTables();
// AllocateTables for a Hash option of optionMb megabytes: the Hash option's setter. When
// the tables cannot be had, HashOptionMb is restored and the previous tables stay in use: false.
bool ResizeTables(std::int32_t optionMb);
// Empties every slot of both tables, writing every byte (a large table on several
// threads); SearchGeneration = 0. Clear Hash, UCINEWGAME.
void ClearTables();
constexpr std::uint32_t Fold(std::uint32_t a, std::uint32_t b) { return a * 0x9E3779B1u + b * 0x85EBCA77u; }

// A word of a shared slot, read whole.
inline std::uint32_t LoadWord(const std::uint32_t& word) {
    return std::atomic_ref<const std::uint32_t>(word).load(std::memory_order_relaxed);
}

// A slot's words, each read whole, and what they say; the key comes out of the check
// words and matches the probe's only when all the words are of one write. Inline: the
// probe's own (out of line, the search made it a call and the entry a trip through memory).
inline EntryData ReadEntry(const TableEntry& slot) {
    const std::uint32_t move = LoadWord(slot.move);
    const std::uint32_t score = LoadWord(slot.score);
    const std::uint32_t info = LoadWord(slot.info);
    const std::uint32_t low = LoadWord(slot.check[0]) ^ Fold(move, info);
    const std::uint32_t high = LoadWord(slot.check[1]) ^ Fold(score, info);
    return EntryData{.key = std::uint64_t(high) << 32 | low,
                     .depth = std::uint8_t(info),
                     .age = std::uint8_t(info >> 8),
                     .score = std::int32_t(score),
                     .move = move,
                     .bound = std::uint8_t(info >> 16),
                     .mateThreat = (info >> 24) != 0};
}
// Writes every word of a slot.
void WriteEntry(TableEntry& slot, const EntryData& data);
// How full the main table is, in permill: of its first 1000 slots (all, when it has
// fewer), those holding an entry of the search of SearchGeneration. Reads each slot's
// info word alone, so it may run while other threads write.
int HashFull();
PawnData ReadPawnEntry(const PawnEntry& slot);
void WritePawnEntry(PawnEntry& slot, const PawnData& data);

// The position block of the thread whose results replace deeper entries of this search
// for the same positions: the search thread's while helpers search, none otherwise.
// Written by ReplaceDeeperFrom only.
extern const PositionState* StoresOverDeeper;

// Stores the search result of PlyStack[ply] with its hashBound and mateThreat, unless
// the score is a mate score or the slot holds a deeper entry of this search (of another
// position, for the thread of StoresOverDeeper).
void StoreEntry(std::uint8_t depth, std::uint8_t ply, std::int32_t score, Move move);
// Fills hashMove, hashBound, hashScore, hashDepth and mateThreat of PlyStack[ply];
// a miss clears hashMove, hashBound and mateThreat only.
void ProbeEntry(std::uint8_t ply);
// Writes move of PlyStack[ply] as an exact entry of depth and score, whatever the slot
// holds: the principal variation a search has found. Claims no threat.
void StorePvEntry(std::uint8_t ply, std::uint8_t depth, std::int32_t score, Move move);
// The store rule of a threaded search: from now on the results found on position (the
// search thread's) replace deeper entries of this search for the same positions;
// nullptr ends it. Called by the search thread while no helper searches.
void ReplaceDeeperFrom(const PositionState* position);
