// search/nodes: repetitions, the node searches on small positions, the stop, the poll and
// the root search.
#include "search/nodes.h"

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
#include "frontend/commands.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/attack.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/keys.h"
#include "position/movemake.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/root.h"
#include "search/sortmoves.h"
#include "search/think.h"
#include "search/timeman.h"
#include "search_fixture.h"

namespace {
class Nodes : public SearchFixture {};
}  // namespace

// ---------------------------------------------------------------------------
// Repetitions

TEST_F(Nodes, RepetitionNeedsTwoEarlierOccurrencesOnThePlies) {
    GameHistory.count = 0;
    for (int p = 1; p <= 5; ++p) PlyStack[p].key = 100 + std::uint64_t(p);
    PlyStack[5].halfMoves = 5;  // reversible plies all the way down
    PlyStack[5].key = PlyStack[3].key = PlyStack[1].key = 7;
    EXPECT_TRUE(IsRepetition(5));
    PlyStack[1].key = 99;
    EXPECT_FALSE(IsRepetition(5));  // once before only
    PlyStack[0].key = 7;
    EXPECT_FALSE(IsRepetition(5));  // the game position at ply 0 is not looked at
}

TEST_F(Nodes, RepetitionCountsTheGameHistoryToo) {
    for (int p = 1; p <= 4; ++p) PlyStack[p].key = 200 + std::uint64_t(p);
    PlyStack[4].key = PlyStack[2].key = 9;
    PlyStack[4].halfMoves = 7;  // back to the oldest key of the history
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

TEST_F(Nodes, RepeatedPositionScoresZeroInTheSearch) {
    // White is a queen down; the position two plies deep is the one at ply 1 and in
    // the history once more, so the node scores a draw without searching.
    LoadAt("7k/8/1q6/8/8/8/8/6NK w - - 3 1", 3);
    PlyStack[1].key = PlyStack[3].key;
    GameHistory.count = 1;
    GameHistory.keys[1] = PlyStack[3].key;
    PvLine line{};
    EXPECT_EQ(AlphaBeta(-Infinity, Infinity, 3, 3, true, line), 0);
    // Below a null move repetitions are not looked for.
    EXPECT_LT(AlphaBeta(-Infinity, Infinity, 3, 3, false, line), -500);
}

// The look-back ends where the clock says the last capture or pawn move was: an equal
// key beyond it is no repetition.
struct LookBackCase {
    const char* name;
    int ply;
    int clock;         // halfMoves of the node
    int historyCount;  // the history holds the game position at ply 0 as its newest key
    int repeats[2];    // where the node's key occurs before: a ply, or -k for keys[count - k]
    bool repetition;
};
class LookBack : public Nodes, public ::testing::WithParamInterface<LookBackCase> {};

TEST_P(LookBack, EndsAtTheLastIrreversibleMove) {
    const LookBackCase& c = GetParam();
    constexpr std::uint64_t Repeated = 77;
    for (int p = 0; p <= c.ply; ++p) PlyStack[p].key = 1000 + std::uint64_t(p);
    GameHistory.count = c.historyCount;
    for (int i = 1; i <= c.historyCount; ++i) GameHistory.keys[i] = 2000 + std::uint64_t(i);
    if (c.historyCount > 0) GameHistory.keys[c.historyCount] = PlyStack[0].key;
    for (const int at : c.repeats) {
        if (at > 0) PlyStack[at].key = Repeated;
        if (at <= 0) GameHistory.keys[c.historyCount + at] = Repeated;
    }
    PlyStack[c.ply].key = Repeated;
    PlyStack[c.ply].halfMoves = std::uint16_t(c.clock);
    EXPECT_EQ(IsRepetition(std::uint8_t(c.ply)), c.repetition);
}

INSTANTIATE_TEST_SUITE_P(Nodes, LookBack,
                         ::testing::Values(
                             // On the plies: occurrences 4 and 8 plies back.
                             LookBackCase{"PliesWithinTheClock", 9, 8, 0, {5, 1}, true},
                             LookBackCase{"PliesOneBeyondTheClock", 9, 7, 0, {5, 1}, false},
                             LookBackCase{"PliesAfterACapture", 9, 3, 0, {5, 1}, false},
                             // The game position at ply 0 is keys[count], ply plies back; keys[count - k] is
                             // ply + k plies back.
                             LookBackCase{"HistoryWithinTheClock", 8, 12, 6, {4, -4}, true},
                             LookBackCase{"HistoryOneBeyondTheClock", 8, 11, 6, {4, -4}, false},
                             LookBackCase{"HistoryOnlyWithinTheClock", 2, 10, 9, {-4, -8}, true},
                             LookBackCase{"HistoryOnlyBeyondTheClock", 2, 9, 9, {-4, -8}, false},
                             // A clock shorter than the plies keeps the search off the history altogether.
                             LookBackCase{"HistoryUnreachable", 6, 5, 9, {2, -1}, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------
// The fifty-move rule

// White has just played its hundredth reversible ply: whatever black (three queens up)
// does, the position is drawn, unless the hundredth ply mated.
struct ClockCase {
    const char* name;
    const char* fen;  // the node's position, black to move
    int depth;
    bool nullAllowed;
    std::int32_t score;  // exact, or below -500 / above 500 for "not drawn"
};
class ClockDraw : public Nodes, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockDraw, ScoresTheNode) {
    const ClockCase& c = GetParam();
    LoadAt(c.fen, 1);
    PvLine line{};
    const std::int32_t score = AlphaBeta(-Infinity, Infinity, std::uint8_t(c.depth), 1, c.nullAllowed, line);
    if (c.score == 500)
        EXPECT_GT(score, 500);
    else if (c.score == -500)
        EXPECT_LT(score, -500);
    else
        EXPECT_EQ(score, c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, ClockDraw,
    ::testing::Values(
        ClockCase{"NinetyNineIsNoDraw", "4k3/8/8/8/8/8/qqq5/4KN2 b - - 99 150", 3, true, 500},
        ClockCase{"HundredDraws", "4k3/8/8/8/8/8/qqq5/4KN2 b - - 100 150", 3, true, 0},
        ClockCase{"BeyondAHundredDraws", "4k3/8/8/8/8/8/qqq5/4KN2 b - - 250 150", 3, true, 0},
        ClockCase{"HundredDrawsAtTheHorizon", "4k3/8/8/8/8/8/qqq5/4KN2 b - - 100 150", 0, true, 0},
        ClockCase{"NotLookedAtBelowANullMove", "4k3/8/8/8/8/8/qqq5/4KN2 b - - 100 150", 3, false, 500},
        // In check but with a way out: still a draw.
        ClockCase{"CheckWithAnEscapeDraws", "R3k3/8/8/8/8/8/8/4K3 b - - 100 1", 2, true, 0},
        ClockCase{"CheckWithAnEscapeDrawsAtTheHorizon", "R3k3/8/8/8/8/8/8/4K3 b - - 100 1", 0, true, 0},
        // Mated by the hundredth ply: the mate stands.
        ClockCase{"MateStands", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 100 80", 2, true, 1 - MateScore},
        ClockCase{"MateStandsAtTheHorizon", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 100 80", 0, true, 1 - MateScore},
        ClockCase{"MateStandsLongAfter", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 180 80", 2, true, 1 - MateScore}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Nodes, RootSearchFindsTheMateOnTheHundredthPly) {
    // Ra8 mates as the clock reaches 100; every other move draws.
    LoadAt("6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 80", 0);
    GenerateMoves(0);
    for (int i = 1; i <= PlyStack[0].moveCount; ++i) ThisThread().rootOrder[i] = i;
    PvLine line{};
    EXPECT_EQ(SearchRoot(3, 0, line), MateScore - 1);
    ASSERT_GE(line.words[0], 1);
    EXPECT_EQ(Move(line.words[line.words[0]]), EncodeMove(A1, A8));
}

// ---------------------------------------------------------------------------
// Node scores

TEST_F(Nodes, CheckmatedAndStalematedNodes) {
    PvLine line{};
    LoadAt("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 3);  // mated
    EXPECT_EQ(AlphaBeta(-Infinity, Infinity, 2, 3, true, line), 3 - 99999);
    EXPECT_EQ(line.words[0], 0);
    LoadAt("7k/8/5KQ1/8/8/8/8/8 b - - 0 1", 3);  // stalemated
    EXPECT_EQ(AlphaBeta(-Infinity, Infinity, 2, 3, true, line), 0);
}

TEST_F(Nodes, QuiescenceScoresMateInCheckButNotStalemate) {
    LoadAt("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 7);
    EXPECT_EQ(Quiesce(-Infinity, Infinity, 7), 7 - 99999);
    // Not in check and nothing to capture: the stand pat is the answer.
    LoadAt("7k/8/5KQ1/8/8/8/8/8 b - - 0 1", 7);
    EXPECT_EQ(Quiesce(-Infinity, Infinity, 7), Evaluate(7, -Infinity, Infinity));
}

TEST_F(Nodes, NodeWhoseEveryMoveIsHistoryPrunedFailsLow) {
    // Two bare kings, quiet moves only, each history ratio tiny: at depth 4 in a null
    // window all of them are pruned. The node must not report a mate.
    LoadAt("8/8/8/8/8/2k5/8/K7 w - - 0 1", 1);
    GenerateMoves(1);
    for (int k = FirstSlot(1); k < FirstSlot(1) + PlyStack[1].moveCount; ++k)
        for (int i = 0; i < 15; ++i) AddHistoryTry(MoveStack().moves[k]);  // 1 / 16
    PvLine line{};
    EXPECT_EQ(AlphaBeta(-50, -49, 4, 1, false, line), -50);
}

TEST_F(Nodes, TableCutsOffAtNullWindowNodesOnly) {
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

TEST_F(Nodes, SearchStopsReturningBetaWhenThePollFires) {
    // The poll runs at the 100000th node; with the budget spent it sets StopFlag.
    LoadAt(StartFen, 1);
    TimeBudget = 1;
    StartTime = ClockMicros() - 5000000;
    ThisThread().nodes = 99999;
    PvLine line{};
    EXPECT_EQ(AlphaBeta(-7, 9, 5, 1, true, line), 9);
    EXPECT_TRUE(StopFlag.load());
    EXPECT_EQ(ThisThread().nodes, 100000);
}

// ---------------------------------------------------------------------------
// An interrupted search leaves the table as it found it after the stop

namespace {

int UsedTableSlots() {
    int used = 0;
    for (int slot = 0; slot < MainEntryCount; ++slot) used += ReadEntry(TranspositionTable[slot]).key != 0;
    return used;
}

}  // namespace

TEST_F(Nodes, SearchUnderARaisedStopFlagWritesNoEntry) {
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
        EXPECT_GT(ThisThread().nodes, 0);
    }
}

// Once the stop is raised, a node goes down one line at most before it returns, at full
// windows too, where the internal deepening searches: the nodes it visits grow with its
// depth, not with a power of it, so that a stop that meets the principal variation of a
// deep iteration (endings reach depth 30 and more) is still answered at once.
TEST_F(Nodes, SearchUnderARaisedStopFlagVisitsAboutOneLine) {
    struct Case {
        const char* fen;
        std::uint8_t depth;
        bool fullWindow;
    };
    for (const Case c :
         {Case{StartFen, 12, true}, Case{StartFen, 20, true}, Case{StartFen, 20, false},
          Case{"7k/8/8/8/8/8/8/K7 w - - 0 1", 12, true}, Case{"7k/8/8/8/8/8/8/K7 w - - 0 1", 20, true},
          Case{"7k/8/8/8/8/8/8/K7 w - - 0 1", 20, false}, Case{"8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", 20, true}}) {
        ClearTables();
        LoadAt(c.fen, 1);
        StopFlag.store(true);
        ThisThread().nodes = 0;
        PvLine line{};
        if (c.fullWindow)
            AlphaBeta(-Infinity, Infinity, c.depth, 1, true, line);
        else
            AlphaBeta(-1, 0, c.depth, 1, true, line);
        EXPECT_LE(ThisThread().nodes, 50 * c.depth)
            << c.fen << " depth " << int(c.depth) << (c.fullWindow ? " full window" : " null window");
    }
}

TEST_F(Nodes, SearchStoppedAtAFixedNodeCountStoresNothingForTheNodesItLeft) {
    // The time limit is spent, so the first look at the clock, at the 1024th node,
    // raises the stop: the node the search began at, still open then, stores nothing.
    const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1";
    LoadAt(fen, 1);
    TimeBudget = 1;
    StartTime = ClockMicros() - 5000000;
    PvLine line{};
    AlphaBeta(-Infinity, Infinity, 7, 1, true, line);
    ASSERT_TRUE(StopFlag.load());
    EXPECT_LT(ThisThread().nodes, 1024 + 200);  // the nodes of the first line after the stop
    const TableEntry& start = TranspositionTable[MainSlot(PlyStack[1].key)];
    EXPECT_NE(ReadEntry(start).key, PlyStack[1].key);
    const int storedBeforeTheStop = UsedTableSlots();
    EXPECT_GT(storedBeforeTheStop, 0);

    // The same search, allowed to finish, stores the node at its depth.
    ClearTables();
    StopFlag.store(false);
    TimeBudget = -1;
    LoadAt(fen, 1);
    AlphaBeta(-Infinity, Infinity, 5, 1, true, line);
    EXPECT_EQ(ReadEntry(start).key, PlyStack[1].key);
    EXPECT_EQ(ReadEntry(start).depth, 5);
}

// ---------------------------------------------------------------------------
// The root of a loaded position

TEST_F(Nodes, RootSearchOfALoadedPositionDoesNotDependOnTheGameBefore) {
    // The earlier game ends on a rook capture; the loaded position offers a rook
    // capture too, which a recapture test reading the old move would extend.
    const char* fen = "4k3/8/8/8/3r4/8/8/3RK3 w - - 0 1";
    auto searchLoaded = [&](const char* before) {
        if (before != nullptr) {
            ReadPositionWords(before);
        }
        ClearTables();
        ClearOrdering();
        EXPECT_TRUE(LoadFen(fen));
        EXPECT_EQ(PlyStack[0].lastMove, NoMove);
        GenerateMoves(0);
        for (int i = 1; i <= PlyStack[0].moveCount; ++i) {
            ThisThread().rootOrder[i] = i;
            ThisThread().rootScores[i] = 0;
        }
        ThisThread().nodes = 0;
        PvLine line{};
        const std::int32_t score = SearchRoot(4, 0, line);
        return std::make_pair(ThisThread().nodes, score);
    };
    const auto fresh = searchLoaded(nullptr);
    const auto afterACapture = searchLoaded("fen 4k3/8/8/8/8/8/r7/R3K3 w - - 0 1 moves a1a2");
    EXPECT_EQ(afterACapture, fresh);
}

// ---------------------------------------------------------------------------
// The poll

TEST_F(Nodes, PollStopsOnceTheBudgetIsSpent) {
    ThisThread().nodes = 100000;
    TimeBudget = 1000;
    StartTime = ClockMicros() - 1001 * 1000;
    EXPECT_TRUE(PollStop());
    EXPECT_TRUE(StopFlag.load());
}

// A spent budget is seen within about a thousand nodes, not only at the next report:
// with a nearly empty clock the report interval alone is longer than the budget.
TEST_F(Nodes, SpentBudgetStopsTheSearchBeforeTheFirstReport) {
    TimeBudget = 1;
    StartTime = ClockMicros() - 5 * 1000;
    PvLine line;
    line.words[0] = 0;
    AlphaBeta(-100000, 100000, 8, 0, true, line);
    EXPECT_TRUE(StopFlag.load());
    EXPECT_GT(ThisThread().nodes, 0);
    EXPECT_LE(ThisThread().nodes, 2048);
}

TEST_F(Nodes, PollReportsSpeedWhileTimeRemainsOrWithoutABudget) {
    ThisThread().nodes = 300000;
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

TEST_F(Nodes, PonderingIgnoresTheBudgetAndAMateUntilPonderhit) {
    ThisThread().nodes = 100000;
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
// Root search and the answer

TEST_F(Nodes, RootSearchAtDepthOneGivesAOneMoveLineAndAScorePerMove) {
    LoadAt(StartFen, 0);
    GenerateMoves(0);
    for (int i = 1; i <= PlyStack[0].moveCount; ++i) {
        ThisThread().rootOrder[i] = i;
        ThisThread().rootScores[i] = 0;
    }
    PvLine line{};
    const std::int32_t score = SearchRoot(1, 0, line);  // prints its reports
    EXPECT_EQ(line.words[0], 1);                        // the quiescence search below leaves no line
    EXPECT_LT(std::abs(score), 200);
    int best = -Infinity, bestIndex = 0;
    for (int i = 1; i <= 20; ++i) {
        if (ThisThread().rootScores[i] > best) {
            best = ThisThread().rootScores[i];
            bestIndex = i;
        }
    }
    EXPECT_EQ(best, score);
    EXPECT_EQ(Move(line.words[1]), MoveStack().moves[ThisThread().rootOrder[bestIndex]]);
}

TEST_F(Nodes, StopDuringTheFirstRootMoveReturnsMinusInfinityAndKeepsTheScores) {
    LoadAt(StartFen, 0);
    GenerateMoves(0);
    for (int i = 1; i <= PlyStack[0].moveCount; ++i) {
        ThisThread().rootOrder[i] = i;
        ThisThread().rootScores[i] = 7;
    }
    StopFlag.store(true);
    PvLine line{};
    EXPECT_EQ(SearchRoot(4, 0, line), -Infinity);
    EXPECT_EQ(line.words[0], 0);
    EXPECT_EQ(ThisThread().rootScores[1], 7);  // the interrupted move keeps its old score
}
