// The search as a GUI sees it: GO's limits, STOP and PONDERHIT, the progress lines and
// the bestmove answer, end of input and QUIT during a search, and the moves it finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Generous bounds: the machine may be loaded and the engine may run under an emulator.
constexpr auto Answer = 10s;    // a bestmove that is due now (after STOP, PONDERHIT, a short search)
constexpr auto Quiet = 1500ms;  // silence that shows no bestmove is coming on its own

// A move as bestmove writes it: a promotion carries its letter.
#define UCI_MOVE "[a-h][1-8][a-h][1-8][qrbn]?"
const std::regex BestLineReport(
    R"(info depth ([1-9][0-9]*) seldepth [1-9][0-9]* nodes ([1-9][0-9]*) time (0|[1-9][0-9]*) nps (0|[1-9][0-9]*) hashfull (0|[1-9][0-9]*) score (cp -?(0|[1-9][0-9]*)|mate -?[1-9][0-9]*) pv( )" UCI_MOVE
    ")+");
const std::regex CurrentMoveReport(R"(info depth [1-9][0-9]* currmovenumber [1-9][0-9]* currmove )" UCI_MOVE);
const std::regex NodesReport(
    R"(info nodes ([1-9][0-9]*) time (0|[1-9][0-9]*) nps (0|[1-9][0-9]*) hashfull (0|[1-9][0-9]*))");
const std::regex BestmoveAnswer(
    R"(bestmove ([a-h][1-8][a-h][1-8][qrbn]?|0000)( ponder ([a-h][1-8][a-h][1-8][qrbn]?))?)");

const std::set<std::string> StartMoves = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                          "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                          "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};

bool StartsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

std::vector<std::string> WithPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (StartsWith(line, prefix)) out.push_back(line);
    return out;
}

std::size_t CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return WithPrefix(lines, prefix).size();
}

// The word after "bestmove" and the one after "ponder" ("" when there is none).
struct Answered {
    std::string move;
    std::string ponder;
};

Answered ParseBestmove(const std::string& line) {
    std::smatch m;
    if (!std::regex_match(line, m, BestmoveAnswer)) return {"(malformed: " + line + ")", ""};
    return {m[1].str(), m[3].str()};
}

// Depth of a best-line report, 0 for any other line.
int ReportDepth(const std::string& line) {
    std::smatch m;
    return std::regex_match(line, m, BestLineReport) ? std::stoi(m[1].str()) : 0;
}

std::string ScoreOf(const std::string& line) {
    const std::size_t at = line.find(" score ");
    const std::size_t pv = line.find(" pv");
    return at == std::string::npos || pv == std::string::npos ? "" : line.substr(at + 7, pv - at - 7);
}

