// The controls GUIs and match runners send beyond clocks and depths: go nodes, go mate,
// searchmoves, the MultiPV option, and commands given as program arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine_process.h"

namespace {

constexpr auto Answer = 10s;    // a bestmove that is due now
constexpr auto Quiet = 1500ms;  // silence that shows no bestmove is coming on its own

// Nodes a search may run past its node limit: the limit is looked at with the clock,
// every 1024 nodes, and the node of that look finishes its first line.
constexpr long long NodeSlack = 1024 + 256;

const std::regex LineReport(
    R"(info depth ([1-9][0-9]*) seldepth [1-9][0-9]*( multipv ([1-9][0-9]*))? nodes ([1-9][0-9]*) time ([0-9]+) nps ([0-9]+) hashfull [0-9]+ score (cp (-?[0-9]+)|mate (-?[1-9][0-9]*)) pv (([a-h][1-8][a-h][1-8][qrbn]?)( [a-h][1-8][a-h][1-8][qrbn]?)*))");

struct Report {
    int depth;
    int multiPv;  // 0 when the line names none
    long long nodes;
    long long time;
    long long nps;
    int cp;    // when not a mate
    int mate;  // moves, 0 when not a mate
    std::string move;
    std::string pv;  // the whole line, its moves separated by spaces
};

std::vector<Report> Reports(const std::vector<std::string>& lines) {
    std::vector<Report> out;
    std::smatch m;
    for (const std::string& line : lines) {
        if (!std::regex_match(line, m, LineReport)) continue;
        Report r{};
        r.depth = std::stoi(m[1]);
        r.multiPv = m[3].matched ? std::stoi(m[3]) : 0;
        r.nodes = std::stoll(m[4]);
        r.time = std::stoll(m[5]);
        r.nps = std::stoll(m[6]);
        r.cp = m[8].matched ? std::stoi(m[8]) : 0;
        r.mate = m[9].matched ? std::stoi(m[9]) : 0;
        r.pv = m[10];
        r.move = m[11];
        out.push_back(r);
    }
    return out;
}

std::string BestmoveOf(const std::string& line) {
    const std::size_t space = line.find(' ', 9);
    return line.substr(9, space == std::string::npos ? std::string::npos : space - 9);
}

// Sends the lines, waits for the bestmove and returns the move with every line before it.
std::string Search(EngineProcess& engine, const std::vector<std::string>& commands,
                   std::vector<std::string>& lines) {
    for (const std::string& c : commands) engine.Send(c);
    EXPECT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    lines = engine.Lines();
    return BestmoveOf(engine.LastMatch());
}

const std::set<std::string> StartMoves = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                          "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                          "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};

constexpr const char* MateInTwo = "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1";
constexpr const char* MateInThree = "1k6/8/8/2K5/8/8/8/7R w - - 0 1";

// Every line with a node count: the best-line reports and the speed reports.
const std::regex NodeCount(
    R"(info (depth [1-9][0-9]* seldepth [1-9][0-9]* (multipv [1-9][0-9]* )?)?nodes ([0-9]+) time ([0-9]+) nps ([0-9]+)( .*)?)");
struct Count {
    bool speedReport;  // an "info nodes" line
    long long nodes, time, nps;
    std::string line;
};
std::vector<Count> Counts(const std::vector<std::string>& lines) {
    std::vector<Count> out;
    std::smatch m;
    for (const std::string& line : lines)
        if (std::regex_match(line, m, NodeCount))
            out.push_back(Count{!m[1].matched, std::stoll(m[3]), std::stoll(m[4]), std::stoll(m[5]), line});
    return out;
}

std::size_t CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::size_t(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The answer from the start position is legal, its ponder move too: the engine's own
// POSITION refuses an illegal move with a diagnostic and ends with status 1.
void ExpectLegalFromTheStart(EngineProcess& engine, const std::string& bestmoveLine) {
    const std::string move = BestmoveOf(bestmoveLine);
    EXPECT_EQ(StartMoves.count(move), 1u) << bestmoveLine << "\n" << engine.Transcript();
    const std::size_t ponder = bestmoveLine.find(" ponder ");
    if (ponder == std::string::npos) return;
    engine.Send("position startpos moves " + move + " " + bestmoveLine.substr(ponder + 8));
    engine.Send("isready");
    EXPECT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    EXPECT_EQ(engine.StandardError(), "") << bestmoveLine;
}

}  // namespace

// ---------------------------------------------------------------------------
// go nodes

TEST(Controls, GoNodesAnswersOnceTheCountIsReached) {
    if (EngineThreads() > 1) GTEST_SKIP() << "helpers search on between the search thread's looks at the count";
    for (const long long limit : {3000LL, 20000LL, 150000LL}) {
        EngineProcess engine;
        std::vector<std::string> lines;
        const std::string move =
            Search(engine, {"position startpos", "go nodes " + std::to_string(limit)}, lines);
        EXPECT_EQ(StartMoves.count(move), 1u) << move << "\n" << engine.Transcript();
        const std::vector<Report> reports = Reports(lines);
        ASSERT_FALSE(reports.empty()) << engine.Transcript();
        EXPECT_LE(reports.back().nodes, limit + NodeSlack) << engine.Transcript();
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(Answer), 0);
    }
}

