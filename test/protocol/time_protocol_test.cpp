// Time and the info lines as clients use them: a movetime searched to its end less
// Move Overhead, the overhead kept off a clock, the option's refusals, and the seldepth
// and hashfull fields of the info lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Generous bounds: the machine may be loaded and the engine may run under an emulator
// or a sanitizer. The lower bounds are the engine's own: it must not answer early.
constexpr auto Answer = 10s;
constexpr auto Late = 3s;  // an answer later than its budget by more than this is a fault

// A middlegame without a quick mate: every search here runs until its time is spent.
constexpr const char* Middlegame = "position startpos moves d2d4 g8f6 c2c4 e7e6 b1c3 f8b4";

void Quit(EngineProcess& engine) {
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0) << engine.Transcript();
}

void WaitReady(EngineProcess& engine) {
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
}

// Sends go with the words, waits for bestmove and gives the time it took.
milliseconds TimedGo(EngineProcess& engine, const std::string& words) {
    const auto start = Clock::now();
    engine.Send("go " + words);
    EXPECT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << words << "\n" << engine.Transcript();
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// The budget of a movetime: the movetime less Move Overhead, never less than half of it.
int MovetimeBudget(int movetime, int overhead) { return std::max(movetime - overhead, movetime / 2); }

}  // namespace

// ---------------------------------------------------------------------------
// movetime and Move Overhead

struct MovetimeCase {
    int movetime;
    int overhead;  // -1: the option left at its default, 30
};
class MovetimeUse : public ::testing::TestWithParam<MovetimeCase> {};

TEST_P(MovetimeUse, SearchesItsBudgetToTheEndAndAnswersThen) {
    const MovetimeCase& c = GetParam();
    EngineProcess engine;
    if (c.overhead >= 0) engine.Send("setoption name Move Overhead value " + std::to_string(c.overhead));
    engine.Send(Middlegame);
    WaitReady(engine);
    const milliseconds took = TimedGo(engine, "movetime " + std::to_string(c.movetime));
    const int budget = MovetimeBudget(c.movetime, c.overhead >= 0 ? c.overhead : 30);
    EXPECT_GE(took.count(), budget * 9 / 10) << engine.Transcript();
    EXPECT_LT(took, milliseconds(budget) + Late) << engine.Transcript();
    Quit(engine);
    EXPECT_EQ(engine.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Time, MovetimeUse,
                         ::testing::Values(MovetimeCase{50, -1}, MovetimeCase{200, -1}, MovetimeCase{1000, -1},
                                           MovetimeCase{3000, -1}, MovetimeCase{1000, 0}, MovetimeCase{1000, 300},
                                           MovetimeCase{1000, 5000}),
                         [](const ::testing::TestParamInfo<MovetimeCase>& p) {
                             return "Movetime" + std::to_string(p.param.movetime) +
                                    (p.param.overhead < 0 ? std::string("AtTheDefault")
                                                          : "Overhead" + std::to_string(p.param.overhead));
                         });

TEST(Time, MovetimeWithASingleLegalMoveStillAnswersAtOnce) {
    // Nothing to choose: the search ends after its early iterations, long before 5 s.
    EngineProcess engine;
    engine.Send("position fen 6rk/8/8/8/8/8/8/7K w - - 0 1");
    WaitReady(engine);
    const milliseconds took = TimedGo(engine, "movetime 5000");
    EXPECT_EQ(engine.LastMatch().substr(0, 13), "bestmove h1h2") << engine.Transcript();
    EXPECT_LT(took, 4s) << engine.Transcript();
    Quit(engine);
}

// A clock whose move has all the time it wants (one move to the control): at the
// default and with an overhead up to the 300 ms the clock always keeps, the soft limit
// is 2100 ms of 5.5 s and no iteration from depth 6 ends before half of it; with 5000
// the move has 500 ms, soft limit and budget 125 ms, and must answer within them.
struct ClockCase {
    int overhead;  // -1: the default
    bool keepsTheClock;
};
class ClockOverhead : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockOverhead, IsKeptBackOnlyWhereItIsMoreThanTheClocksMargin) {
    const ClockCase& c = GetParam();
    EngineProcess engine;
    if (c.overhead >= 0) engine.Send("setoption name Move Overhead value " + std::to_string(c.overhead));
    engine.Send(Middlegame);
    WaitReady(engine);
    const milliseconds took = TimedGo(engine, "wtime 5500 btime 5500 movestogo 1");
    if (c.keepsTheClock) {
        EXPECT_GE(took, 1000ms) << engine.Transcript();
        EXPECT_LT(took, 2100ms + Late) << engine.Transcript();
    } else {
        // 5.5 s less the 5 s overhead leave 500 ms: a late answer would lose on time.
        EXPECT_LT(took, 1000ms) << engine.Transcript();
    }
    Quit(engine);
}