// The moves after " pv " of a report, root move first.
std::vector<std::string> PvWords(const std::string& line) {
    std::vector<std::string> words;
    const std::size_t at = line.find(" pv ");
    if (at == std::string::npos) return words;
    std::size_t from = at + 4;
    while (from < line.size()) {
        const std::size_t space = line.find(' ', from);
        const std::size_t end = space == std::string::npos ? line.size() : space;
        words.push_back(line.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

// The last best-line report before the first bestmove line.
std::string LastReport(const std::vector<std::string>& lines) {
    std::string last;
    for (const std::string& line : lines) {
        if (StartsWith(line, "bestmove")) break;
        if (ReportDepth(line) != 0) last = line;
    }
    return last;
}

int DeepestReport(const std::vector<std::string>& lines) {
    int deepest = 0;
    for (const std::string& line : lines) deepest = std::max(deepest, ReportDepth(line));
    return deepest;
}

void Quit(EngineProcess& engine) {
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0) << engine.Transcript();
}

}  // namespace

// ---------------------------------------------------------------------------
// Progress lines and the answer

TEST(Search, DepthEightFromTheStartPrintsOnlyInfoLinesThenALegalMoveWithAPonderMove) {
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go depth 8");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    ASSERT_EQ(lines.front(), "Kovrant v 1.1d");

    bool nodesReported = false;
    int lastDepth = 0;
    std::int64_t lastNodes = 0, lastNodesReport = 0, lastTime = 0;
    // Every line with a node count gives the search's time and the speed of its nodes in
    // that time, read off one clock.
    const auto expectTimeAndSpeed = [&](const std::string& line, const std::smatch& m, int nodesAt) {
        const std::int64_t nodes = std::stoll(m[nodesAt].str());
        const std::int64_t time = std::stoll(m[nodesAt + 1].str());
        const std::int64_t nps = std::stoll(m[nodesAt + 2].str());
        EXPECT_EQ(nps, time == 0 ? 0 : nodes * 1000 / time) << line;
        EXPECT_GE(time, lastTime) << line;
        lastTime = time;
    };
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::smatch m;
        if (std::regex_match(line, m, BestLineReport)) {
            const int depth = std::stoi(m[1].str());
            const std::int64_t nodes = std::stoll(m[2].str());
            EXPECT_GE(depth, lastDepth) << line;
            EXPECT_GE(nodes, lastNodes) << line;
            expectTimeAndSpeed(line, m, 2);
            lastDepth = depth;
            lastNodes = nodes;
        } else if (std::regex_match(line, m, NodesReport)) {
            // one report at every multiple of 100000 nodes, once a millisecond has passed
            // (with helpers, at every 100000 of the search thread's own, counting all)
            const std::int64_t nodes = std::stoll(m[1].str());
            if (EngineThreads() == 1) {
                EXPECT_EQ(nodes % 100000, 0) << line;
            }
            EXPECT_GT(nodes, lastNodesReport) << line;
            EXPECT_GT(std::stoll(m[2].str()), 0) << line;
            expectTimeAndSpeed(line, m, 1);
            lastNodesReport = nodes;
            nodesReported = true;
        } else if (std::regex_match(line, CurrentMoveReport)) {
            // the current-move lines wait for the first speed figure
            EXPECT_TRUE(nodesReported) << line;
        } else {
            ADD_FAILURE() << "unexpected line: " << line << "\n" << engine.Transcript();
        }
    }
    EXPECT_EQ(lastDepth, 8) << engine.Transcript();

    const Answered answer = ParseBestmove(lines.back());
    EXPECT_EQ(StartMoves.count(answer.move), 1u) << lines.back();
    ASSERT_FALSE(answer.ponder.empty()) << lines.back();
    // The engine's own POSITION refuses an illegal reply with a diagnostic and status 1.
    engine.Send("position startpos moves " + answer.move + " " + answer.ponder);
    engine.Send("isready");
    EXPECT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    EXPECT_EQ(engine.StandardError(), "");
    Quit(engine);
}

class DepthLimit : public ::testing::TestWithParam<int> {};

TEST_P(DepthLimit, EndsAfterThatIteration) {
    const int depth = GetParam();
    EngineProcess engine;
    engine.Send("position startpos moves e2e4 c7c5 g1f3");
    engine.Send("go depth " + std::to_string(depth));
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    EXPECT_EQ(DeepestReport(lines), depth) << engine.Transcript();
    EXPECT_EQ(CountPrefix(lines, "bestmove "), 1u) << engine.Transcript();
    Quit(engine);
}

INSTANTIATE_TEST_SUITE_P(Search, DepthLimit, ::testing::Values(1, 3, 6));

TEST(Search, KeywordsAreReadInAnyCase) {
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("GO DEPTH 3");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    engine.Send("go Depth 2");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    const auto second =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return StartsWith(l, "bestmove"); });
    EXPECT_EQ(DeepestReport({lines.begin(), second}), 3) << engine.Transcript();
    EXPECT_EQ(DeepestReport({second, lines.end()}), 2) << engine.Transcript();
    Quit(engine);
}

TEST(Search, PonderOptionOffDropsThePonderWordAndOnBringsItBack) {
    EngineProcess engine;
    engine.Send("setoption name Ponder value false");
    engine.Send("position startpos");
    engine.Send("go depth 5");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    EXPECT_TRUE(ParseBestmove(engine.LastMatch()).ponder.empty()) << engine.LastMatch();
    EXPECT_EQ(engine.LastMatch().find("ponder"), std::string::npos) << engine.LastMatch();
    engine.Send("setoption name Ponder value true");
    engine.Send("go depth 5");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    EXPECT_FALSE(ParseBestmove(engine.LastMatch()).ponder.empty()) << engine.LastMatch();
    Quit(engine);
}

// ---------------------------------------------------------------------------
// Time limits

