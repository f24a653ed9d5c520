// hash/hash.cpp: the transposition and pawn tables.
#include "hash/hash.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include "base/console.h"
#include "base/score.h"
#include "platform/platform.h"

TableEntry* TranspositionTable = nullptr;
PawnEntry* PawnTable = nullptr;
std::int32_t HashOptionMb = 0;  // set at start-up by the option's default
std::int32_t MainTableMb = 0;
std::int32_t PawnTableMb = 0;
std::int64_t MainEntryCount = 0;
std::int32_t PawnEntryCount = 0;
std::uint8_t SearchGeneration = 0;
const PositionState* StoresOverDeeper = nullptr;
std::uint64_t MainSlotMagic = 0;
std::uint32_t PawnSlotMagic = 0;
std::uint8_t MainSlotShift = 0;
std::uint8_t PawnSlotShift = 0;

namespace {

// Tables are written through by up to MaxClearThreads threads, one for each whole
// ClearShareBytes of the table, so that a table of the default size is written by the
// calling thread alone. Each share is a whole number of 2 MB pages: no two threads fault
// in the same page.
constexpr std::size_t ClearShareBytes = std::size_t(64) << 20;
constexpr std::size_t ClearShareAlignment = std::size_t(2) << 20;
constexpr unsigned MaxClearThreads = 8;

// Smallest l with 2^l >= divisor.
int CeilingLog2(std::uint32_t divisor) {
    int l = 0;
    while ((std::uint64_t(1) << l) < divisor) ++l;
    return l;
}

// ceil(2^exponent / divisor) for exponent up to 95, by long division; the caller knows
// the quotient fits in 64 bits.
std::uint64_t CeilingQuotientOfPower(int exponent, std::uint32_t divisor) {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    for (int bit = exponent; bit >= 0; --bit) {
        remainder = remainder * 2 + (bit == exponent ? 1 : 0);
        if (remainder >= divisor) {
            remainder -= divisor;
            if (bit < 64) quotient |= std::uint64_t(1) << bit;
        }
    }
    return quotient + (remainder != 0 ? 1 : 0);
}

// One clearing thread's share of a table.
struct ClearShare {
    char* start;
    std::size_t bytes;  // of the whole table
    std::size_t share;  // bytes of each share, the last one shorter
    unsigned index;
};
void WriteShare(void* what) {
    const ClearShare& c = *static_cast<const ClearShare*>(what);
    const std::size_t first = std::size_t(c.index) * c.share;
    if (first < c.bytes) std::memset(c.start + first, 0, std::min(c.share, c.bytes - first));
}

// Writes zero over every byte of the table. Fresh memory that already reads as zero is
// written too: the system supplies its pages now, not when a search first stores there.
// A thread that cannot be started leaves its share to the calling thread.
void WriteZeros(void* table, std::size_t bytes) {
    if (table == nullptr || bytes == 0) return;
    char* const start = static_cast<char*>(table);
    const unsigned threads = ClearThreadCount(bytes);
    const std::size_t share =
        (bytes / threads + ClearShareAlignment - 1) / ClearShareAlignment * ClearShareAlignment;
    ClearShare shares[MaxClearThreads];
    ThreadId helpers[MaxClearThreads] = {};
    for (unsigned index = 0; index < threads; ++index) shares[index] = ClearShare{start, bytes, share, index};
    for (unsigned index = 1; index < threads; ++index) {
        helpers[index] = StartThread(WriteShare, &shares[index], nullptr);
        if (helpers[index] == 0) WriteShare(&shares[index]);
    }
    WriteShare(&shares[0]);
    for (const ThreadId helper : helpers)
        if (helper != 0) WaitForThread(helper);
}

}  // namespace

unsigned ClearThreadCount(std::size_t bytes) {
    const std::size_t shares = bytes / ClearShareBytes;
    if (shares <= 1) return 1;  // without asking the system for its processors
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(std::min<std::size_t>(shares, std::min(processors, MaxClearThreads)));
}