INSTANTIATE_TEST_SUITE_P(Time, ClockOverhead,
                         ::testing::Values(ClockCase{-1, true}, ClockCase{0, true}, ClockCase{300, true},
                                           ClockCase{5000, false}),
                         [](const ::testing::TestParamInfo<ClockCase>& p) {
                             return p.param.overhead < 0 ? std::string("AtTheDefault")
                                                         : "Overhead" + std::to_string(p.param.overhead);
                         });

// At the default the clock budgets are those of the formulas: the soft limit and the
// hard budget of each clock bound when the answer comes (no iteration from depth 6
// starts after half the soft limit, none runs past the budget).
struct ClockBudgetCase {
    const char* go;
    int soft, budget;
};
class DefaultClockBudget : public ::testing::TestWithParam<ClockBudgetCase> {};

TEST_P(DefaultClockBudget, BoundsTheAnswer) {
    const ClockBudgetCase& c = GetParam();
    EngineProcess engine;
    engine.Send(Middlegame);
    WaitReady(engine);
    const milliseconds took = TimedGo(engine, c.go);
    EXPECT_GE(took.count(), c.soft / 2) << c.go << "\n" << engine.Transcript();
    EXPECT_LT(took, milliseconds(c.budget) + Late) << c.go << "\n" << engine.Transcript();
    Quit(engine);
}

INSTANTIATE_TEST_SUITE_P(Time, DefaultClockBudget,
                         ::testing::Values(ClockBudgetCase{"wtime 60000 btime 60000", 1490, 19400},
                                           ClockBudgetCase{"wtime 10000 btime 10000 winc 100 binc 100", 210,
                                                           3700},
                                           ClockBudgetCase{"wtime 3000 btime 3000", 45, 400},
                                           ClockBudgetCase{"wtime 10000 btime 10000 movestogo 1", 4350, 4350}));

// A refused value leaves the option as it was: Move Overhead 0 set first, a movetime
// of 1000 ms is then searched whole; a value taken as 5000 or as anything but 0 would
// answer earlier.
struct RefusalCase {
    const char* name;
    const char* value;
};
class MoveOverheadRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MoveOverheadRefusal, SaysWhyAndKeepsTheValue) {
    const RefusalCase& c = GetParam();
    EngineProcess engine;
    engine.Send("setoption name Move Overhead value 0");
    engine.Send(std::string("setoption name Move Overhead value ") + c.value);
    engine.Send(Middlegame);
    WaitReady(engine);
    const milliseconds took = TimedGo(engine, "movetime 1000");
    EXPECT_GE(took, 900ms) << engine.Transcript();
    Quit(engine);
    // read once the engine has ended: standard error comes on a pipe of its own (and
    // ends its lines with CR LF on Windows)
    std::string diagnostic = engine.StandardError();
    diagnostic.erase(std::remove(diagnostic.begin(), diagnostic.end(), '\r'), diagnostic.end());
    EXPECT_EQ(diagnostic, std::string("kovrant: setoption: Move Overhead value '") + c.value +
                              "' is refused; it takes 0 to 5000\n");
}