// UCI_Chess960: the search answers in the notation it reads, castling as the king taking
// its own rook, in bestmove and in the best line; each move it names plays on from the
// position as POSITION reads it.
TEST(Search, Chess960AnswersWithCastlingAsTheKingTakingItsRook) {
    EngineProcess engine;
    engine.Send("setoption name UCI_Chess960 value true");
    engine.Send("position fen 1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w HBhb - 0 1");
    engine.Send("go depth 3 searchmoves g1h1");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    EXPECT_EQ(ParseBestmove(engine.LastMatch()).move, "g1h1") << engine.Transcript();
    const std::vector<std::string> pv = PvWords(LastReport(engine.Lines()));
    ASSERT_FALSE(pv.empty()) << engine.Transcript();
    EXPECT_EQ(pv.front(), "g1h1");

    const std::string fen = "r1k3r1/pppppppp/8/8/8/8/PPPPPPPP/R1K3R1 b AGag - 0 1";
    engine.Send("position fen " + fen + " moves c8a8");
    engine.Send("go depth 7");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    const Answered answer = ParseBestmove(engine.LastMatch());
    const std::vector<std::string> all = engine.Lines();
    const auto second =
        std::find_if(all.begin(), all.end(), [](const std::string& l) { return StartsWith(l, "bestmove"); });
    const std::vector<std::string> line = PvWords(LastReport(std::vector<std::string>(second + 1, all.end())));
    ASSERT_FALSE(line.empty()) << engine.Transcript();
    EXPECT_EQ(line.front(), answer.move);
    Quit(engine);
    std::string moves = " moves c8a8";
    for (const std::string& m : line) moves += " " + m;
    const EngineRun replay =
        RunEngine("setoption name UCI_Chess960 value true\nposition fen " + fen + moves + "\nisready\nquit\n");
    EXPECT_EQ(replay.status, 0) << moves << "\n" << replay.standardError;
    EXPECT_EQ(replay.standardError, "") << moves;
}

TEST(Search, MovetimeOfOneSecondAnswersWithinAFewSeconds) {
    EngineProcess engine;
    engine.Send("position startpos moves d2d4 g8f6 c2c4 e7e6");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    const auto start = Clock::now();
    engine.Send("go movetime 1000");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 8s)) << engine.Transcript();
    const auto took = Clock::now() - start;
    // The budget is spent before the poll stops the search; no mate or depth 50 here.
    EXPECT_GE(took, 600ms);
    EXPECT_TRUE(std::regex_match(engine.LastMatch(), BestmoveAnswer)) << engine.LastMatch();
    EXPECT_NE(engine.LastMatch(), "bestmove 0000");
    Quit(engine);
}

TEST(Search, ClockOfOneSecondStillAnswersPromptly) {
    // Too little time for the clock formulas; the search must still be limited.
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go wtime 1000 btime 1000");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    engine.Send("go movetime 100");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    engine.Send("go wtime 0 btime 0");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    Quit(engine);
}

TEST(Search, AMovetimeJustOverTheMarginSearchesNoLessThanOneUnderIt) {
    // The budget is half the movetime here: 301 ms must search about as long as 300 ms
    // does, not stop at once.
    EngineProcess engine;
    engine.Send("position startpos moves d2d4 g8f6 c2c4 e7e6");
    for (const int movetime : {299, 300, 301, 400}) {
        engine.Send("isready");
        ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
        const auto start = Clock::now();
        engine.Send("go movetime " + std::to_string(movetime));
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << movetime << "\n" << engine.Transcript();
        const auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(movetime / 3)) << movetime;
        EXPECT_LT(took, std::chrono::milliseconds(movetime) + 5s) << movetime;
        EXPECT_TRUE(std::regex_match(engine.LastMatch(), BestmoveAnswer)) << engine.LastMatch();
        EXPECT_NE(engine.LastMatch(), "bestmove 0000");
    }
    Quit(engine);
}

// ---------------------------------------------------------------------------
// Searches that wait for the controller

// A search that only STOP or PONDERHIT ends: nothing answers while it is held, and the
// command releases the answer.
struct HeldCase {
    const char* name;
    std::string position;  // the POSITION line
    const char* go;
    const char* started;  // a line start the search writes before the hold is looked at; "" none
    std::chrono::milliseconds quiet, atMost;  // the hold: silence waited for, at most this long
    const char* heldScore;                    // the last report's score while held; "" unchecked
    int heldDepth;                            // the deepest report while held; 0 unchecked
    const char* release;                      // "stop" or "ponderhit"
    const char* answer;                       // how the bestmove line starts
    bool exact;                               // the bestmove line is answer itself
    bool nullMoveRefused;                     // "bestmove 0000" would be wrong
    std::chrono::milliseconds answerWithin;
};
class HeldUntilReleased : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldUntilReleased, AnswersOnlyAfterStopOrPonderhit) {
    const HeldCase& c = GetParam();
    EngineProcess engine;
    engine.Send(c.position);
    engine.Send(c.go);
    if (*c.started != '\0') {
        ASSERT_TRUE(engine.WaitForPrefix(c.started, Answer)) << engine.Transcript();
    }
    const std::vector<std::string> held = engine.LinesAfterQuiet(c.quiet, c.atMost);
    EXPECT_EQ(CountPrefix(held, "bestmove"), 0u) << engine.Transcript();
    if (*c.heldScore != '\0') {
        EXPECT_EQ(ScoreOf(LastReport(held)), c.heldScore) << engine.Transcript();
    }
    if (c.heldDepth != 0) {
        EXPECT_EQ(DeepestReport(held), c.heldDepth) << engine.Transcript();
    }
    engine.Send(c.release);
    ASSERT_TRUE(engine.WaitForPrefix(c.answer, c.answerWithin)) << engine.Transcript();
    if (c.exact) {
        EXPECT_EQ(engine.LastMatch(), c.answer);
    }
    if (c.nullMoveRefused) {
        EXPECT_NE(engine.LastMatch(), "bestmove 0000");
    }
    Quit(engine);
}

