// hash/hash: the transposition and pawn tables.
#include "hash/hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "position_fixture.h"
#include "tables_fixture.h"

namespace {

struct SizingCase {
    std::int32_t option, pawnMb, mainMb, mainCount, pawnCount;
};
class Sizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(Sizing, SplitsTheOptionBetweenTheTables) {
    const SizingCase& c = GetParam();
    HashOptionMb = c.option;
    SearchGeneration = 9;  // a fresh allocation starts the generations again
    ASSERT_TRUE(AllocateTables());
    EXPECT_EQ(PawnTableMb, c.pawnMb);
    EXPECT_EQ(MainTableMb, c.mainMb);
    EXPECT_EQ(MainEntryCount, c.mainCount);
    EXPECT_EQ(PawnEntryCount, c.pawnCount);
    EXPECT_EQ(SearchGeneration, 0);
    // The last slots of both tables are there and empty.
    EXPECT_EQ(ReadEntry(TranspositionTable[MainEntryCount - 1]).key, 0u);
    EXPECT_EQ(ReadEntry(TranspositionTable[MainEntryCount - 1]).bound, NoBound);
    EXPECT_EQ(ReadPawnEntry(PawnTable[PawnEntryCount - 1]).pawnKey, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Hash, Sizing,
    ::testing::Values(SizingCase{4, 1, 3, 131072, 87381}, SizingCase{16, 1, 15, 655360, 87381},
                      SizingCase{31, 1, 30, 1310720, 87381}, SizingCase{32, 2, 30, 1310720, 174762},
                      SizingCase{48, 3, 45, 1966080, 262144}, SizingCase{64, 4, 60, 2621440, 349525},
                      SizingCase{512, 32, 480, 20971520, 2796202},
                      // Too small to address: sized as the smallest advertised option.
                      SizingCase{3, 1, 3, 131072, 87381}, SizingCase{1, 1, 3, 131072, 87381},
                      SizingCase{0, 1, 3, 131072, 87381}, SizingCase{-20, 1, 3, 131072, 87381}));

// The largest option of each build, sized without taking its memory: on a 64-bit build
// the main table's count passes 2^31; a 32-bit build stops at 2 GB of tables.
TEST(HashRange, TheLargestOptionOfTheBuildIsSizedAndOneMoreIsRefused) {
    const bool wide = sizeof(void*) == 8;
    EXPECT_EQ(LargestHashMb, wide ? 65536 : 2048);
    struct Case {
        std::int32_t option, pawnMb, mainMb;
        std::int64_t mainCount;
        std::int32_t pawnCount;
    };
    std::vector<Case> cases = {{2048, 128, 1920, 83886080, 11184810}, {1024, 64, 960, 41943040, 5592405}};
    if (wide) {
        cases.push_back({65536, 4096, 61440, 2684354560, 357913941});
        cases.push_back({8192, 512, 7680, 335544320, 44739242});
        cases.push_back({52428, 3276, 49152, 2147483648, 286261248});  // the first of 2^31 slots or more
    }
    for (const Case& c : cases) {
        TableSizes sizes{};
        ASSERT_TRUE(SizeTables(c.option, sizes)) << c.option;
        EXPECT_EQ(sizes.pawnMb, c.pawnMb) << c.option;
        EXPECT_EQ(sizes.mainMb, c.mainMb) << c.option;
        EXPECT_EQ(sizes.mainCount, c.mainCount) << c.option;
        EXPECT_EQ(sizes.pawnCount, c.pawnCount) << c.option;
    }
    for (const std::int32_t refused :
         {LargestHashMb + 1, LargestHashMb * 2, std::numeric_limits<std::int32_t>::max()}) {
        TableSizes sizes{};
        EXPECT_FALSE(SizeTables(refused, sizes)) << refused;
    }
}

// The slot rule as written: |key| as a signed number, then a remainder.
std::uint32_t ReferenceMainSlot(std::uint64_t key, std::int64_t count) {
    const std::int64_t signedKey = std::int64_t(key);
    const std::uint64_t magnitude = signedKey < 0 ? std::uint64_t(0) - key : key;
    return std::uint32_t(magnitude % std::uint64_t(count));
}
std::uint32_t ReferencePawnSlot(std::uint32_t key, std::int32_t count) {
    const std::int32_t signedKey = std::int32_t(key);
    const std::uint32_t magnitude = signedKey < 0 ? std::uint32_t(0) - key : key;
    return magnitude % std::uint32_t(count);
}

// Tries slot counts without tables behind them; the real counts come back afterwards.
class SlotRule : public ::testing::TestWithParam<std::int64_t> {
protected:
    void SetUp() override {
        savedMain_ = MainEntryCount;
        savedPawn_ = PawnEntryCount;
    }
    void TearDown() override {
        MainEntryCount = savedMain_;
        PawnEntryCount = savedPawn_;
        PrepareSlotRules();
    }

private:
    std::int64_t savedMain_ = 0;
    std::int32_t savedPawn_ = 0;
};

TEST_P(SlotRule, MultiplyGivesTheRemainderOfEveryKey) {
    // The pawn table's slot numbers stop at 2^31 - 1; the main table's go to 2^32 - 1.
    const std::int64_t count = GetParam();
    const std::int32_t pawnCount =
        std::int32_t(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
    MainEntryCount = count;
    PawnEntryCount = pawnCount;
    PrepareSlotRules();
    std::vector<std::uint64_t> keys = {0,
                                       1,
                                       2,
                                       std::uint64_t(count) - 1,
                                       std::uint64_t(count),
                                       std::uint64_t(count) + 1,
                                       0x7FFFFFFFFFFFFFFFull,
                                       0x8000000000000000ull,  // its own negation: magnitude 2^63
                                       0x8000000000000001ull,
                                       0xFFFFFFFFFFFFFFFFull,
                                       0x7FFFFFFFull,
                                       0x80000000ull,
                                       0xFFFFFFFFull,
                                       0x100000000ull};
    // Multiples of the count and their neighbours, right up to the top of the range.
    constexpr std::uint64_t Top = std::uint64_t(1) << 63;
    for (std::uint64_t m = std::uint64_t(count); m < Top / 3; m *= 3) {
        const std::uint64_t highest = Top / m * m;
        for (const std::uint64_t k : {m - 1, m, m + 1, highest - 1, highest}) keys.push_back(k);
    }
    std::mt19937_64 draw(count);
    for (int i = 0; i < 20000; ++i) keys.push_back(draw());
    for (const std::uint64_t key : keys) {
        ASSERT_EQ(MainSlot(key), ReferenceMainSlot(key, count)) << std::hex << key;
        ASSERT_EQ(MainSlot(0 - key), ReferenceMainSlot(0 - key, count)) << std::hex << key;
        const std::uint32_t low = std::uint32_t(key);
        ASSERT_EQ(PawnSlot(low), ReferencePawnSlot(low, pawnCount)) << std::hex << low;
        ASSERT_EQ(PawnSlot(0 - low), ReferencePawnSlot(0 - low, pawnCount)) << std::hex << low;
    }
}

INSTANTIATE_TEST_SUITE_P(Hash, SlotRule,
                         ::testing::Values(131072, 655360, 1310720, 2621440, 20971520, 87381, 174762, 349525,
                                           2796202, 262144, 2, 3, 7, 1000003, 0x40000001,
                                           std::numeric_limits<std::int32_t>::max(),
                                           // the main table of the largest 64-bit option, and beyond
                                           2684354560, 0x80000000, 0xFFFFFFFF));

TEST_F(Tables, MateScoresAreNeverStored) {
    struct Case {
        std::int32_t score;
        bool kept;
    };
    for (const Case c : {Case{99900, true}, Case{-99900, true}, Case{99901, false}, Case{-99901, false},
                         Case{99999 - 3, false}, Case{3 - 99999, false}, Case{0, true}}) {
        ClearTables();
        Store(Key, 4, c.score);
        EXPECT_EQ(SlotOf(Key).key == Key, c.kept) << c.score;
        if (c.kept) {
            EXPECT_EQ(SlotOf(Key).score, c.score);
        }
    }
}

TEST_F(Tables, StoreWritesEveryField) {
    SearchGeneration = 17;
    Store(Key, 7, -345, 0x00060C1Bu, UpperBound, true);
    const EntryData e = SlotOf(Key);
    EXPECT_EQ(e.key, Key);
    EXPECT_EQ(e.depth, 7);
    EXPECT_EQ(e.age, 17);
    EXPECT_EQ(e.score, -345);
    EXPECT_EQ(e.move, 0x00060C1Bu);
    EXPECT_EQ(e.bound, UpperBound);
    EXPECT_TRUE(e.mateThreat);
}

TEST_F(Tables, OnlyAnEqualOrDeeperResultReplacesWithinASearch) {
    // A second key of the same slot: a different position competes for it.
    const std::uint64_t rival = Key + std::uint64_t(MainEntryCount);
    ASSERT_EQ(MainSlot(rival), MainSlot(Key));
    // overSamePosition: the search thread's store while helpers search, which replaces a
    // deeper entry of its own position, and only of its own.
    struct Case {
        std::uint64_t key;
        std::uint8_t depth;
        bool laterSearch;
        bool overSamePosition;
        bool replaces;
    };
    for (const Case c :
         {Case{Key, 3, false, false, false}, Case{rival, 3, false, false, false},
          Case{Key, 4, false, false, false}, Case{Key, 5, false, false, true}, Case{rival, 5, false, false, true},
          Case{Key, 6, false, false, true}, Case{Key, 3, true, false, true}, Case{rival, 0, true, false, true},
          Case{Key, 3, false, true, true}, Case{Key, 0, false, true, true}, Case{rival, 4, false, true, false},
          Case{rival, 5, false, true, true}}) {
        ClearTables();
        SearchGeneration = 40;
        Store(Key, 5, 11, 0x111);
        if (c.laterSearch) ++SearchGeneration;
        Store(c.key, c.depth, 22, 0x222, ExactBound, false, c.overSamePosition);
        const EntryData e = SlotOf(Key);
        EXPECT_EQ(e.score, c.replaces ? 22 : 11)
            << int(c.depth) << (c.laterSearch ? " later" : " same") << (c.overSamePosition ? " over" : "");
        EXPECT_EQ(e.key, c.replaces ? c.key : Key);
        EXPECT_EQ(e.age, SearchGeneration - (c.replaces ? 0 : c.laterSearch));
    }
}

TEST_F(Tables, DepthsCompareUnsigned) {
    Store(Key, 200, 1);
    Store(Key, 100, 2);
    EXPECT_EQ(SlotOf(Key).score, 1);
    Store(Key, 255, 3);
    EXPECT_EQ(SlotOf(Key).score, 3);
}

TEST_F(Tables, TwoHundredFiftySixSearchesLaterAnEntryCountsAsCurrent) {
    SearchGeneration = 3;
    Store(Key, 5, 11);
    for (int search = 0; search < 256; ++search) ++SearchGeneration;
    Store(Key, 4, 22);
    EXPECT_EQ(SlotOf(Key).score, 11);
    ++SearchGeneration;
    Store(Key, 4, 22);
    EXPECT_EQ(SlotOf(Key).score, 22);
}

TEST_F(Tables, AHitCopiesTheEntryWhateverItsAge) {
    SearchGeneration = 9;
    Store(Key, 6, -250, 0x00003414u, LowerBound, true);
    SearchGeneration = 200;
    const PlyState& s = Probe(Key);
    EXPECT_EQ(s.hashMove, 0x00003414u);
    EXPECT_EQ(s.hashBound, LowerBound);
    EXPECT_EQ(s.hashScore, -250);
    EXPECT_EQ(s.hashDepth, 6);
    EXPECT_TRUE(s.mateThreat);
    Store(Key, 6, 30, 0, UpperBound, false);
    EXPECT_FALSE(Probe(Key).mateThreat);
}

TEST_F(Tables, AMissClearsTheHintsAndKeepsScoreAndDepth) {
    Store(Key, 6, 500);
    for (const std::uint64_t other : {Key + std::uint64_t(MainEntryCount), Key ^ 1, std::uint64_t(0) - Key}) {
        const PlyState& s = Probe(other);
        EXPECT_EQ(s.hashBound, NoBound);
        EXPECT_EQ(s.hashMove, NoMove);
        EXPECT_FALSE(s.mateThreat);
        EXPECT_EQ(s.hashScore, -77);
        EXPECT_EQ(s.hashDepth, 9);
    }
}

TEST_F(Tables, ANegatedKeySharesTheSlotButNotTheEntry) {
    ASSERT_EQ(MainSlot(0 - Key), MainSlot(Key));
    Store(Key, 2, 40);
    EXPECT_EQ(Probe(0 - Key).hashBound, NoBound);
    EXPECT_EQ(Probe(Key).hashBound, ExactBound);
}

TEST_F(Tables, AfterClearingOnlyKeyZeroFindsAnEmptyEntry) {
    Store(Key, 3, 7);
    ClearTables();
    EXPECT_EQ(Probe(Key).hashBound, NoBound);
    const PlyState& zero = Probe(0);
    EXPECT_EQ(zero.hashBound, NoBound);
    EXPECT_EQ(zero.hashMove, NoMove);
    EXPECT_EQ(zero.hashDepth, 0);
    EXPECT_EQ(zero.hashScore, 0);
}

// ---------------------------------------------------------------------------
// Slots that several threads write: each word is read and written whole, and a slot
// holding words of two writes must not read as either write's position.

// A slot written whole reads back as written, every field at the ends of its range.
TEST(HashSlots, AWholeWriteReadsBackExactly) {
    for (const EntryData& e : {EntryData{0x0123456789ABCDEFull, 7, 17, -345, 0x00060C1Bu, UpperBound, true},
                               EntryData{0xFFFFFFFFFFFFFFFFull, 255, 255, -99900, 0xFFFFFFFFu, LowerBound, false},
                               EntryData{0x8000000000000001ull, 0, 0, 99900, 0x05047766u, ExactBound, true},
                               EntryData{1, 1, 128, -1, 0x00000100u, UpperBound, false},
                               EntryData{0xFEDCBA9876543210ull, 200, 3, std::numeric_limits<std::int32_t>::min(),
                                         0x01000000u, ExactBound, true}}) {
        TableEntry slot{};
        WriteEntry(slot, e);
        const EntryData r = ReadEntry(slot);
        EXPECT_EQ(r.key, e.key) << std::hex << e.key;
        EXPECT_EQ(r.depth, e.depth) << std::hex << e.key;
        EXPECT_EQ(r.age, e.age) << std::hex << e.key;
        EXPECT_EQ(r.score, e.score) << std::hex << e.key;
        EXPECT_EQ(r.move, e.move) << std::hex << e.key;
        EXPECT_EQ(r.bound, e.bound) << std::hex << e.key;
        EXPECT_EQ(r.mateThreat, e.mateThreat) << std::hex << e.key;
    }
    for (const PawnData& e :
         {PawnData{0x89ABCDEFu, 0x88, -15}, PawnData{0xFFFFFFFFu, 0xFF, 99999},
          PawnData{1, 0, std::numeric_limits<std::int32_t>::min()}, PawnData{0x80000000u, 0x70, -1}}) {
        PawnEntry slot{};
        WritePawnEntry(slot, e);
        const PawnData r = ReadPawnEntry(slot);
        EXPECT_EQ(r.pawnKey, e.pawnKey) << std::hex << e.pawnKey;
        EXPECT_EQ(r.pawnCounts, e.pawnCounts) << std::hex << e.pawnKey;
        EXPECT_EQ(r.pawnScore, e.pawnScore) << std::hex << e.pawnKey;
    }
}

// Each subset of a slot's words taken from a second write: the words of a slot are
// numbered in their order in memory, and bit k of a mask takes word k.
template <class Slot>
Slot Mixed(const Slot& first, const Slot& second, unsigned mask) {
    constexpr std::size_t Words = sizeof(Slot) / sizeof(std::uint32_t);
    std::uint32_t a[Words], b[Words];
    std::memcpy(a, &first, sizeof a);
    std::memcpy(b, &second, sizeof b);
    for (std::size_t k = 0; k < Words; ++k)
        if ((mask >> k & 1) != 0) a[k] = b[k];
    Slot mixed;
    std::memcpy(&mixed, a, sizeof a);
    return mixed;
}
template <class Slot>
bool SameWords(const Slot& x, const Slot& y) {
    return std::memcmp(&x, &y, sizeof(Slot)) == 0;
}

// Two writes that may meet in one slot: two threads storing the same position, or two
// positions of the same slot. Whatever words of one the other's leaves in the slot, the
// slot is one of the two writes word for word, or its key matches neither, so that a
// probe of either position misses rather than take the other's move or score.
struct MainPair {
    const char* name;
    EntryData first, second;
};
class MixedMainSlot : public ::testing::TestWithParam<MainPair> {};

TEST_P(MixedMainSlot, MatchesNeitherKey) {
    const MainPair& c = GetParam();
    TableEntry first{}, second{};
    WriteEntry(first, c.first);
    WriteEntry(second, c.second);
    // The unused word is left out: it is never written, so both slots hold 0 there.
    constexpr unsigned ReadWords = 5;
    for (unsigned mask = 1; mask + 1 < 1u << ReadWords; ++mask) {
        const TableEntry mixed = Mixed(first, second, mask);
        if (SameWords(mixed, first) || SameWords(mixed, second)) continue;
        const std::uint64_t key = ReadEntry(mixed).key;
        EXPECT_NE(key, c.first.key) << c.name << ": words 0x" << std::hex << mask << " of the second write";
        EXPECT_NE(key, c.second.key) << c.name << ": words 0x" << std::hex << mask << " of the second write";
    }
}

constexpr std::uint64_t MixKey = 0x0123456789ABCDEFull;
constexpr std::uint64_t RivalKey = 0x7E5D3C2B1A09F8E7ull;
constexpr Move KnightB1C3 = EncodeMove(0x01, 0x22);
constexpr Move QueenA1C3 = EncodeMove(0x00, 0x22);

INSTANTIATE_TEST_SUITE_P(
    Hash, MixedMainSlot,
    ::testing::Values(MainPair{"SamePositionOtherMove",
                               {MixKey, 6, 3, 25, KnightB1C3, ExactBound, false},
                               {MixKey, 6, 3, 25, QueenA1C3, ExactBound, false}},
                      MainPair{"SamePositionOtherScore",
                               {MixKey, 6, 3, 25, KnightB1C3, ExactBound, false},
                               {MixKey, 6, 3, -40, KnightB1C3, ExactBound, false}},
                      MainPair{"SamePositionDeeper",
                               {MixKey, 6, 3, 25, KnightB1C3, LowerBound, false},
                               {MixKey, 7, 3, 25, KnightB1C3, LowerBound, false}},
                      MainPair{"SamePositionOtherBoundAndThreat",
                               {MixKey, 6, 3, 25, KnightB1C3, LowerBound, false},
                               {MixKey, 6, 3, 25, KnightB1C3, UpperBound, true}},
                      MainPair{"SamePositionEverythingElse",
                               {MixKey, 6, 3, 25, KnightB1C3, LowerBound, false},
                               {MixKey, 9, 4, -310, EncodeMove(0x64, 0x74, 2, 5), ExactBound, true}},
                      MainPair{"OtherPositionOtherData",
                               {MixKey, 6, 3, 25, KnightB1C3, LowerBound, false},
                               {RivalKey, 9, 4, -310, EncodeMove(0x64, 0x74, 2, 5), ExactBound, true}},
                      MainPair{"OtherPositionSameData",
                               {MixKey, 6, 3, 25, KnightB1C3, LowerBound, false},
                               {RivalKey, 6, 3, 25, KnightB1C3, LowerBound, false}},
                      // One ply deeper, one centipawn up, the move from the next file: the three data
                      // words differ in the same one bit.
                      MainPair{"OtherPositionDataOneBitApart",
                               {MixKey, 4, 3, 10, KnightB1C3, ExactBound, false},
                               {RivalKey, 5, 3, 11, QueenA1C3, ExactBound, false}}),
    [](const auto& p) { return std::string(p.param.name); });

struct PawnPair {
    const char* name;
    PawnData first, second;
};
class MixedPawnSlot : public ::testing::TestWithParam<PawnPair> {};

TEST_P(MixedPawnSlot, MatchesNeitherKey) {
    const PawnPair& c = GetParam();
    PawnEntry first{}, second{};
    WritePawnEntry(first, c.first);
    WritePawnEntry(second, c.second);
    for (unsigned mask = 1; mask + 1 < 1u << 3; ++mask) {
        const PawnEntry mixed = Mixed(first, second, mask);
        if (SameWords(mixed, first) || SameWords(mixed, second)) continue;
        const std::uint32_t key = ReadPawnEntry(mixed).pawnKey;
        EXPECT_NE(key, c.first.pawnKey) << c.name << ": words 0x" << std::hex << mask << " of the second write";
        EXPECT_NE(key, c.second.pawnKey) << c.name << ": words 0x" << std::hex << mask << " of the second write";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hash, MixedPawnSlot,
    ::testing::Values(PawnPair{"SameStructureOtherScore", {0x5555AAAAu, 0x88, 40}, {0x5555AAAAu, 0x88, -12}},
                      PawnPair{"OtherStructureOtherData", {0x5555AAAAu, 0x88, 40}, {0x1234FEDCu, 0x67, -212}},
                      PawnPair{"OtherStructureSameData", {0x5555AAAAu, 0x88, 40}, {0x1234FEDCu, 0x88, 40}},
                      // A white pawn fewer, and a score that differs from 40 in the same
                      // low bits as the counts do.
                      PawnPair{"OtherStructureCountsAndScoreSameBitsApart",
                               {0x5555AAAAu, 0x88, 40},
                               {0x1234FEDCu, 0x87, 40 ^ 0x0F}}),
    [](const auto& p) { return std::string(p.param.name); });

// Every byte of both tables, padding included.
bool EveryByteIsZero(const void* memory, std::size_t bytes) {
    static const char zeros[65536] = {};
    const char* at = static_cast<const char*>(memory);
    for (std::size_t done = 0; done < bytes; done += sizeof zeros)
        if (std::memcmp(at + done, zeros, std::min(sizeof zeros, bytes - done)) != 0) return false;
    return true;
}
std::size_t MainTableBytes() { return std::size_t(MainEntryCount) * sizeof(TableEntry); }
std::size_t PawnTableBytes() { return std::size_t(PawnEntryCount) * sizeof(PawnEntry); }

TEST(HashClear, ASmallTableIsWrittenByOneThreadALargeOneBySeveral) {
    EXPECT_EQ(ClearThreadCount(0), 1u);
    EXPECT_EQ(ClearThreadCount(std::size_t(30) << 20), 1u);  // the default option's main table
    EXPECT_EQ(ClearThreadCount(std::size_t(127) << 20), 1u);
    const unsigned processors = std::thread::hardware_concurrency();
    const unsigned large = ClearThreadCount(std::size_t(1920) << 20);
    EXPECT_GE(large, 1u);
    EXPECT_LE(large, 8u);
    if (processors >= 2) {
        EXPECT_GE(large, 2u);
        EXPECT_LE(large, processors);
    }
    EXPECT_LE(ClearThreadCount(std::size_t(200) << 20), 3u);
}

// Tables of several threads' shares, whose last share is shorter than the others, filled
// with ones in every byte: clearing leaves not one of them, and so does an allocation of
// the sizes the tables already have, which keeps them.
TEST(HashClear, EveryByteOfBothTablesIsZeroAfterwards) {
    for (const std::int32_t option : {4, 300}) {
        HashOptionMb = option;
        ASSERT_TRUE(AllocateTables());
        ASSERT_TRUE(EveryByteIsZero(TranspositionTable, MainTableBytes())) << option;
        ASSERT_TRUE(EveryByteIsZero(PawnTable, PawnTableBytes())) << option;
        for (const bool reallocate : {false, true}) {
            std::memset(static_cast<void*>(TranspositionTable), 0xFF, MainTableBytes());
            std::memset(static_cast<void*>(PawnTable), 0xFF, PawnTableBytes());
            SearchGeneration = 12;
            const TableEntry* before = TranspositionTable;
            if (reallocate) {
                HashOptionMb = option;
                ASSERT_TRUE(AllocateTables());
                EXPECT_EQ(TranspositionTable, before) << option;
                EXPECT_EQ(MainTableMb + PawnTableMb, option);
            } else {
                ClearTables();
            }
            EXPECT_EQ(SearchGeneration, 0) << option;
            EXPECT_TRUE(EveryByteIsZero(TranspositionTable, MainTableBytes())) << option << " " << reallocate;
            EXPECT_TRUE(EveryByteIsZero(PawnTable, PawnTableBytes())) << option << " " << reallocate;
        }
    }
    HashOptionMb = 4;
    ASSERT_TRUE(AllocateTables());
}

}  // namespace