INSTANTIATE_TEST_SUITE_P(Time, MoveOverheadRefusal,
                         ::testing::Values(RefusalCase{"Negative", "-1"}, RefusalCase{"AboveTheRange", "5001"},
                                           RefusalCase{"NotANumber", "abc"}, RefusalCase{"Fraction", "1.5"}),
                         [](const ::testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

TEST(Time, MoveOverheadIsAnnouncedAsASpinAndTakesItsRangeInAnyCase) {
    EngineProcess engine;
    engine.Send("uci");
    ASSERT_TRUE(engine.WaitForLine("uciok", Answer)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "option name Move Overhead type spin default 30 min 0 max 5000"),
              lines.end())
        << engine.Transcript();
    engine.Send("setoption name move overhead value 5000");
    engine.Send("setoption name Move Overhead value 0");
    WaitReady(engine);
    Quit(engine);
    EXPECT_EQ(engine.StandardError(), "");
}

// ---------------------------------------------------------------------------
// seldepth and hashfull

namespace {

const std::regex DepthLine(
    R"(info depth ([1-9][0-9]*) seldepth ([1-9][0-9]*)( multipv [1-9][0-9]*)? nodes [1-9][0-9]* time [0-9]+ nps [0-9]+ hashfull ([0-9]+) score (cp -?[0-9]+|mate -?[1-9][0-9]*) pv [a-h][1-8][a-h][1-8].*)");
const std::regex NodesLine(R"(info nodes [1-9][0-9]* time [0-9]+ nps [0-9]+ hashfull ([0-9]+))");

struct InfoCounts {
    int depthLines = 0, nodesLines = 0, multiPvLines = 0;
    int firstHashfull = -1, lastHashfull = -1;
};

// Checks every info line with a node count: seldepth at least the depth, hashfull a
// permill that never falls during the search.
InfoCounts CheckInfoLines(const std::vector<std::string>& lines) {
    InfoCounts counts;
    std::smatch m;
    for (const std::string& line : lines) {
        int hashfull;
        if (std::regex_match(line, m, DepthLine)) {
            ++counts.depthLines;
            if (m[3].matched) ++counts.multiPvLines;
            EXPECT_GE(std::stoi(m[2]), std::stoi(m[1])) << line;
            hashfull = std::stoi(m[4]);
        } else if (std::regex_match(line, m, NodesLine)) {
            ++counts.nodesLines;
            hashfull = std::stoi(m[1]);
        } else {
            EXPECT_TRUE(line.rfind("info depth ", 0) != 0 || line.find(" currmove ") != std::string::npos)
                << line;
            EXPECT_NE(line.rfind("info nodes ", 0), 0u) << line;
            continue;
        }
        EXPECT_GE(hashfull, 0) << line;
        EXPECT_LE(hashfull, 1000) << line;
        EXPECT_GE(hashfull, counts.lastHashfull) << line;
        if (counts.firstHashfull < 0) counts.firstHashfull = hashfull;
        counts.lastHashfull = hashfull;
    }
    return counts;
}

}  // namespace

struct InfoCase {
    const char* name;
    int threads, multiPv;
};
class InfoFields : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoFields, SeldepthReachesTheDepthAndHashfullRisesOnAFreshTable) {
    const InfoCase& c = GetParam();
    EngineProcess engine;
    engine.Send("setoption name Threads value " + std::to_string(c.threads));
    engine.Send("setoption name MultiPV value " + std::to_string(c.multiPv));
    engine.Send("ucinewgame");
    engine.Send(Middlegame);
    WaitReady(engine);
    TimedGo(engine, "movetime 1500");
    const InfoCounts counts = CheckInfoLines(engine.Lines());
    EXPECT_GT(counts.depthLines, 0) << engine.Transcript();
    EXPECT_GT(counts.nodesLines, 0) << engine.Transcript();
    if (c.multiPv > 1) {
        EXPECT_EQ(counts.multiPvLines, counts.depthLines) << engine.Transcript();
    }
    // A fresh table fills as the search goes: from nearly empty to clearly more.
    EXPECT_LE(counts.firstHashfull, 10) << engine.Transcript();
    EXPECT_GT(counts.lastHashfull, counts.firstHashfull) << engine.Transcript();
    Quit(engine);
    EXPECT_EQ(engine.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Time, InfoFields,
                         ::testing::Values(InfoCase{"OneLine", 1, 1}, InfoCase{"ThreeLines", 1, 3},
                                           InfoCase{"FourThreads", 4, 1},
                                           InfoCase{"FourThreadsThreeLines", 4, 3}),
                         [](const ::testing::TestParamInfo<InfoCase>& p) { return p.param.name; });

TEST(Time, HashfullCountsOnlyTheEntriesOfTheCurrentSearch) {
    // The second search of the same position starts with the first one's entries in the
    // table, but none of its own yet.
    EngineProcess engine;
    engine.Send(Middlegame);
    engine.Send("go depth 9");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    const InfoCounts first = CheckInfoLines(engine.Lines());
    ASSERT_GT(first.lastHashfull, 20) << engine.Transcript();
    const std::size_t before = engine.Lines().size();
    engine.Send("go depth 1");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    const std::vector<std::string> all = engine.Lines();
    const InfoCounts second = CheckInfoLines(std::vector<std::string>(all.begin() + long(before), all.end()));
    EXPECT_GT(second.depthLines, 0);
    EXPECT_LT(second.lastHashfull, first.lastHashfull) << engine.Transcript();
    Quit(engine);
}