constexpr const char* BackRankMate = "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
constexpr const char* MateInTwo =
    "position fen r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1";
constexpr const char* MateInThree = "position fen 1k6/8/8/2K5/8/8/8/7R w - - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Search, HeldUntilReleased,
    ::testing::Values(
        HeldCase{"InfiniteRunsUntilStop", "position startpos moves e2e4", "go infinite", "info depth 1 seldepth",
                 2500ms, 2500ms, "", 0, "stop", "bestmove ", false, true, Answer},
        HeldCase{"PlainGoRunsUntilStop", "position startpos moves e2e4", "go", "info depth 1 seldepth", 2500ms,
                 2500ms, "", 0, "stop", "bestmove ", false, true, Answer},
        HeldCase{"InfiniteHoldsItsMateUntilStop", BackRankMate, "go infinite", "info depth 1 seldepth", Quiet, 5s,
                 "mate 1", 0, "stop", "bestmove d1d8", true, false, Answer},
        HeldCase{"InfiniteWithoutLegalMovesAnswersTheNullMoveOnStop",
                 "position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "go infinite", "", Quiet, 5s, "", 0, "stop",
                 "bestmove 0000", true, false, Answer},
        // The ten seconds would allow about one; pondering ignores the budget.
        HeldCase{"PonderAnswersOnlyAfterStop", "position startpos moves e2e4 e7e5",
                 "go ponder wtime 10000 btime 10000", "info depth 1 seldepth", 2500ms, 2500ms, "", 0, "stop",
                 "bestmove ", false, false, Answer},
        // Budget after ponderhit: 3605 ms; the answer comes well after it, counted from
        // the start of the ponder search.
        HeldCase{"PonderhitLetsThePonderSearchFinishWithinItsBudget", "position startpos moves e2e4 e7e5 g1f3",
                 "go ponder wtime 60000 btime 60000", "", 500ms, 500ms, "", 0, "ponderhit", "bestmove ", false,
                 false, 12s},
        // Budget after ponderhit: 200 ms, long spent.
        HeldCase{"PonderhitAfterTheBudgetHasPassedAnswersAtOnce", "position startpos moves e2e4 e7e5 g1f3",
                 "go ponder wtime 2000 btime 2000", "info depth 1 seldepth", 2s, 2s, "", 0, "ponderhit",
                 "bestmove ", false, false, Answer},
        HeldCase{"PonderHoldsADepthLimitedAnswerUntilPonderhit", "position startpos moves e2e4",
                 "go ponder depth 3", "info depth 3 seldepth", Quiet, 5s, "", 3, "ponderhit", "bestmove ", false,
                 false, Answer},
        HeldCase{"PonderHoldsAMateUntilPonderhit", BackRankMate, "go ponder", "info depth 1 seldepth", Quiet, 5s,
                 "", 0, "ponderhit", "bestmove d1d8", true, false, Answer},
        HeldCase{"NodesUnderInfiniteWaitForStop", "position startpos moves e2e4", "go infinite nodes 5000", "",
                 Quiet, Quiet, "", 0, "stop", "bestmove ", false, false, Answer},
        HeldCase{"NodesUnderPonderWaitForPonderhit", "position startpos moves e2e4", "go ponder nodes 5000", "",
                 Quiet, Quiet, "", 0, "ponderhit", "bestmove ", false, false, Answer},
        // The mate takes three moves: go mate 2 has no other limit, so it must go on.
        HeldCase{"MateWithoutAShortEnoughMateSearchesUntilStop", MateInThree, "go mate 2", "", Quiet, Quiet, "",
                 0, "stop", "bestmove ", false, false, Answer},
        HeldCase{"InfiniteMateHoldsItsProvenMateUntilStop", MateInTwo, "go infinite mate 2", "", Quiet, Quiet, "",
                 0, "stop", "bestmove d5f6", false, false, Answer}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Commands during and around a search

TEST(Search, StopWithoutASearchPrintsNothingAndTheNextSearchRuns) {
    EngineProcess engine;
    engine.Send("stop");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    engine.Send("position startpos");
    engine.Send("go depth 4");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    engine.Send("stop");
    engine.Send("stop");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    EXPECT_EQ(DeepestReport(lines), 4) << engine.Transcript();
    EXPECT_EQ(CountPrefix(lines, "bestmove"), 1u) << engine.Transcript();
    EXPECT_EQ(lines.back(), "readyok");
    EXPECT_TRUE(StartsWith(lines[lines.size() - 2], "bestmove ")) << engine.Transcript();
    Quit(engine);
}

TEST(Search, IsreadyIsAnsweredAtOnceDuringASearch) {
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go infinite");
    ASSERT_TRUE(engine.WaitForPrefix("info depth 2 seldepth", Answer)) << engine.Transcript();
    for (int i = 0; i < 3; ++i) {
        engine.Send("isready");
        ASSERT_TRUE(engine.WaitForLine("readyok", 5s)) << engine.Transcript();
    }
    EXPECT_EQ(CountPrefix(engine.Lines(), "bestmove"), 0u) << engine.Transcript();
    engine.Send("stop");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    Quit(engine);
}

TEST(Search, GoDuringASearchAnswersTheFirstThenRunsTheSecond) {
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go infinite");
    ASSERT_TRUE(engine.WaitForPrefix("info depth 5 seldepth", 30s)) << engine.Transcript();
    engine.Send("go depth 2");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    EXPECT_EQ(CountPrefix(lines, "bestmove"), 2u) << engine.Transcript();
    // Between the two answers only the second search's lines: depth 1 and 2.
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return StartsWith(l, "bestmove"); });
    const auto second =
        std::find_if(first + 1, lines.end(), [](const std::string& l) { return StartsWith(l, "bestmove"); });
    const std::vector<std::string> between(first + 1, second);
    EXPECT_EQ(DeepestReport(between), 2) << engine.Transcript();
    EXPECT_GE(CountPrefix(between, "info depth 1 seldepth"), 1u) << engine.Transcript();
    Quit(engine);
}