bool SizeTables(std::int32_t optionMb, TableSizes& sizes) {
    if (optionMb > LargestHashMb) return false;
    if (optionMb < SmallestHashMb) optionMb = SmallestHashMb;
    sizes.pawnMb = optionMb / 16;
    if (sizes.pawnMb == 0) sizes.pawnMb = 1;
    sizes.mainMb = optionMb - sizes.pawnMb;
    const double mainCount = double(std::int64_t(sizes.mainMb) * 1048576) / 24;
    const double pawnCount = double(std::int64_t(sizes.pawnMb) * 1048576) / 12;
    // The main table's slots are numbered in 32 unsigned bits, the pawn table's in 31.
    constexpr double MaxMainCount = std::numeric_limits<std::uint32_t>::max();
    constexpr double MaxPawnCount = std::numeric_limits<std::int32_t>::max();
    if (mainCount > MaxMainCount || pawnCount > MaxPawnCount) return false;
    sizes.mainCount = std::int64_t(mainCount);
    sizes.pawnCount = std::int32_t(pawnCount);
    constexpr std::uint64_t MaxBytes = std::numeric_limits<std::size_t>::max();
    return std::uint64_t(sizes.mainCount) * sizeof(TableEntry) <= MaxBytes &&
           std::uint64_t(sizes.pawnCount) * sizeof(PawnEntry) <= MaxBytes;
}

void PrepareSlotRules() {
    // q = floor(m * n / 2^(k)) with m = ceil(2^k / d) is the exact quotient for every
    // n <= nmax when (m * d - 2^k) * nmax < 2^k; k = l + 63 (main, nmax 2^63) and
    // k = l + 31 (pawn, nmax 2^31) satisfy it, and keep m within 64 and 32 bits.
    const std::uint32_t mainDivisor = std::uint32_t(MainEntryCount);
    const int mainLog = CeilingLog2(mainDivisor);
    MainSlotMagic = CeilingQuotientOfPower(63 + mainLog, mainDivisor);
    MainSlotShift = std::uint8_t(mainLog - 1);  // the high half already dropped 64 bits
    const std::uint32_t pawnDivisor = std::uint32_t(PawnEntryCount);
    const int pawnLog = CeilingLog2(pawnDivisor);
    PawnSlotMagic = std::uint32_t(CeilingQuotientOfPower(31 + pawnLog, pawnDivisor));
    PawnSlotShift = std::uint8_t(31 + pawnLog);
}

bool AllocateTables() {
    TableSizes sizes;
    if (!SizeTables(HashOptionMb, sizes)) return false;
    if (TranspositionTable != nullptr && PawnTable != nullptr && sizes.mainCount == MainEntryCount &&
        sizes.pawnCount == PawnEntryCount) {
        // Tables of these sizes already: emptied, they are what new ones would be, and
        // the largest options need not fit twice.
        ClearTables();
        return true;
    }
    // The new memory is taken before the old is given back, so that a refusal leaves the
    // previous tables in use.
    auto* main = static_cast<TableEntry*>(AllocateTableMemory(std::size_t(sizes.mainCount), sizeof(TableEntry)));
    auto* pawns = static_cast<PawnEntry*>(AllocateTableMemory(std::size_t(sizes.pawnCount), sizeof(PawnEntry)));
    if (main == nullptr || pawns == nullptr) {
        FreeTableMemory(main);
        FreeTableMemory(pawns);
        return false;
    }
    FreeTableMemory(TranspositionTable);
    FreeTableMemory(PawnTable);
    TranspositionTable = main;
    PawnTable = pawns;
    PawnTableMb = sizes.pawnMb;
    MainTableMb = sizes.mainMb;
    MainEntryCount = sizes.mainCount;
    PawnEntryCount = sizes.pawnCount;
    PrepareSlotRules();
    ClearTables();  // the old tables are gone first, so that both need not be resident at once
    return true;
}

bool ResizeTables(std::int32_t optionMb) {
    const std::int32_t previousMb = HashOptionMb;
    HashOptionMb = optionMb;
    if (AllocateTables()) return true;
    HashOptionMb = previousMb;
    return false;
}

void ClearTables() {
    WriteZeros(TranspositionTable, std::size_t(MainEntryCount) * sizeof(TableEntry));
    WriteZeros(PawnTable, std::size_t(PawnEntryCount) * sizeof(PawnEntry));
    SearchGeneration = 0;
}

namespace {
inline void Store(std::uint32_t& word, std::uint32_t value) {
    std::atomic_ref<std::uint32_t>(word).store(value, std::memory_order_relaxed);
}
}  // namespace

namespace {
// The slot's words are of one write of key's entry. ReadEntry decodes the same words, but
// StoreEntry asking it for the key cost bench 0.25% more instructions (callgrind).
bool HoldsKey(const TableEntry& slot, std::uint64_t key) {
    const std::uint32_t info = LoadWord(slot.info);
    return (LoadWord(slot.check[0]) ^ Fold(LoadWord(slot.move), info)) == std::uint32_t(key) &&
           (LoadWord(slot.check[1]) ^ Fold(LoadWord(slot.score), info)) == std::uint32_t(key >> 32);
}
}  // namespace

