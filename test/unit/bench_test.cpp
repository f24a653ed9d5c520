// search/bench: the same total whatever came before, and the engine left as after
// UCINEWGAME with the Hash option's tables.
#include "search/bench.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "base/random.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "position/fen.h"
#include "position/keys.h"

namespace {

struct BenchRun {
    std::string total;  // the number of "Nodes searched: <n>"
    std::string lastLines;
};

BenchRun RunBench() {
    ::testing::internal::CaptureStdout();
    BenchCommand();
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::smatch match;
    static const std::regex Tail("Nodes searched: ([0-9]+)\r?\nNodes/second: [0-9]+\r?\n$");
    BenchRun run;
    if (std::regex_search(out, match, Tail)) run.total = match[1];
    run.lastLines = out.substr(out.size() > 200 ? out.size() - 200 : 0);
    return run;
}

bool TablesAreEmpty() {
    static const TableEntry emptyEntry{};
    static const PawnEntry emptyPawn{};
    for (std::int32_t i = 0; i < MainEntryCount; ++i)
        if (std::memcmp(&TranspositionTable[i], &emptyEntry, sizeof emptyEntry) != 0) return false;
    for (std::int32_t i = 0; i < PawnEntryCount; ++i)
        if (std::memcmp(&PawnTable[i], &emptyPawn, sizeof emptyPawn) != 0) return false;
    return true;
}

}  // namespace

// Named Slow: two whole benches. The first runs after a game position and an 8 MB Hash
// option, the second after other tables and another position; both totals must agree.
TEST(SlowBench, SameTotalWhateverCameBeforeAndLeavesANewGame) {
    InitSquareTables();
    SeedRandom(7);
    InitKeys();
    HashOptionMb = 8;
    ASSERT_TRUE(AllocateTables());
    const std::int32_t mainCount = MainEntryCount, pawnCount = PawnEntryCount;
    ASSERT_TRUE(LoadFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
    const BenchRun first = RunBench();
    ASSERT_FALSE(first.total.empty()) << first.lastLines;

    // The option's tables again, emptied, with the start position and no history.
    EXPECT_EQ(MainTableMb + PawnTableMb, 8);
    EXPECT_EQ(MainEntryCount, mainCount);
    EXPECT_EQ(PawnEntryCount, pawnCount);
    EXPECT_EQ(SearchGeneration, 0);
    EXPECT_TRUE(TablesAreEmpty());
    EXPECT_EQ(GameHistory.count, 0);
    Piece afterBench[256];
    std::memcpy(afterBench, ThisPosition().board, sizeof afterBench);
    const std::uint64_t keyAfterBench = PlyStack[0].key;
    ASSERT_TRUE(LoadFen(StartFen));
    EXPECT_EQ(std::memcmp(afterBench, ThisPosition().board, sizeof afterBench), 0);
    EXPECT_EQ(keyAfterBench, PlyStack[0].key);

    SeedRandom(99);
    InitKeys();
    HashOptionMb = 4;
    ASSERT_TRUE(AllocateTables());
    ASSERT_TRUE(LoadFen("8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1"));
    const BenchRun second = RunBench();
    EXPECT_EQ(second.total, first.total);
    EXPECT_EQ(MainTableMb + PawnTableMb, 4);
}