TEST(Search, PositionDuringASearchWaitsForItsAnswer) {
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go infinite");
    ASSERT_TRUE(engine.WaitForPrefix("info depth 3 seldepth", Answer)) << engine.Transcript();
    engine.Send("position startpos moves e2e4");
    engine.Send("go depth 3");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    EXPECT_EQ(StartMoves.count(ParseBestmove(engine.LastMatch()).move), 1u) << engine.LastMatch();
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    // Black's answer to e2e4: a move of a black piece.
    const std::string reply = ParseBestmove(engine.LastMatch()).move;
    ASSERT_EQ(reply.size(), 4u) << engine.LastMatch();
    EXPECT_TRUE(reply[1] == '7' || reply[1] == '8') << engine.LastMatch();
    Quit(engine);
}

// The pool is rebuilt only with no search running: Threads during a search ends it as
// STOP would, its bestmove first, on one thread and on several.
TEST(Search, ThreadsDuringASearchAnswersItFirst) {
    for (const char* threads : {"1", "3"}) {
        EngineProcess engine;
        engine.Send(std::string("setoption name Threads value ") + threads);
        engine.Send("position startpos");
        engine.Send("go infinite");
        ASSERT_TRUE(engine.WaitForPrefix("info depth 3 seldepth", Answer)) << engine.Transcript();
        engine.Send("setoption name Threads value 2");
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
        EXPECT_EQ(StartMoves.count(ParseBestmove(engine.LastMatch()).move), 1u) << engine.LastMatch();
        engine.Send("isready");
        ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
        engine.Send("go depth 4");
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
        EXPECT_EQ(StartMoves.count(ParseBestmove(engine.LastMatch()).move), 1u) << engine.LastMatch();
        Quit(engine);
    }
}