void WriteEntry(TableEntry& slot, const EntryData& data) {
    const std::uint32_t score = std::uint32_t(data.score);
    const std::uint32_t info = std::uint32_t(data.depth) | std::uint32_t(data.age) << 8 |
                               std::uint32_t(data.bound) << 16 | std::uint32_t(data.mateThreat) << 24;
    Store(slot.check[0], std::uint32_t(data.key) ^ Fold(data.move, info));
    Store(slot.check[1], std::uint32_t(data.key >> 32) ^ Fold(score, info));
    Store(slot.move, data.move);
    Store(slot.score, score);
    Store(slot.info, info);
}

int HashFull() {
    constexpr std::int64_t Sampled = 1000;
    const std::int64_t slots = std::min(Sampled, MainEntryCount);
    if (slots <= 0) return 0;
    std::int64_t held = 0;
    for (std::int64_t i = 0; i < slots; ++i) {
        const std::uint32_t info = LoadWord(TranspositionTable[i].info);
        held += std::uint8_t(info >> 16) != NoBound && std::uint8_t(info >> 8) == SearchGeneration;
    }
    return int(held * 1000 / slots);
}

PawnData ReadPawnEntry(const PawnEntry& slot) {
    const std::uint32_t score = LoadWord(slot.score);
    const std::uint32_t counts = LoadWord(slot.counts);
    return PawnData{.pawnKey = LoadWord(slot.check) ^ Fold(score, counts),
                    .pawnCounts = std::uint8_t(counts),
                    .pawnScore = std::int32_t(score)};
}

void WritePawnEntry(PawnEntry& slot, const PawnData& data) {
    Store(slot.check, data.pawnKey ^ Fold(std::uint32_t(data.pawnScore), data.pawnCounts));
    Store(slot.counts, data.pawnCounts);
    Store(slot.score, std::uint32_t(data.pawnScore));
}

void StoreEntry(std::uint8_t depth, std::uint8_t ply, std::int32_t score, Move move) {
    if (score > MateThreshold || score < -MateThreshold) return;
    const PlyState& state = ThisPosition().plies[ply];
    TableEntry& slot = TranspositionTable[MainSlot(state.key)];
    // Within one search only an equal or deeper result replaces; older entries always go.
    // A deeper entry of the same position that a helper left there bounds another window
    // than the search thread's: it settles none of the search thread's visits, and kept
    // out every result the search thread found there, so that each transposition of it
    // was searched in full again (an ending's iteration took a hundred times the nodes).
    const std::uint32_t info = LoadWord(slot.info);
    if (depth < std::uint8_t(info) && std::uint8_t(info >> 8) == SearchGeneration &&
        !(&ThisPosition() == StoresOverDeeper && HoldsKey(slot, state.key)))
        return;
    WriteEntry(slot, EntryData{.key = state.key,
                               .depth = depth,
                               .age = SearchGeneration,
                               .score = score,
                               .move = move,
                               .bound = state.hashBound,
                               .mateThreat = state.mateThreat});
}

void StorePvEntry(std::uint8_t ply, std::uint8_t depth, std::int32_t score, Move move) {
    const std::uint64_t key = ThisPosition().plies[ply].key;
    WriteEntry(TranspositionTable[MainSlot(key)], EntryData{.key = key,
                                                            .depth = depth,
                                                            .age = SearchGeneration,
                                                            .score = score,
                                                            .move = move,
                                                            .bound = ExactBound,
                                                            .mateThreat = false});
}

void ReplaceDeeperFrom(const PositionState* position) { StoresOverDeeper = position; }

void ProbeEntry(std::uint8_t ply) {
    PlyState& state = ThisPosition().plies[ply];
    const EntryData slot = ReadEntry(TranspositionTable[MainSlot(state.key)]);
    if (slot.key != state.key) {
        // hashScore and hashDepth stay as they were: callers look at them only on a hit.
        state.hashBound = NoBound;
        state.hashMove = NoMove;
        state.mateThreat = false;
        return;
    }
    state.hashMove = slot.move;
    state.hashBound = slot.bound;
    state.hashScore = slot.score;
    state.hashDepth = slot.depth;
    state.mateThreat = slot.mateThreat;
}
