// search/think: repetitions, time budgets, GO words, score texts, the poll and the
// node searches on small positions.
#include "search/limits.h"
#include "search/nodes.h"
#include "search/report.h"
#include "search/think.h"
#include "search/timeman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/words.h"
#include "eval/eval.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/attack.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/keys.h"
#include "position/movemake.h"
#include "search/control.h"
#include "search/sortmoves.h"

namespace {

class Think : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitSquareTables();
        InitKeys();
        HashSizeMb = 4;
        AllocateTables();
    }

    void SetUp() override {
        ClearTables();
        ClearOrdering();
        ResetSearchLimits();
        StopFlag.store(false);
        PonderSearch.store(false);
        NodeCount = 0;
        LastNps = 0;
        TimeBudget = -1;
        SoftLimit = 0;
        MateWhilePondering = false;
        ASSERT_TRUE(LoadFen(StartFen));
        StartClock();
    }

    void TearDown() override { StopFlag.store(false); }

    // Loads fen into record 0 and copies it to record ply, as if reached by the search;
    // the plies between get keys of their own so they repeat nothing.
    static void LoadAt(const char* fen, std::uint8_t ply) {
        ASSERT_TRUE(LoadFen(fen)) << fen;
        for (int p = 1; p < ply; ++p) PlyStack[p].key = 0x1234567800000000ULL + std::uint64_t(p);
        if (ply != 0) CopyPlyState(0, ply);
        PlyStack[ply].lastMove = NoMove;
        PlyStack[ply].inCheck = IsAttacked(Side(PlyStack[ply].side), ply, NoSquare);
        PlyStack[ply].mateThreat = false;
        PlyStack[ply].hashMove = NoMove;
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Repetitions

TEST_F(Think, RepetitionNeedsTwoEarlierOccurrencesOnThePlies) {
    GameHistory.count = 0;
    for (int p = 1; p <= 5; ++p) PlyStack[p].key = 100 + std::uint64_t(p);
    PlyStack[5].key = PlyStack[3].key = PlyStack[1].key = 7;
    EXPECT_TRUE(IsRepetition(5));
    PlyStack[1].key = 99;
    EXPECT_FALSE(IsRepetition(5));  // once before only
    PlyStack[0].key = 7;
    EXPECT_FALSE(IsRepetition(5));  // the game position at ply 0 is not looked at
}

TEST_F(Think, RepetitionCountsTheGameHistoryToo) {
    for (int p = 1; p <= 4; ++p) PlyStack[p].key = 200 + std::uint64_t(p);
    PlyStack[4].key = PlyStack[2].key = 9;
    GameHistory.count = 3;
    GameHistory.keys[1] = 9;
    GameHistory.keys[2] = 5;
    GameHistory.keys[3] = 6;
    EXPECT_TRUE(IsRepetition(4));  // one on the plies, one in the history
    PlyStack[2].key = 1;
    EXPECT_FALSE(IsRepetition(4));
    GameHistory.keys[3] = 9;
    EXPECT_TRUE(IsRepetition(4));  // both in the history
    GameHistory.count = 2;
    EXPECT_FALSE(IsRepetition(4));  // keys beyond count are not held
}

TEST_F(Think, RepeatedPositionScoresZeroInTheSearch) {
    // White is a queen down; the position two plies deep is the one at ply 1 and in
    // the history once more, so the node scores a draw without searching.
    LoadAt("7k/8/1q6/8/8/8/8/6NK w - - 0 1", 3);
    PlyStack[1].key = PlyStack[3].key;
    GameHistory.count = 1;
    GameHistory.keys[1] = PlyStack[3].key;
    PvLine line{};
    EXPECT_EQ(AlphaBeta(-Infinity, Infinity, 3, 3, true, line), 0);
    // Below a null move repetitions are not looked for.
    EXPECT_LT(AlphaBeta(-Infinity, Infinity, 3, 3, false, line), -500);
}

// ---------------------------------------------------------------------------
// Node scores

TEST_F(Think, CheckmatedAndStalematedNodes) {
    PvLine line{};
    LoadAt("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 3);  // mated
    EXPECT_EQ(AlphaBeta(-Infinity, Infinity, 2, 3, true, line), 3 - 99999);
    EXPECT_EQ(line.words[0], 0);
    LoadAt("7k/8/5KQ1/8/8/8/8/8 b - - 0 1", 3);  // stalemated
    EXPECT_EQ(AlphaBeta(-Infinity, Infinity, 2, 3, true, line), 0);
}

TEST_F(Think, QuiescenceScoresMateInCheckButNotStalemate) {
    LoadAt("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 7);
    EXPECT_EQ(Quiesce(-Infinity, Infinity, 7), 7 - 99999);
    // Not in check and nothing to capture: the stand pat is the answer.
    LoadAt("7k/8/5KQ1/8/8/8/8/8 b - - 0 1", 7);
    EXPECT_EQ(Quiesce(-Infinity, Infinity, 7), Evaluate(7, -Infinity, Infinity));
}

TEST_F(Think, NodeWhoseEveryMoveIsHistoryPrunedFailsLow) {
    // Two bare kings, quiet moves only, every history ratio tiny: at depth 4 in a null
    // window all of them are pruned. The node must not report a mate.
    LoadAt("8/8/8/8/8/2k5/8/K7 w - - 0 1", 1);
    for (int i = 1; i <= 1536; ++i) {
        HistoryHits[i] = 1;
        HistoryTries[i] = 16000;
    }
    PvLine line{};
    EXPECT_EQ(AlphaBeta(-50, -49, 4, 1, false, line), -50);
}

TEST_F(Think, TableCutsOffAtNullWindowNodesOnly) {
    LoadAt("8/8/8/8/8/2k5/8/K7 w - - 0 1", 1);
    PlyStack[1].hashBound = UpperBound;
    PlyStack[1].mateThreat = false;
    StoreEntry(5, 1, -300, NoMove);
    PvLine line{};
    EXPECT_EQ(AlphaBeta(-200, -199, 3, 1, true, line), -300);
    EXPECT_NE(AlphaBeta(-200, 200, 3, 1, true, line), -300);
    // Too shallow to trust at depth 6.
    EXPECT_NE(AlphaBeta(-200, -199, 6, 1, true, line), -300);
}

TEST_F(Think, SearchStopsReturningBetaWhenThePollFires) {
    // The poll runs at the 100000th node; with the budget spent it sets StopFlag.
    LoadAt(StartFen, 1);
    TimeBudget = 1;
    StartTime = ClockMicros() - 5000000;
    NodeCount = 99999;
    PvLine line{};
    EXPECT_EQ(AlphaBeta(-7, 9, 5, 1, true, line), 9);
    EXPECT_TRUE(StopFlag.load());
    EXPECT_EQ(NodeCount, 100000);
}

// ---------------------------------------------------------------------------
// An interrupted search leaves the table as it found it after the stop

namespace {

int UsedTableSlots() {
    int used = 0;
    for (int slot = 0; slot < MainEntryCount; ++slot) used += TranspositionTable[slot].key != 0;
    return used;
}

}  // namespace

TEST_F(Think, SearchUnderARaisedStopFlagWritesNoEntry) {
    // Every node already meets the raised flag: its first child's score means nothing,
    // so no node may claim its depth in the table, also not through a null-move cut or
    // the internal deepening of the PV node.
    for (const char* fen : {StartFen, "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1",
                            "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"}) {
        ClearTables();
        LoadAt(fen, 1);
        StopFlag.store(true);
        PvLine line{};
        AlphaBeta(-Infinity, Infinity, 6, 1, true, line);
        AlphaBeta(-1, 0, 6, 1, true, line);
        EXPECT_EQ(UsedTableSlots(), 0) << fen;
        EXPECT_GT(NodeCount, 0);
    }
}

TEST_F(Think, SearchStoppedAtAFixedNodeCountStoresNothingForTheNodesItLeft) {
    // The time limit is spent, so the first look at the clock, at the 1024th node,
    // raises the stop: the node the search began at, still open then, stores nothing.
    const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1";
    LoadAt(fen, 1);
    TimeBudget = 1;
    StartTime = ClockMicros() - 5000000;
    PvLine line{};
    AlphaBeta(-Infinity, Infinity, 7, 1, true, line);
    ASSERT_TRUE(StopFlag.load());
    EXPECT_LT(NodeCount, 1024 + 200);  // the nodes of the first line after the stop
    const TableEntry& start = TranspositionTable[MainSlot(PlyStack[1].key)];
    EXPECT_NE(start.key, PlyStack[1].key);
    const int storedBeforeTheStop = UsedTableSlots();
    EXPECT_GT(storedBeforeTheStop, 0);

    // The same search, allowed to finish, stores the node at its depth.
    ClearTables();
    StopFlag.store(false);
    TimeBudget = -1;
    LoadAt(fen, 1);
    AlphaBeta(-Infinity, Infinity, 5, 1, true, line);
    EXPECT_EQ(start.key, PlyStack[1].key);
    EXPECT_EQ(start.depth, 5);
}

// ---------------------------------------------------------------------------
// The root of a loaded position

TEST_F(Think, RootSearchOfALoadedPositionDoesNotDependOnTheGameBefore) {
    // The earlier game ends on a rook capture; the loaded position offers a rook
    // capture too, which a recapture test reading the old move would extend.
    const char* fen = "4k3/8/8/8/3r4/8/8/3RK3 w - - 0 1";
    auto searchLoaded = [&](const char* before) {
        if (before != nullptr) {
            std::string rest = before;
            PositionCommand(rest);
        }
        ClearTables();
        ClearOrdering();
        EXPECT_TRUE(LoadFen(fen));
        EXPECT_EQ(PlyStack[0].lastMove, NoMove);
        GenerateMoves(0);
        for (int i = 1; i <= PlyStack[0].moveCount; ++i) {
            RootOrder[i] = i;
            RootScores[i] = 0;
        }
        NodeCount = 0;
        PvLine line{};
        const std::int32_t score = SearchRoot(4, 0, line);
        return std::make_pair(NodeCount, score);
    };
    const auto fresh = searchLoaded(nullptr);
    const auto afterACapture = searchLoaded("fen 4k3/8/8/8/8/8/r7/R3K3 w - - 0 1 moves a1a2");
    EXPECT_EQ(afterACapture, fresh);
}

// ---------------------------------------------------------------------------
// Principal variation into the table

TEST_F(Think, StorePvWritesExactEntriesAlongTheLineAndRestoresTheBoard) {
    LoadAt(StartFen, 0);
    Piece before[256];
    std::memcpy(before, Board, sizeof Board);
    const Move e4 = EncodeMove(E2, E4), e5 = EncodeMove(E7, E5), nf3 = EncodeMove(G1, F3);
    // A leftover threat flag in the root's slot does not survive the write.
    PlyStack[0].hashBound = LowerBound;
    PlyStack[0].mateThreat = true;
    StoreEntry(9, 0, 11, nf3);
    PvLine line{};
    line.words[0] = 3;
    line.words[3] = std::int32_t(e4);
    line.words[2] = std::int32_t(e5);
    line.words[1] = std::int32_t(nf3);
    StorePv(37, 5, line);
    EXPECT_EQ(std::memcmp(before, Board, sizeof Board), 0);

    const Move expectedMove[3] = {e4, e5, nf3};
    const std::int32_t expectedScore[3] = {37, -37, 37};
    for (int p = 0; p < 3; ++p) {
        ProbeEntry(std::uint8_t(p));
        EXPECT_EQ(PlyStack[p].hashBound, ExactBound) << p;
        EXPECT_EQ(PlyStack[p].hashMove, expectedMove[p]) << p;
        EXPECT_EQ(PlyStack[p].hashScore, expectedScore[p]) << p;
        EXPECT_EQ(PlyStack[p].hashDepth, 5 - p) << p;
        EXPECT_FALSE(PlyStack[p].mateThreat) << p;
        ASSERT_TRUE(MakeMove(expectedMove[p], std::uint8_t(p)));
    }
}

TEST_F(Think, StorePvLeavesMateScoresOut) {
    LoadAt(StartFen, 0);
    PvLine line{};
    line.words[0] = 1;
    line.words[1] = std::int32_t(EncodeMove(E2, E4));
    StorePv(99901, 5, line);
    StorePv(-99901, 5, line);
    ProbeEntry(0);
    EXPECT_EQ(PlyStack[0].hashBound, NoBound);
    StorePv(99900, 5, line);
    ProbeEntry(0);
    EXPECT_EQ(PlyStack[0].hashBound, ExactBound);
}

// ---------------------------------------------------------------------------
// Score texts

struct ScoreCase {
    std::int32_t score;
    const char* text;
};

class ScoreTexts : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTexts, PrintCentipawnsOrMovesToMate) {
    LineBuffer out;
    AppendScoreText(out, GetParam().score);
    EXPECT_EQ(std::string(out.View()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Think, ScoreTexts,
                         ::testing::Values(ScoreCase{0, "cp 0"}, ScoreCase{37, "cp 37"}, ScoreCase{-250, "cp -250"},
                                           ScoreCase{99899, "cp 99899"}, ScoreCase{-99899, "cp -99899"},
                                           ScoreCase{99998, "mate 1"},     // mated at ply 1
                                           ScoreCase{99996, "mate 2"},     // mated at ply 3
                                           ScoreCase{99994, "mate 3"},     // mated at ply 5
                                           ScoreCase{-99997, "mate -1"},   // mated at ply 2
                                           ScoreCase{-99995, "mate -2"}));  // mated at ply 4

// ---------------------------------------------------------------------------
// Time budgets

struct BudgetCase {
    const char* name;
    const char* go;  // the words after GO
    Side side;
    std::int32_t budget;
    std::int32_t soft;
};

class TimeBudgets : public ::testing::TestWithParam<BudgetCase> {
protected:
    void SetUp() override { ASSERT_TRUE(LoadFen(StartFen)); }
};

TEST_P(TimeBudgets, FollowTheClockFormulas) {
    const BudgetCase& c = GetParam();
    PlyStack[0].side = c.side;
    std::string rest = c.go;
    ReadGoLimits(rest);
    ComputeTimeBudget(PonderSearch.load());
    PonderSearch.store(false);
    EXPECT_EQ(TimeBudget, c.budget) << c.name;
    EXPECT_EQ(SoftLimit, c.soft) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Think, TimeBudgets,
    ::testing::Values(
        BudgetCase{"SixtySeconds", "wtime 60000 btime 60000", White, 19400, 1490},
        BudgetCase{"SixtySecondsPonder", "wtime 60000 btime 60000 ponder", White, 3605, 1639},
        BudgetCase{"BlackReadsItsOwnClock", "wtime 1 btime 60000", Black, 19400, 1490},
        BudgetCase{"MovesToGoOne", "movestogo 1 wtime 10000", White, 4350, 4350},
        BudgetCase{"Increment", "wtime 60000 winc 1000", White, 29066, 2456},
        BudgetCase{"MoveTime", "movetime 5000", White, 4700, 0},
        BudgetCase{"ClockReplacesMoveTime", "movetime 5000 wtime 60000", White, 19400, 1490},
        BudgetCase{"NoLimit", "depth 5", White, -1, 0},
        // A given movetime or clock never leaves the search without a limit.
        BudgetCase{"MoveTime300", "movetime 300", White, 150, 0},
        BudgetCase{"MoveTime1", "movetime 1", White, 1, 0},
        BudgetCase{"MoveTimeZero", "movetime 0", White, 1, 0},
        BudgetCase{"MoveTimeNegative", "movetime -40", White, 1, 0},
        BudgetCase{"OneSecond", "wtime 1000 btime 1000", White, 11, 11},
        BudgetCase{"SmallClockBeatsMoveTime", "wtime 1000 movetime 5000", White, 11, 11},
        BudgetCase{"SixtyMilliseconds", "wtime 60", White, 6, 3},
        BudgetCase{"ClockZero", "wtime 0 btime 0", White, 1, 0},
        BudgetCase{"OnlyTheOpponentsClock", "btime 60000", White, 1, 0},
        BudgetCase{"PonderOneSecond", "wtime 1000 ponder", White, 26, 12},
        // A short clock: the soft limit is half the share where the 500 ms reserve would
        // leave less, so a blitz search does not end at depth 6 with its clock unused.
        BudgetCase{"TenSecondsAndATenth", "wtime 10000 winc 100", White, 3700, 210},
        BudgetCase{"ThreeSeconds", "wtime 3000", White, 400, 45},
        BudgetCase{"OneAndAHalfSeconds", "wtime 1500", White, 20, 20},
        BudgetCase{"OneSecondAndAHundredth", "wtime 1000 winc 10", White, 16, 16},
        BudgetCase{"MovesToGoOnAShortClock", "wtime 5000 movestogo 10", White, 213, 213},
        BudgetCase{"MovesToGoOneTwoSeconds", "wtime 2000 movestogo 1", White, 425, 425},
        // a share of 998 ms: 499 beats the reserve's 498; from 1000 ms the reserve rules
        BudgetCase{"ShareJustUnderOneSecond", "wtime 30240", White, 9480, 499},
        BudgetCase{"ShareOfOneSecond", "wtime 30300", White, 9500, 500},
        // no time left over the 300 ms margin: the fallback budget
        BudgetCase{"ThreeHundredMilliseconds", "wtime 300", White, 30, 15}));

// ---------------------------------------------------------------------------
// GO words

TEST_F(Think, GoWordsFillTheLimitsInAnyCaseAndOrder) {
    std::string rest = "Depth 12 WTIME 1000 btime 2000 winc 10 binc 20 movestogo 7 mate 3 nodes 500 "
                       "movetime 900 searchmoves e2e4 infinite";
    ReadGoLimits(rest);
    EXPECT_EQ(SearchLimits.depth, 12);
    EXPECT_EQ(SearchLimits.wtime, 1000);
    EXPECT_EQ(SearchLimits.btime, 2000);
    EXPECT_EQ(SearchLimits.winc, 10);
    EXPECT_EQ(SearchLimits.binc, 20);
    EXPECT_EQ(SearchLimits.movestogo, 7);
    EXPECT_EQ(SearchLimits.mate, 3);
    EXPECT_EQ(SearchLimits.nodes, 500);
    EXPECT_EQ(SearchLimits.movetime, 900);
    EXPECT_TRUE(SearchLimits.infinite);
    EXPECT_TRUE(SearchLimits.clockGiven);
    EXPECT_FALSE(PonderSearch.load());

    rest = "ponder depth 3 depth 5";
    ReadGoLimits(rest);  // everything reset first; a later repetition wins
    EXPECT_EQ(SearchLimits.depth, 5);
    EXPECT_EQ(SearchLimits.wtime, 0);
    EXPECT_FALSE(SearchLimits.infinite);
    EXPECT_FALSE(SearchLimits.clockGiven);
    EXPECT_TRUE(PonderSearch.load());
    rest = "";
    ReadGoLimits(rest);
    EXPECT_FALSE(PonderSearch.load());
}

TEST_F(Think, GoNumbersSaturateAndSmallFieldsKeepTheirLowByte) {
    std::string rest = "wtime 99999999999 btime -99999999999 depth 259 movestogo 256";
    ReadGoLimits(rest);
    EXPECT_EQ(SearchLimits.wtime, INT32_MAX);
    EXPECT_EQ(SearchLimits.btime, INT32_MIN);
    EXPECT_EQ(SearchLimits.depth, 3);
    EXPECT_EQ(SearchLimits.movestogo, 0);
}

TEST_F(Think, GoWordThatIsNoNumberIsDiagnosedAndIgnored) {
    std::string rest = "depth 4 depth x5 movetime 2.5 wtime";
    ::testing::internal::CaptureStderr();
    ReadGoLimits(rest);
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SearchLimits.depth, 4);
    EXPECT_EQ(SearchLimits.movetime, 0);
    EXPECT_EQ(SearchLimits.wtime, 0);
    EXPECT_TRUE(SearchLimits.clockGiven);  // a clock word still limits the search
    EXPECT_TRUE(SearchLimits.movetimeGiven);
    EXPECT_NE(diagnostics.find("kovrant: go: depth"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("x5"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("go: movetime"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("go: wtime"), std::string::npos) << diagnostics;
}

struct EndsCase {
    const char* go;
    bool endsByItself;
};

class EndsByItself : public ::testing::TestWithParam<EndsCase> {};

TEST_P(EndsByItself, OnlyLimitedSearchesThatNeitherPonderNorRunInfinite) {
    std::string rest = GetParam().go;
    ReadGoLimits(rest);
    EXPECT_EQ(SearchEndsByItself(), GetParam().endsByItself) << GetParam().go;
    PonderSearch.store(false);
}

INSTANTIATE_TEST_SUITE_P(Think, EndsByItself,
                         ::testing::Values(EndsCase{"depth 3", true}, EndsCase{"movetime 100", true},
                                           EndsCase{"wtime 1000 btime 1000", true}, EndsCase{"btime 5", true},
                                           EndsCase{"", false}, EndsCase{"nodes 1000", true},
                                           EndsCase{"nodes 1000 infinite", false}, EndsCase{"mate 3", false},
                                           EndsCase{"mate 3 movetime 500", true},
                                           EndsCase{"infinite", false}, EndsCase{"depth 3 infinite", false},
                                           EndsCase{"ponder wtime 1000 btime 1000", false},
                                           EndsCase{"ponder depth 2", false}));

// ---------------------------------------------------------------------------
// The poll

TEST_F(Think, PollStopsOnceTheBudgetIsSpent) {
    NodeCount = 100000;
    TimeBudget = 1000;
    StartTime = ClockMicros() - 1001 * 1000;
    EXPECT_TRUE(PollStop());
    EXPECT_TRUE(StopFlag.load());
}

// A spent budget is seen within about a thousand nodes, not only at the next report:
// with a nearly empty clock the report interval alone is longer than the budget.
TEST_F(Think, SpentBudgetStopsTheSearchBeforeTheFirstReport) {
    TimeBudget = 1;
    StartTime = ClockMicros() - 5 * 1000;
    PvLine line;
    line.words[0] = 0;
    AlphaBeta(-100000, 100000, 8, 0, true, line);
    EXPECT_TRUE(StopFlag.load());
    EXPECT_GT(NodeCount, 0);
    EXPECT_LE(NodeCount, 2048);
}

TEST_F(Think, PollReportsSpeedWhileTimeRemainsOrWithoutABudget) {
    NodeCount = 300000;
    StartTime = ClockMicros() - 2000 * 1000;
    for (std::int32_t budget : {-1, 0, 100000}) {
        TimeBudget = budget;
        EXPECT_FALSE(PollStop()) << budget;  // and prints its "info nodes" line
        EXPECT_FALSE(StopFlag.load());
        // 300000 nodes in a little over 2 s
        EXPECT_GT(LastNps, 140000);
        EXPECT_LE(LastNps, 150000);
    }
}

TEST_F(Think, PonderingIgnoresTheBudgetAndAMateUntilPonderhit) {
    NodeCount = 100000;
    TimeBudget = 10;
    StartTime = ClockMicros() - 50 * 1000;
    PonderSearch.store(true);
    MateWhilePondering = true;
    EXPECT_FALSE(PollStop());
    PonderSearch.store(false);
    EXPECT_TRUE(PollStop());
    StopFlag.store(false);
    TimeBudget = -1;  // a mate found while pondering stops even without a budget
    EXPECT_TRUE(PollStop());
    StopFlag.store(false);
    MateWhilePondering = false;
    EXPECT_FALSE(PollStop());
}

// ---------------------------------------------------------------------------
// The ponder allowance

TEST_F(Think, PonderAllowanceIsElevenTenthsTruncatedForEveryClock) {
    // With one move to go the budget is the soft limit, and pondering applies the tenth
    // more to both: every build must give exactly these integers, also where the
    // product is a whole number (1490 * 1.1 = 1639).
    for (std::int32_t wtime = 1300; wtime <= 400000; wtime += 7) {
        std::string rest = "movestogo 1 wtime " + std::to_string(wtime);
        ReadGoLimits(rest);
        ComputeTimeBudget(true);
        const std::int64_t remaining = wtime - 300;
        const std::int64_t share = remaining / 2;
        std::int64_t soft = std::max(share - 500, share / 2);
        if (soft <= 0) continue;  // too little time: the fallback budget applies
        soft = std::min(soft * 11 / 10, remaining);
        const std::int64_t budget = std::min(std::max(soft * 11 / 10, soft), remaining);
        ASSERT_EQ(SoftLimit, soft) << wtime;
        ASSERT_EQ(TimeBudget, budget) << wtime;
    }
    PonderSearch.store(false);
}

// ---------------------------------------------------------------------------
// Root search and the answer

TEST_F(Think, RootSearchAtDepthOneGivesAOneMoveLineAndAScorePerMove) {
    LoadAt(StartFen, 0);
    GenerateMoves(0);
    for (int i = 1; i <= PlyStack[0].moveCount; ++i) {
        RootOrder[i] = i;
        RootScores[i] = 0;
    }
    PvLine line{};
    const std::int32_t score = SearchRoot(1, 0, line);  // prints its reports
    EXPECT_EQ(line.words[0], 1);  // the quiescence search below leaves no line
    EXPECT_LT(std::abs(score), 200);
    int best = -Infinity, bestIndex = 0;
    for (int i = 1; i <= 20; ++i) {
        if (RootScores[i] > best) {
            best = RootScores[i];
            bestIndex = i;
        }
    }
    EXPECT_EQ(best, score);
    EXPECT_EQ(Move(line.words[1]), MoveStack.moves[RootOrder[bestIndex]]);
}

TEST_F(Think, StopDuringTheFirstRootMoveReturnsMinusInfinityAndKeepsTheScores) {
    LoadAt(StartFen, 0);
    GenerateMoves(0);
    for (int i = 1; i <= PlyStack[0].moveCount; ++i) {
        RootOrder[i] = i;
        RootScores[i] = 7;
    }
    StopFlag.store(true);
    PvLine line{};
    EXPECT_EQ(SearchRoot(4, 0, line), -Infinity);
    EXPECT_EQ(line.words[0], 0);
    EXPECT_EQ(RootScores[1], 7);  // the interrupted move keeps its old score
}

struct AnswerCase {
    const char* name;
    const char* fen;
    std::vector<Move> line;  // root move first
    int legalCount;
    bool ponderOption;
    const char* text;
};

class Answers : public Think, public ::testing::WithParamInterface<AnswerCase> {
protected:
    void TearDown() override {
        PonderOption.store(true);
        Think::TearDown();
    }
};

TEST_P(Answers, NameTheLinesMovesWithTheirLetters) {
    const AnswerCase& c = GetParam();
    ASSERT_TRUE(LoadFen(c.fen));
    GenerateMoves(0);
    // The root order starts with g1h3 where it is generated, the others follow.
    int first = 1;
    for (int i = 1; i <= PlyStack[0].moveCount; ++i) {
        RootOrder[i] = i;
        if (MoveStack.moves[FirstSlot(0) + i - 1] == EncodeMove(G1, H3)) first = i;
    }
    std::swap(RootOrder[1], RootOrder[first]);
    PvLine best{};
    best.words[0] = std::int32_t(c.line.size());
    for (std::size_t k = 0; k < c.line.size(); ++k) best.words[c.line.size() - k] = std::int32_t(c.line[k]);
    PonderOption.store(c.ponderOption);
    LineBuffer out;
    BuildBestmove(out, best, c.legalCount);
    EXPECT_EQ(std::string(out.View()), c.text) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Think, Answers,
    ::testing::Values(
        AnswerCase{"MoveAndReply", StartFen, {EncodeMove(E2, E4), EncodeMove(E7, E5), EncodeMove(G1, F3)}, 20, true,
                   "bestmove e2e4 ponder e7e5"},
        AnswerCase{"PonderOptionOff", StartFen, {EncodeMove(E2, E4), EncodeMove(E7, E5)}, 20, false, "bestmove e2e4"},
        AnswerCase{"OneMoveLine", StartFen, {EncodeMove(D2, D4)}, 20, true, "bestmove d2d4"},
        AnswerCase{"PromotionsKeepTheirLetters", "r6k/1P6/8/8/8/8/1p6/K7 w - - 0 1",
                   {EncodeMove(B7, A8, Rook, Knight), EncodeMove(B2, B1, 0, Queen)}, 5, true,
                   "bestmove b7a8n ponder b2b1q"},
        // An empty line after an early stop: the first move of the root order, alone.
        AnswerCase{"EmptyLineNamesTheFirstRootMove", StartFen, {}, 20, true, "bestmove g1h3"},
        AnswerCase{"NoLegalMove", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", {}, 0, true, "bestmove 0000"}),
    [](const ::testing::TestParamInfo<AnswerCase>& p) { return std::string(p.param.name); });