TEST(Search, StopRightAfterGoStillNamesALegalMove) {
    EngineProcess engine;
    engine.Send("position startpos");
    for (int i = 0; i < 20; ++i) {
        engine.Send("go infinite");
        engine.Send("stop");
    }
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << i << engine.Transcript();
    // ISREADY is answered at once, also while the last search is still winding down.
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", Answer)) << engine.Transcript();
    const std::vector<std::string> answers = WithPrefix(engine.Lines(), "bestmove");
    ASSERT_EQ(answers.size(), 20u) << engine.Transcript();
    for (const std::string& line : answers) EXPECT_EQ(StartMoves.count(ParseBestmove(line).move), 1u) << line;
    Quit(engine);
}

TEST(Search, QuitDuringASearchEndsAtOnceWithoutAnAnswer) {
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go infinite");
    ASSERT_TRUE(engine.WaitForPrefix("info depth 3 seldepth", Answer)) << engine.Transcript();
    const auto start = Clock::now();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0) << engine.Transcript();
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_EQ(CountPrefix(engine.Lines(), "bestmove"), 0u) << engine.Transcript();
}

TEST(Search, QuitWhileAPonderSearchHoldsItsAnswerEndsAtOnce) {
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go ponder depth 2");
    ASSERT_TRUE(engine.WaitForPrefix("info depth 2 seldepth", Answer)) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(Answer), 0) << engine.Transcript();
    EXPECT_EQ(CountPrefix(engine.Lines(), "bestmove"), 0u) << engine.Transcript();
}

// ---------------------------------------------------------------------------
// End of input

struct EndCase {
    const char* name;
    const char* go;
    int deepest;  // the iteration the search must have completed, 0 when any
};