// ---------------------------------------------------------------------------
// go mate

struct MateCase {
    const char* name;
    const char* fen;
    const char* go;
    int moves;  // the mate the last line reports
    std::set<std::string> firstMoves;
};

class MateSearch : public ::testing::TestWithParam<MateCase> {};

TEST_P(MateSearch, AnswersAsSoonAsTheMateIsProven) {
    const MateCase& c = GetParam();
    EngineProcess engine;
    std::vector<std::string> lines;
    const std::string move = Search(engine, {std::string("position fen ") + c.fen, c.go}, lines);
    EXPECT_EQ(c.firstMoves.count(move), 1u) << move << "\n" << engine.Transcript();
    const std::vector<Report> reports = Reports(lines);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().mate, c.moves) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, MateSearch,
    ::testing::Values(MateCase{"MateInTwo", MateInTwo, "go mate 2", 2, {"d5f6"}},
                      MateCase{"MateInTwoAskedForThree", MateInTwo, "go mate 3", 2, {"d5f6"}},
                      MateCase{"MateInThree", MateInThree, "go mate 3", 3, {"c5c6", "c5b5", "h1h7", "c5b6"}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// searchmoves

struct SearchMovesCase {
    const char* name;
    const char* go;
    std::set<std::string> allowed;  // empty: every legal move
    int diagnostics;                // lines on standard error
};

class SearchMoves : public ::testing::TestWithParam<SearchMovesCase> {};

TEST_P(SearchMoves, RestrictTheRootToTheNamedLegalMoves) {
    const SearchMovesCase& c = GetParam();
    EngineProcess engine;
    std::vector<std::string> lines;
    const std::string move = Search(engine, {"position startpos", c.go}, lines);
    const std::set<std::string>& allowed = c.allowed.empty() ? StartMoves : c.allowed;
    EXPECT_EQ(allowed.count(move), 1u) << move << "\n" << engine.Transcript();
    for (const Report& r : Reports(lines)) EXPECT_EQ(allowed.count(r.move), 1u) << r.move;
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
    const std::string err = engine.StandardError();
    EXPECT_EQ(int(std::count(err.begin(), err.end(), '\n')), c.diagnostics) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SearchMoves,
    ::testing::Values(
        SearchMovesCase{"One", "go depth 5 searchmoves a2a3", {"a2a3"}, 0},
        SearchMovesCase{"Two", "go depth 5 searchmoves a2a3 h2h4", {"a2a3", "h2h4"}, 0},
        SearchMovesCase{"BeforeAnotherKeyword", "go searchmoves g1h3 b1a3 depth 5", {"g1h3", "b1a3"}, 0},
        SearchMovesCase{"LegalAndIllegal", "go depth 5 searchmoves a2a3 e2e5 zz h2h4 e1e2", {"a2a3", "h2h4"}, 3},
        SearchMovesCase{"NoneLegal", "go depth 5 searchmoves e2e5 a7a6", {}, 2},
        SearchMovesCase{"Empty", "go depth 5 searchmoves", {}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// MultiPV

TEST(Controls, MultiPvThreeGivesThreeDistinctLinesPerDepthBestFirst) {
    EngineProcess engine;
    std::vector<std::string> lines;
    const std::string move =
        Search(engine, {"setoption name MultiPV value 3", "position startpos", "go depth 6"}, lines);
    std::map<int, std::vector<Report>> byDepth;
    for (const Report& r : Reports(lines)) byDepth[r.depth].push_back(r);
    ASSERT_EQ(byDepth.size(), 6u) << engine.Transcript();
    std::string shownFirst;  // the move of the line 1 last reported
    for (auto& [depth, reports] : byDepth) {
        // A depth ends with its three lines; before them it reports line 1 alone, each
        // time its first pass finds a new best move.
        ASSERT_GE(reports.size(), 3u) << "depth " << depth << "\n" << engine.Transcript();
        const std::size_t block = reports.size() - 3;
        for (std::size_t k = 0; k < block; ++k) {
            EXPECT_EQ(reports[k].multiPv, 1) << "depth " << depth;
            EXPECT_NE(reports[k].move, shownFirst) << "depth " << depth << "\n" << engine.Transcript();
            shownFirst = reports[k].move;
        }
        std::set<std::string> moves;
        for (int k = 0; k < 3; ++k) {
            const Report& r = reports[block + std::size_t(k)];
            EXPECT_EQ(r.multiPv, k + 1);
            if (k > 0) {
                EXPECT_LE(r.cp, reports[block + std::size_t(k) - 1].cp) << "depth " << depth;
            }
            moves.insert(r.move);
        }
        EXPECT_EQ(moves.size(), 3u) << "depth " << depth;
        shownFirst = reports[block].move;
        reports.erase(reports.begin(), reports.begin() + std::ptrdiff_t(block));
    }
    const std::vector<Report>& last = byDepth.rbegin()->second;
    EXPECT_EQ(move, last[0].move);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);

    // Each line's score is what a search of that move alone finds, up to what the
    // table carried over from the passes before it changes.
    for (const Report& r : last) {
        EngineProcess single;
        std::vector<std::string> alone;
        Search(single, {"position startpos", "go depth 6 searchmoves " + r.move}, alone);
        const std::vector<Report> reports = Reports(alone);
        ASSERT_FALSE(reports.empty());
        EXPECT_NEAR(reports.back().cp, r.cp, 40) << r.move;
        single.Send("quit");
        EXPECT_EQ(single.WaitForExit(Answer), 0);
    }
}

TEST(Controls, MultiPvBeyondTheLegalMovesGivesOneLineAMove) {
    // Two legal moves: the king's.
    EngineProcess engine;
    std::vector<std::string> lines;
    Search(engine, {"setoption name MultiPV value 5", "position fen 7k/8/8/8/8/8/r7/K7 w - - 0 1", "go depth 4"},
           lines);
    std::map<int, std::set<std::string>> byDepth;
    for (const Report& r : Reports(lines)) {
        EXPECT_GE(r.multiPv, 1);
        EXPECT_LE(r.multiPv, 2);
        byDepth[r.depth].insert(r.move);
    }
    ASSERT_EQ(byDepth.size(), 4u) << engine.Transcript();
    for (const auto& [depth, moves] : byDepth) EXPECT_EQ(moves, (std::set<std::string>{"a1b1", "a1a2"})) << depth;
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
}

// Fewer moves to search than lines asked for: each searched move still gets its line,
// also when a limited strength's own four lines meet a single legal move.
struct FewMovesCase {
    const char* name;
    std::vector<std::string> commands;
    std::string move;  // the only move searched
};

class FewMoves : public ::testing::TestWithParam<FewMovesCase> {};

TEST_P(FewMoves, StillReportTheirLine) {
    const FewMovesCase& c = GetParam();
    EngineProcess engine;
    std::vector<std::string> lines;
    EXPECT_EQ(Search(engine, c.commands, lines), c.move) << engine.Transcript();
    const std::vector<Report> reports = Reports(lines);
    ASSERT_FALSE(reports.empty()) << engine.Transcript();
    std::set<int> depths;
    for (const Report& r : reports) {
        EXPECT_EQ(r.move, c.move) << engine.Transcript();
        EXPECT_LE(r.multiPv, 1) << engine.Transcript();
        depths.insert(r.depth);
    }
    // One line for every iteration the search completed, from the first on.
    EXPECT_EQ(int(depths.size()), *depths.rbegin()) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
}

constexpr const char* OneLegalMove = "position fen k7/8/8/8/8/8/1r6/K7 w - - 0 1";  // Kxb2

INSTANTIATE_TEST_SUITE_P(
    Controls, FewMoves,
    ::testing::Values(
        FewMovesCase{"SearchmovesNamesOne",
                     {"setoption name MultiPV value 3", "position startpos", "go depth 4 searchmoves e2e4"},
                     "e2e4"},
        FewMovesCase{"OneLegalMove", {"setoption name MultiPV value 3", OneLegalMove, "go depth 4"}, "a1b2"},
        FewMovesCase{"StrengthLinesAndOneLegalMove",
                     {"setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1350",
                      OneLegalMove, "go depth 4"},
                     "a1b2"},
        FewMovesCase{"StrengthLinesAndSearchmovesNamesOne",
                     {"setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1550",
                      "setoption name MultiPV value 8", "position startpos", "go depth 4 searchmoves d2d4"},
                     "d2d4"}),
    [](const auto& p) { return std::string(p.param.name); });

// A search stopped in the middle of an iteration answers the line 1 it showed last: a
// deeper pass that finds a new best move shows it as line 1 first.
TEST(Controls, MultiPvStoppedSearchAnswersTheLastLineOneShown) {
    struct StoppedCase {
        std::string multiPv;
        std::string go;
        std::chrono::milliseconds stopAfter;  // 0: the search ends by itself
    };
    const std::vector<StoppedCase> cases = {{"8", "go infinite", 200ms},    {"8", "go infinite", 350ms},
                                            {"8", "go infinite", 500ms},    {"8", "go infinite", 700ms},
                                            {"32", "go movetime 500", 0ms}, {"32", "go movetime 700", 0ms}};
    for (const StoppedCase& c : cases) {
        EngineProcess engine;
        engine.Send("setoption name MultiPV value " + c.multiPv);
        engine.Send("position startpos");
        engine.Send("isready");
        ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
        engine.Send(c.go);
        if (c.stopAfter != 0ms) {
            std::this_thread::sleep_for(c.stopAfter);
            engine.Send("stop");
        }
        std::vector<std::string> lines;
        Search(engine, {}, lines);
        std::string lineOne;
        for (const Report& r : Reports(lines))
            if (r.multiPv == 1) lineOne = r.pv;
        ASSERT_FALSE(lineOne.empty()) << engine.Transcript();
        // "bestmove" + the line's first move, and " ponder" + its second when it has one.
        const std::size_t second = lineOne.find(' ');
        const std::string expected =
            second == std::string::npos
                ? "bestmove " + lineOne
                : "bestmove " + lineOne.substr(0, second) + " ponder " +
                      lineOne.substr(second + 1, lineOne.find(' ', second + 1) - second - 1);
        EXPECT_EQ(engine.LastMatch(), expected) << c.go << " " << c.stopAfter.count() << " ms\n"
                                                << engine.Transcript();
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(Answer), 0);
    }
}

TEST(Controls, MultiPvOneKeepsTheSingleLineReports) {
    EngineProcess engine;
    std::vector<std::string> lines;
    Search(engine,
           {"setoption name MultiPV value 4", "setoption name MultiPV value 1", "position startpos",
            "go depth 5"},
           lines);
    const std::vector<Report> reports = Reports(lines);
    ASSERT_FALSE(reports.empty());
    for (const Report& r : reports) EXPECT_EQ(r.multiPv, 0);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
}

TEST(Controls, MultiPvOutOfRangeIsRefusedAndTheSettingKept) {
    for (const std::string value : {"0", "501", "-1", "three", ""}) {
        const EngineRun run = RunEngine("setoption name MultiPV value 2\nsetoption name MultiPV value " + value +
                                        "\nposition startpos\ngo depth 3\n");
        EXPECT_EQ(run.standardError.find("kovrant: setoption: MultiPV"), 0u)
            << value << ": " << run.standardError;
        int lineTwo = 0;
        for (const Report& r : Reports(run.lines)) lineTwo += r.multiPv == 2;
        EXPECT_GT(lineTwo, 0) << value;
    }
}

// ---------------------------------------------------------------------------
// Commands as program arguments (the suites named Slow... run a whole bench)

TEST(SlowControls, ArgumentsRunAsCommandLinesThenTheProgramEnds) {
    const EngineRun bench = RunEngineWithArguments({"bench"}, 120s);
    EXPECT_EQ(bench.status, 0) << bench.standardError;
    ASSERT_GE(bench.lines.size(), 2u);
    std::ifstream file(KOVRANT_BENCH_SIGNATURE_FILE);
    std::string signature;
    file >> signature;
    EXPECT_EQ(bench.lines[bench.lines.size() - 2], "Nodes searched: " + signature);
    EXPECT_EQ(bench.lines.back().rfind("Nodes/second: ", 0), 0u);

    const EngineRun perft = RunEngineWithArguments({"position startpos moves e2e4", "perft 3"});
    EXPECT_EQ(perft.status, 0);
    ASSERT_FALSE(perft.lines.empty());
    EXPECT_EQ(perft.lines.back(), "Nodes searched: 13160");

    // Each GO is answered before the next argument is taken.
    const EngineRun go = RunEngineWithArguments(
        {"position startpos", "go depth 3", "position startpos moves e2e4", "go depth 2", "eval"});
    EXPECT_EQ(go.status, 0);
    std::vector<std::string> order;
    for (const std::string& line : go.lines)
        if (line.rfind("bestmove ", 0) == 0 || line.rfind("Evaluation: ", 0) == 0)
            order.push_back(line.substr(0, 5));
    EXPECT_EQ(order, (std::vector<std::string>{"bestm", "bestm", "Evalu"})) << go.standardError;
    EXPECT_EQ(go.standardError, "");
}

TEST(Controls, ARefusedArgumentEndsWithAFailureStatus) {
    const EngineRun option = RunEngineWithArguments({"setoption name MultiPV value 999", "isready"});
    EXPECT_EQ(option.status, 1);
    EXPECT_EQ(option.lines.back(), "readyok");  // the commands after it still ran
    EXPECT_NE(option.standardError.find("MultiPV"), std::string::npos);

    const EngineRun position = RunEngineWithArguments({"position startpos moves e2e5", "isready"});
    EXPECT_EQ(position.status, 1);
    EXPECT_NE(position.standardError.find("e2e5"), std::string::npos);

    const EngineRun quit = RunEngineWithArguments({"isready", "quit", "bench"});
    EXPECT_EQ(quit.status, 0);
    EXPECT_EQ(quit.lines.back(), "readyok");
}

// No controller will send STOP: a search that would wait for it still answers a searched
// move, go mate N once the mate is proven and the others after their first iteration,
// whether the commands are the program's arguments or standard input ends after them.

constexpr const char* HangingQueen = "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1";  // d1d5 takes it for nothing

struct UnattendedGo {
    const char* name;
    const char* fen;
    const char* go;
    std::set<std::string> bestmoves;
};

void PrintTo(const UnattendedGo& c, std::ostream* os) { *os << c.name; }

class Unattended : public ::testing::TestWithParam<UnattendedGo> {};

TEST_P(Unattended, AnswersASearchedMove) {
    const UnattendedGo& c = GetParam();
    const std::string position = std::string("position fen ") + c.fen;
    const EngineRun arguments = RunEngineWithArguments({position, c.go}, 60s);
    const EngineRun input = RunEngine(position + "\n" + c.go + "\n", 60s);
    for (const EngineRun* run : {&arguments, &input}) {
        const char* how = run == &arguments ? "arguments" : "input";
        EXPECT_EQ(run->status, 0) << how;
        EXPECT_EQ(run->standardError, "") << how;
        ASSERT_FALSE(run->lines.empty()) << how;
        EXPECT_EQ(run->lines.back().rfind("bestmove ", 0), 0u) << how;
        EXPECT_EQ(c.bestmoves.count(BestmoveOf(run->lines.back())), 1u) << how << ": " << run->lines.back();
        EXPECT_FALSE(Reports(run->lines).empty()) << how << ": no iteration before the answer";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Unattended,
    ::testing::Values(UnattendedGo{"MateInTwo", MateInTwo, "go mate 2", {"d5f6"}},
                      UnattendedGo{"MateInThree", MateInThree, "go mate 3", {"c5c6", "c5b5", "h1h7", "c5b6"}},
                      UnattendedGo{"InfiniteMate", MateInTwo, "go infinite mate 2", {"d5f6"}},
                      UnattendedGo{"Infinite", HangingQueen, "go infinite", {"d1d5"}},
                      UnattendedGo{"PlainGo", HangingQueen, "go", {"d1d5"}},
                      UnattendedGo{"Ponder", HangingQueen, "go ponder", {"d1d5"}},
                      UnattendedGo{"PonderClock", HangingQueen, "go ponder wtime 60000 btime 60000", {"d1d5"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Controls, UnattendedMateSearchEndsAtItsDepthBoundWithoutAMate) {
    // No mate in 1 here: the search stops after a few iterations instead of running on.
    const EngineRun run = RunEngineWithArguments({"position startpos", "go mate 1"}, 60s);
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(StartMoves.count(BestmoveOf(run.lines.back())), 1u) << run.lines.back();
    int deepest = 0;
    for (const Report& r : Reports(run.lines)) deepest = std::max(deepest, r.depth);
    EXPECT_EQ(deepest, 5);
}

// ---------------------------------------------------------------------------
// Limited strength

struct LimitedGo {
    const char* name;
    const char* go;
    const char* release;  // what the controller sends before the answer may come; "" for none
};

class LimitedStrength : public ::testing::TestWithParam<LimitedGo> {};

TEST_P(LimitedStrength, AnswersEveryGoWithALegalMove) {
    const LimitedGo& c = GetParam();
    for (const char* elo : {"1350", "1650", "1900"}) {
        EngineProcess engine;
        engine.Send("setoption name UCI_LimitStrength value true");
        engine.Send(std::string("setoption name UCI_Elo value ") + elo);
        engine.Send("position startpos");
        engine.Send(c.go);
        if (*c.release != '\0') {
            EXPECT_FALSE(engine.WaitForPrefix("bestmove ", Quiet)) << elo << " " << c.go << "\n"
                                                                   << engine.Transcript();
            engine.Send(c.release);
        }
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << elo << " " << c.go << "\n"
                                                               << engine.Transcript();
        EXPECT_EQ(StartMoves.count(BestmoveOf(engine.LastMatch())), 1u) << engine.Transcript();
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(Answer), 0);
        EXPECT_EQ(engine.StandardError(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, LimitedStrength,
    ::testing::Values(LimitedGo{"Depth", "go depth 8", ""}, LimitedGo{"Movetime", "go movetime 500", ""},
                      LimitedGo{"Clock", "go wtime 10000 btime 10000 winc 100 binc 100", ""},
                      LimitedGo{"ShortClock", "go wtime 300 btime 300", ""},
                      LimitedGo{"InfiniteThenStop", "go infinite", "stop"},
                      LimitedGo{"PonderThenPonderhit", "go ponder wtime 2000 btime 2000", "ponderhit"},
                      LimitedGo{"PonderThenStop", "go ponder wtime 2000 btime 2000", "stop"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Controls, LimitedEnginesStartedTogetherChooseApart) {
    // Engines started in the same moment must not share their random choices: at 1350
    // each of these positions has about four likely answers, so four engines agreeing on
    // all six by chance is a matter of about one in 10^10.
    const std::vector<std::string> positions = {"", "e2e4", "d2d4", "e2e4 e7e5", "d2d4 d7d5", "e2e4 c7c5"};
    std::vector<std::unique_ptr<EngineProcess>> engines;
    for (int i = 0; i < 4; ++i) engines.push_back(std::make_unique<EngineProcess>());
    for (auto& engine : engines) {
        engine->Send("setoption name UCI_LimitStrength value true");
        engine->Send("setoption name UCI_Elo value 1350");
        for (const std::string& moves : positions) {
            engine->Send(moves.empty() ? "position startpos" : "position startpos moves " + moves);
            engine->Send("go nodes 50000");
        }
    }
    std::set<std::string> choices;
    for (auto& engine : engines) {
        std::string sequence;
        for (std::size_t k = 0; k < positions.size(); ++k) {
            ASSERT_TRUE(engine->WaitForPrefix("bestmove ", Answer)) << engine->Transcript();
            sequence += BestmoveOf(engine->LastMatch()) + " ";
        }
        choices.insert(sequence);
        engine->Send("quit");
        EXPECT_EQ(engine->WaitForExit(Answer), 0);
    }
    EXPECT_GT(choices.size(), 1u) << "every engine chose " << *choices.begin();
}

// A level finds and chooses among its own four lines, whatever MultiPV asks.
TEST(Controls, LimitedStrengthChoosesAmongItsOwnLinesWhateverMultiPv) {
    for (const char* multiPv : {"1", "10", "32"}) {
        EngineProcess engine;
        engine.Send("setoption name UCI_LimitStrength value true");
        engine.Send("setoption name UCI_Elo value 1350");
        engine.Send(std::string("setoption name MultiPV value ") + multiPv);
        for (int search = 0; search < 8; ++search) {
            std::vector<std::string> lines;
            const std::string move = Search(engine, {"position startpos", "go depth 20"}, lines);
            // This search's reports: those after the previous answer.
            std::vector<std::string> own;
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                if (lines[i].rfind("bestmove ", 0) == 0) own.clear();
                own.push_back(lines[i]);
            }
            const std::vector<Report> reports = Reports(own);
            int deepest = 0;  // the last iteration that completed its lines
            for (const Report& r : reports) {
                EXPECT_GE(r.multiPv, 1) << multiPv << "\n" << engine.Transcript();
                EXPECT_LE(r.multiPv, 4) << multiPv << "\n" << engine.Transcript();
                if (r.multiPv == 4) deepest = r.depth;
            }
            ASSERT_GT(deepest, 0) << multiPv << "\n" << engine.Transcript();
            // The answer is one of that iteration's four lines, which close its reports.
            std::vector<std::string> choices;
            for (const Report& r : reports)
                if (r.depth == deepest) choices.push_back(r.move);
            ASSERT_GE(choices.size(), 4u);
            choices.erase(choices.begin(), choices.end() - 4);
            EXPECT_EQ(std::count(choices.begin(), choices.end(), move), 1) << multiPv << "\n"
                                                                           << engine.Transcript();
        }
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(Answer), 0);
    }
}

TEST(Controls, EloOutOfRangeIsRefused) {
    for (const std::string value : {"1349", "1901", "strong", "-5", ""}) {
        const EngineRun run = RunEngine("setoption name UCI_Elo value " + value + "\nisready\n");
        EXPECT_EQ(run.standardError.find("kovrant: setoption: UCI_Elo"), 0u)
            << value << ": " << run.standardError;
        EXPECT_EQ(run.status, 0);
    }
    const EngineRun accepted = RunEngine(
        "setoption name UCI_Elo value 1350\nsetoption name UCI_Elo value 1900\nsetoption name UCI_LimitStrength "
        "value true\nisready\n");
    EXPECT_EQ(accepted.standardError, "");
}

TEST(SlowControls, BenchIsUnchangedAfterTheLimitWasOnAndOff) {
    std::ifstream file(KOVRANT_BENCH_SIGNATURE_FILE);
    std::string signature;
    file >> signature;
    EngineProcess engine;
    std::vector<std::string> lines;
    Search(engine,
           {"setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1400",
            "position startpos", "go depth 4"},
           lines);
    engine.Send("setoption name UCI_LimitStrength value false");
    engine.Send("bench");
    ASSERT_TRUE(engine.WaitForPrefix("Nodes searched: ", 120s)) << engine.Transcript();
    EXPECT_EQ(engine.LastMatch(), "Nodes searched: " + signature);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
}

// ---------------------------------------------------------------------------
// Threads: helpers search beside the search thread; the controller sees one search

// A command that reaches a search of four threads: the search answers once, or not at
// all when the process ends, and nothing follows its answer but what later commands ask.
struct ThreadedCommand {
    const char* name;
    const char* go;
    const char* command;  // sent once the search has reported depth 2; "" ends the input
    int answers;          // bestmove lines that follow
    bool answersFirst;    // the command waits for the answer: an ISREADY sent after it is answered after it
    bool ends;            // the process ends, with status 0
};

class DuringAThreadedSearch : public ::testing::TestWithParam<ThreadedCommand> {};

TEST_P(DuringAThreadedSearch, TheSearchAnswersOnceWithALegalMove) {
    const ThreadedCommand& c = GetParam();
    EngineProcess engine;
    engine.Send("setoption name Threads value 4");
    engine.Send("position startpos");
    engine.Send(c.go);
    ASSERT_TRUE(engine.WaitForPrefix("info depth 2 seldepth", Answer)) << engine.Transcript();
    if (*c.command == '\0') {
        engine.CloseInput();
    } else {
        engine.Send(c.command);
        if (c.answersFirst) engine.Send("isready");
    }
    for (int k = 0; k < c.answers; ++k)
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << k << "\n" << engine.Transcript();
    const std::string answer = engine.LastMatch();
    if (c.ends) {
        EXPECT_EQ(engine.WaitForExit(Answer), 0) << engine.Transcript();
        const std::vector<std::string> lines = engine.Lines();
        EXPECT_EQ(CountPrefix(lines, "bestmove "), std::size_t(c.answers)) << engine.Transcript();
        if (c.answers > 0) {
            EXPECT_EQ(lines.back(), answer) << engine.Transcript();
            EXPECT_EQ(StartMoves.count(BestmoveOf(answer)), 1u) << answer;
        }
        EXPECT_EQ(engine.StandardError(), "");
        return;
    }
    if (c.answersFirst) {
        ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    }
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    EXPECT_EQ(CountPrefix(lines, "bestmove "), std::size_t(c.answers)) << engine.Transcript();
    const auto last = std::find(lines.rbegin(), lines.rend(), answer);
    ASSERT_NE(last, lines.rend());
    for (auto after = lines.rbegin(); after != last; ++after)
        EXPECT_EQ(*after, "readyok") << "after the answer\n" << engine.Transcript();
    EXPECT_EQ(last - lines.rbegin(), c.answersFirst ? 2 : 1) << engine.Transcript();
    ExpectLegalFromTheStart(engine, answer);
    // The engine searches on, with the threads it has now.
    std::vector<std::string> later;
    ExpectLegalFromTheStart(engine, "bestmove " + Search(engine, {"position startpos", "go depth 4"}, later));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
    EXPECT_EQ(engine.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Controls, DuringAThreadedSearch,
    ::testing::Values(
        ThreadedCommand{"Stop", "go infinite", "stop", 1, false, false},
        ThreadedCommand{"Ponderhit", "go ponder wtime 2000 btime 2000", "ponderhit", 1, false, false},
        ThreadedCommand{"PonderStop", "go ponder wtime 60000 btime 60000", "stop", 1, false, false},
        ThreadedCommand{"Quit", "go infinite", "quit", 0, false, true},
        ThreadedCommand{"EndOfInput", "go infinite", "", 1, false, true},
        ThreadedCommand{"EndOfInputWhilePondering", "go ponder", "", 1, false, true},
        ThreadedCommand{"UciNewGame", "go infinite", "ucinewgame", 1, true, false},
        ThreadedCommand{"Position", "go infinite", "position startpos", 1, true, false},
        ThreadedCommand{"AnotherGo", "go infinite", "go depth 3", 2, false, false},
        ThreadedCommand{"HashOption", "go infinite", "setoption name Hash value 16", 1, true, false},
        ThreadedCommand{"ThreadsOption", "go infinite", "setoption name Threads value 2", 1, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The pool is replaced between searches, larger and smaller, and each setting searches;
// the last ones are followed by GO at once.
TEST(Controls, ThreadsChangedBetweenSearchesEachSearchAnswers) {
    EngineProcess engine;
    engine.Send("position startpos");
    for (const char* threads : {"1", "8", "1", "256", "4", "2", "3"}) {
        engine.Send(std::string("setoption name Threads value ") + threads);
        engine.Send("isready");
        ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << threads << "\n" << engine.Transcript();
        engine.Send("position startpos");
        engine.Send("go depth 4");
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << threads << "\n" << engine.Transcript();
        ExpectLegalFromTheStart(engine, engine.LastMatch());
    }
    for (const char* threads : {"4", "4", "1", "6"}) {
        engine.Send(std::string("setoption name Threads value ") + threads);
        engine.Send("position startpos");
        engine.Send("go depth 3");
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << threads << "\n" << engine.Transcript();
        ExpectLegalFromTheStart(engine, engine.LastMatch());
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
    EXPECT_EQ(engine.StandardError(), "");
}

// Every node count of a search of four threads is every thread's: the speed is that
// count over that time, and no count is below the one before it.
TEST(Controls, ThreadedReportsCountEveryThreadsNodesInOrder) {
    EngineProcess engine;
    std::vector<std::string> lines;
    const std::string move =
        Search(engine,
               {"setoption name Threads value 4", "position startpos moves e2e4 e7e5", "go movetime 1000"},
               lines);
    const std::vector<Count> counts = Counts(lines);
    ASSERT_FALSE(counts.empty()) << engine.Transcript();
    long long nodes = 0, time = 0;
    for (const Count& c : counts) {
        EXPECT_EQ(c.nps, c.time == 0 ? 0 : c.nodes * 1000 / c.time) << c.line;
        EXPECT_GE(c.nodes, nodes) << c.line << "\n" << engine.Transcript();
        EXPECT_GE(c.time, time) << c.line;
        nodes = c.nodes;
        time = c.time;
    }
    EXPECT_NE(move, "0000");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
}

// go nodes counts the helpers' nodes too: a search of four threads stops once all of them
// have searched about the limit together, not each of them. The search thread looks at
// the count every 1024 of its own nodes, while the helpers search on, so the bound is
// generous.
TEST(Controls, ThreadedGoNodesStopsAtTheNodesOfEveryThread) {
    constexpr long long Limit = 200000;
    EngineProcess engine;
    std::vector<std::string> lines;
    const std::string move =
        Search(engine,
               {"setoption name Threads value 4", "position startpos", "go nodes " + std::to_string(Limit)},
               lines);
    EXPECT_EQ(StartMoves.count(move), 1u) << move;
    const std::vector<Count> counts = Counts(lines);
    ASSERT_FALSE(counts.empty()) << engine.Transcript();
    for (const Count& c : counts) EXPECT_LE(c.nodes, Limit * 3 / 2) << c.line << "\n" << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
}

// A limited strength searches on one thread whatever Threads says, also once the pool has
// been replaced after a search of several threads: its speed reports come at exact
// multiples of 100000 nodes, and a level below the top chooses among its four lines.
struct StrengthThreads {
    const char* name;
    std::vector<std::string> before;  // commands before the limit is set; each GO is answered first
    const char* elo;
};

class ThreadedStrength : public ::testing::TestWithParam<StrengthThreads> {};

TEST_P(ThreadedStrength, SearchesOnOneThread) {
    const StrengthThreads& c = GetParam();
    EngineProcess engine;
    engine.Send("setoption name Threads value 4");
    for (const std::string& command : c.before) {
        engine.Send(command);
        if (command.rfind("go ", 0) == 0) {
            ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
        }
    }
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    const std::size_t before = engine.Lines().size();
    std::vector<std::string> lines;
    const std::string move =
        Search(engine,
               {"setoption name UCI_LimitStrength value true",
                std::string("setoption name UCI_Elo value ") + c.elo, "position startpos", "go depth 20"},
               lines);
    EXPECT_EQ(StartMoves.count(move), 1u) << move;
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(before));
    int speedReports = 0;
    for (const Count& count : Counts(lines)) {
        if (!count.speedReport) continue;
        EXPECT_EQ(count.nodes % 100000, 0) << count.line << "\n" << engine.Transcript();
        ++speedReports;
    }
    for (const Report& r : Reports(lines)) EXPECT_LE(r.multiPv, 4) << engine.Transcript();
    // The top level spends 307328 nodes: three speed reports at least.
    if (std::string(c.elo) == "1900") {
        EXPECT_GE(speedReports, 3) << engine.Transcript();
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ThreadedStrength,
    ::testing::Values(StrengthThreads{"TopLevel", {}, "1900"}, StrengthThreads{"LowestLevel", {}, "1350"},
                      StrengthThreads{"TopLevelAfterANewPool",
                                      {"position startpos", "go depth 5", "setoption name Threads value 3"},
                                      "1900"},
                      StrengthThreads{"LowestLevelAfterANewPool",
                                      {"position startpos", "go depth 5", "setoption name Threads value 4"},
                                      "1350"}),
    [](const auto& p) { return std::string(p.param.name); });

// A Threads value out of range is refused, as the other options' are, and the searches
// go on with the threads set before.
TEST(Controls, ThreadsOutOfRangeIsRefusedAndTheSearchesGoOn) {
    for (const std::string value : {"0", "257", "-1", "4294967300", "many", ""}) {
        const EngineRun run = RunEngine("setoption name Threads value 4\nsetoption name Threads value " + value +
                                        "\nposition startpos\ngo depth 4\n");
        EXPECT_EQ(run.status, 0) << value;
        std::string diagnostic = run.standardError;  // the Windows build ends it with CR LF
        diagnostic.erase(std::remove(diagnostic.begin(), diagnostic.end(), '\r'), diagnostic.end());
        EXPECT_EQ(diagnostic,
                  "kovrant: setoption: Threads value '" + value + "' is refused; it takes 1 to 256\n");
        ASSERT_FALSE(run.lines.empty()) << value;
        EXPECT_EQ(CountPrefix(run.lines, "bestmove "), 1u) << value;
        EXPECT_EQ(StartMoves.count(BestmoveOf(run.lines.back())), 1u) << value << ": " << run.lines.back();
    }
}