class EndOfInput : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndOfInput, AnswersOnceThenExitsCleanly) {
    const EndCase& c = GetParam();
    const auto start = Clock::now();
    const EngineRun run = RunEngine(std::string("position startpos moves e2e4\n") + c.go + "\n", 60s);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(CountPrefix(run.lines, "bestmove "), 1u) << c.name;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_TRUE(StartsWith(run.lines.back(), "bestmove ")) << c.name;
    if (c.deepest != 0) {
        EXPECT_EQ(DeepestReport(run.lines), c.deepest) << c.name;
    }
    // A search that only STOP would end is stopped, not left to run.
    if (c.deepest == 0) {
        EXPECT_LT(Clock::now() - start, 20s) << c.name;
    }
    EXPECT_EQ(run.standardError, "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Search, EndOfInput,
                         ::testing::Values(EndCase{"DepthLimitFinishes", "go depth 6", 6},
                                           EndCase{"MovetimeFinishes", "go movetime 500", 0},
                                           EndCase{"ClockFinishes", "go wtime 3000 btime 3000", 0},
                                           EndCase{"InfiniteIsStopped", "go infinite", 0},
                                           EndCase{"PlainGoIsStopped", "go", 0},
                                           EndCase{"PonderIsStopped", "go ponder wtime 60000 btime 60000", 0},
                                           EndCase{"PonderDepthFinishes", "go ponder depth 2", 2},
                                           EndCase{"InfiniteDepthFinishes", "go infinite depth 3", 3}),
                         [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

class HeldAnswer : public ::testing::TestWithParam<const char*> {};

TEST_P(HeldAnswer, IsReleasedByEndOfInput) {
    EngineProcess engine;
    engine.Send("position startpos moves e2e4");
    engine.Send(GetParam());
    ASSERT_TRUE(engine.WaitForPrefix("info depth 2 seldepth", Answer)) << engine.Transcript();
    const std::vector<std::string> held = engine.LinesAfterQuiet(1s, 5s);
    EXPECT_EQ(CountPrefix(held, "bestmove"), 0u) << engine.Transcript();
    EXPECT_EQ(DeepestReport(held), 2) << engine.Transcript();
    engine.CloseInput();
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    EXPECT_EQ(engine.WaitForExit(Answer), 0) << engine.Transcript();
    EXPECT_EQ(CountPrefix(engine.Lines(), "bestmove"), 1u) << engine.Transcript();
}

INSTANTIATE_TEST_SUITE_P(Search, HeldAnswer, ::testing::Values("go ponder depth 2", "go infinite depth 2"));

TEST(Search, HeldMateIsReleasedByEndOfInput) {
    EngineProcess engine;
    engine.Send("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    engine.Send("go infinite");
    ASSERT_TRUE(engine.WaitForPrefix("info depth 1 seldepth", Answer)) << engine.Transcript();
    const std::vector<std::string> held = engine.LinesAfterQuiet(Quiet, 5s);
    EXPECT_EQ(ScoreOf(LastReport(held)), "mate 1") << engine.Transcript();
    EXPECT_EQ(CountPrefix(held, "bestmove"), 0u) << engine.Transcript();
    engine.CloseInput();
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", Answer)) << engine.Transcript();
    EXPECT_EQ(engine.LastMatch(), "bestmove d1d8");
    EXPECT_EQ(engine.WaitForExit(Answer), 0) << engine.Transcript();
}

TEST(Search, EndOfInputLetsAMovetimeSearchUseItsTime) {
    const auto start = Clock::now();
    const EngineRun run = RunEngine("position startpos\ngo movetime 1000\n", 30s);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(CountPrefix(run.lines, "bestmove "), 1u);
    EXPECT_GE(Clock::now() - start, 600ms);
}

// ---------------------------------------------------------------------------
// What the search finds

struct FindCase {
    const char* name;
    const char* fen;
    int depth;
    const char* score;     // score text of the last report
    const char* bestmove;  // a pattern of the expected move, "" when several are as good
    const char* notMove;   // a move that must not be chosen, "" when none
};

class Finds : public ::testing::TestWithParam<FindCase> {};

TEST_P(Finds, TheRightMoveAndScore) {
    const FindCase& c = GetParam();
    EngineProcess engine;
    engine.Send(std::string("position fen ") + c.fen);
    engine.Send("go depth " + std::to_string(c.depth));
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 120s)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    const Answered answer = ParseBestmove(engine.LastMatch());
    const std::string report = LastReport(lines);
    if (*c.score != '\0') {
        EXPECT_EQ(ScoreOf(report), c.score) << engine.Transcript();
    }
    if (*c.bestmove != '\0') {
        EXPECT_TRUE(std::regex_match(answer.move, std::regex(c.bestmove))) << engine.Transcript();
    }
    if (*c.notMove != '\0') {
        EXPECT_NE(answer.move, c.notMove) << engine.Transcript();
    }
    // The best line starts with the answered move, written alike.
    if (answer.move != "0000") {
        ASSERT_NE(report.find(" pv "), std::string::npos) << engine.Transcript();
        EXPECT_EQ(PvWords(report).front(), answer.move) << engine.Transcript();
    } else {
        EXPECT_EQ(report, "") << engine.Transcript();
        EXPECT_EQ(engine.LastMatch(), "bestmove 0000");
    }
    Quit(engine);
}

INSTANTIATE_TEST_SUITE_P(
    Search, Finds,
    ::testing::Values(
        FindCase{"MateInOne", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 6, "mate 1", "d1d8", ""},
        FindCase{"MateInTwo", "k7/8/2K5/8/8/8/8/7R w - - 0 1", 8, "mate 2", "", ""},
        // g7+ Kh7 g8=Q+ Kh6 Qg6 mate; Kf8 would stalemate at once.
        FindCase{"MateInThreeThroughAPromotion", "7k/5K2/6P1/8/8/8/8/8 w - - 0 1", 10, "mate 3", "g6g7", "f7f8"},
        FindCase{"MatedInOne", "k7/8/1K6/8/8/8/8/7R b - - 0 1", 6, "mate -1", "a8b8", ""},
        // Taking the queen with the bishop stalemates; with the rook it mates next move.
        FindCase{"StalemateTrapAvoided", "7k/8/5KP1/3q4/8/1B6/8/3R4 w - - 0 1", 8, "mate 2", "d1d5", "b3d5"},
        FindCase{"PromotionTakingTheRook", "r6k/1P6/8/8/8/8/8/K7 w - - 0 1", 6, "", "b7a8[qr]", ""},
        FindCase{"BlackPromotionTakingTheRook", "K7/8/8/8/8/8/1p6/R6k b - - 0 1", 6, "", "b2a1[qr]", ""},
        // Ra8 mates with the hundredth reversible ply: the mate stands.
        FindCase{"MateOnTheHundredthPly", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 80", 4, "mate 1", "a1a8", ""},
        FindCase{"MateAfterTheClockHasRunOut", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 100 80", 4, "mate 1", "a1a8", ""},
        FindCase{"CheckmatedHasNoMove", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 3, "", "0000", ""},
        FindCase{"StalematedHasNoMove", "7k/8/5KQ1/8/8/8/8/8 b - - 0 1", 3, "", "0000", ""}),
    [](const ::testing::TestParamInfo<FindCase>& p) { return std::string(p.param.name); });

TEST(Search, EveryMoveOfTheHundredthPlyDrawsUnlessItMates) {
    // Three queens would mate white at once, but any move of white's reaches the clock
    // of 100 without mating: every line is a draw, at every depth.
    for (const char* position : {"fen 4k3/8/8/8/8/8/qqq5/4K1N1 w - - 99 150",
                                 "fen 4k3/8/8/8/8/8/qqq5/4K1N1 w - - 95 148 moves g1f3 e8d8 f3g1 d8e8"}) {
        EngineProcess engine;
        engine.Send(std::string("position ") + position);
        engine.Send("go depth 5");
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
        const std::vector<std::string> lines = engine.Lines();
        EXPECT_EQ(DeepestReport(lines), 5) << engine.Transcript();
        for (const std::string& line : lines) {
            if (ReportDepth(line) != 0) {
                EXPECT_EQ(ScoreOf(line), "cp 0") << engine.Transcript();
            }
        }
        Quit(engine);
    }
}

TEST(Search, ThePonderMoveCarriesItsPromotionLetter) {
    // Nothing stops the pawn: whatever white does, black's expected reply promotes.
    // (A fresh queen is not the side's tracked queen, so a rook may score as well.)
    EngineProcess engine;
    engine.Send("position fen 7K/8/8/8/8/k7/1p6/8 w - - 0 1");
    engine.Send("go depth 5");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    const Answered answer = ParseBestmove(engine.LastMatch());
    EXPECT_TRUE(std::regex_match(answer.ponder, std::regex("b2b1[qrbn]"))) << engine.Transcript();
    // The best line shows the reply as the answer names it.
    const std::vector<std::string> pv = PvWords(LastReport(engine.Lines()));
    ASSERT_GE(pv.size(), 2u) << engine.Transcript();
    EXPECT_EQ(pv[0], answer.move) << engine.Transcript();
    EXPECT_EQ(pv[1], answer.ponder) << engine.Transcript();
    Quit(engine);
}

TEST(Search, InfoLinesNameAPromotionWithItsLetter) {
    // The pawn queens at once; deep enough for the current-move lines, which wait for the
    // first speed report at 100000 nodes, to name all four promotions (depth 10 can stay
    // below it). The letters are the search thread's alone; with helpers the nodes this
    // ending takes vary with the threads' timing, about one search in a hundred ten times
    // one thread's, too slow under the sanitizers.
    if (EngineThreads() > 1)
        GTEST_SKIP() << "the letters are the search thread's; with helpers this ending varies";
    EngineProcess engine;
    engine.Send("position fen 8/P7/8/8/8/8/8/k6K w - - 0 1");
    engine.Send("go depth 11");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    EXPECT_EQ(engine.LastMatch().substr(0, 14), "bestmove a7a8q") << engine.Transcript();
    std::set<std::string> currentMoves;
    const std::regex currentMove("info depth [1-9][0-9]* currmovenumber [1-9][0-9]* currmove (.*)");
    std::string last;
    for (const std::string& line : engine.Lines()) {
        std::smatch m;
        if (std::regex_match(line, m, currentMove)) {
            EXPECT_TRUE(std::regex_match(line, CurrentMoveReport)) << line;
            currentMoves.insert(m[1].str());
        } else if (line.find(" pv ") != std::string::npos) {
            EXPECT_TRUE(std::regex_match(line, BestLineReport)) << line;
            for (const std::string& word : PvWords(line)) EXPECT_NE(word, "a7a8") << line;
            last = line;
        }
    }
    for (const char* promotion : {"a7a8q", "a7a8r", "a7a8b", "a7a8n"})
        EXPECT_EQ(currentMoves.count(promotion), 1u) << promotion << "\n" << engine.Transcript();
    EXPECT_EQ(currentMoves.count("a7a8"), 0u) << engine.Transcript();
    ASSERT_FALSE(last.empty()) << engine.Transcript();
    EXPECT_EQ(PvWords(last).front(), "a7a8q") << engine.Transcript();
    Quit(engine);
}

TEST(Search, RepeatingThePositionAThirdTimeIsADraw) {
    // White's bare king against a queen: the king shuffle back to h1 repeats the
    // position after it for the third time, every other move loses.
    EngineProcess engine;
    engine.Send("position fen 6k1/8/8/8/8/8/q7/6K1 w - - 0 1 moves g1h1 g8h8 h1g1 h8g8 g1h1 g8h8 h1g1 h8g8");
    engine.Send("go depth 6");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    EXPECT_EQ(ParseBestmove(engine.LastMatch()).move, "g1h1") << engine.Transcript();
    EXPECT_EQ(ScoreOf(LastReport(engine.Lines())), "cp 0") << engine.Transcript();
    Quit(engine);
}
