// What an analysis client reads: a score for a game that is over, whichever GO asked for
// it; one line per legal move when MultiPV asks for them all; castling rights written by
// the rooks' files; and the usage that --help prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

// ---------------------------------------------------------------------------
// Game over: "info depth 0 score ..." right before "bestmove 0000"

struct OverCase {
    const char* name;
    const char* fen;
    const char* score;  // the info line before bestmove 0000
};
struct GoCase {
    const char* name;
    const char* go;
    const char* release;  // what the controller sends to have the answer; "" when it comes by itself
};
class GameOver : public ::testing::TestWithParam<std::tuple<OverCase, GoCase>> {};

TEST_P(GameOver, IsScoredBeforeItsNullMove) {
    const OverCase& over = std::get<0>(GetParam());
    const GoCase& go = std::get<1>(GetParam());
    EngineProcess engine;
    engine.Send(std::string("position fen ") + over.fen);
    engine.Send(go.go);
    if (*go.release != '\0') {
        engine.Send("isready");
        ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << engine.Transcript();
        // A ponder or infinite search holds its answer until the controller asks.
        for (const std::string& line : engine.LinesAfterQuiet(300ms, 1s))
            ASSERT_NE(line.rfind("bestmove", 0), 0u) << go.name << "\n" << engine.Transcript();
        engine.Send(go.release);
    }
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << go.name << "\n" << engine.Transcript();
    EXPECT_EQ(engine.LastMatch(), "bestmove 0000");
    // The score may come before the readyok the test asked for, when the search ended at once.
    std::vector<std::string> lines = engine.Lines();
    lines.erase(std::remove(lines.begin(), lines.end(), std::string("readyok")), lines.end());
    std::vector<std::string> infos;
    for (const std::string& line : lines)
        if (line.rfind("info", 0) == 0) infos.push_back(line);
    EXPECT_EQ(infos, std::vector<std::string>{over.score}) << over.name << " " << go.name;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], over.score) << engine.Transcript();
    EXPECT_EQ(engine.StandardError(), "");
    // The next GO, in a position with moves, answers with one of them.
    engine.Send("position startpos moves e2e4");
    engine.Send("go depth 2");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
    EXPECT_NE(engine.LastMatch(), "bestmove 0000");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GameOver,
    ::testing::Combine(
        ::testing::Values(OverCase{"Checkmated", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score mate 0"},
                          OverCase{"CheckmatedWhite", "8/8/8/8/8/5k2/6q1/7K w - - 0 1",
                                   "info depth 0 score mate 0"},
                          OverCase{"Stalemated", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0"}),
        ::testing::Values(GoCase{"Plain", "go", ""}, GoCase{"Depth", "go depth 3", ""},
                          GoCase{"Movetime", "go movetime 200", ""},
                          GoCase{"Clock", "go wtime 1000 btime 1000", ""},
                          GoCase{"InfiniteThenStop", "go infinite", "stop"},
                          GoCase{"PonderThenStop", "go ponder wtime 1000 btime 1000", "stop"},
                          GoCase{"PonderThenPonderhit", "go ponder wtime 1000 btime 1000", "ponderhit"})),
    [](const auto& p) { return std::string(std::get<0>(p.param).name) + "With" + std::get<1>(p.param).name; });

// ---------------------------------------------------------------------------
// MultiPV as large as any root

TEST(Answers, MultiPv500GivesOneLinePerLegalMove) {
    // 40 legal moves: the king 5, the rook 9 (h7 takes), the queen 26.
    const std::string fen = "4k3/7p/8/8/3Q4/8/8/4K2R w - - 0 1";
    const EngineRun run =
        RunEngine("setoption name MultiPV value 500\nposition fen " + fen + "\ngo depth 3\n", 60s);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "");
    const std::regex report(R"(info depth (\d+) seldepth \d+ multipv (\d+) .* pv (\S+).*)");
    std::set<std::string> firstMoves[4];
    int most = 0;
    for (const std::string& line : run.lines) {
        std::smatch m;
        if (!std::regex_match(line, m, report)) continue;
        const int depth = std::stoi(m[1]);
        const int k = std::stoi(m[2]);
        most = std::max(most, k);
        if (depth >= 1 && depth <= 3) firstMoves[depth].insert(m[3]);
    }
    EXPECT_EQ(most, 40) << "lines stay capped at the moves there are";
    for (int depth = 1; depth <= 3; ++depth) EXPECT_EQ(firstMoves[depth].size(), 40u) << "depth " << depth;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_EQ(firstMoves[3].count(run.lines.back().substr(9, 4)), 1u) << run.lines.back();
}

// ---------------------------------------------------------------------------
// Castling rights by the rooks' files in standard chess

TEST(Answers, CastlingByRookFilesCastlesAsKQkq) {
    const std::string fen = "r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1";
    const EngineRun perft = RunEngine("position fen " + fen + "\nperft 1\nquit\n");
    EXPECT_EQ(perft.status, 0);
    ASSERT_FALSE(perft.lines.empty());
    EXPECT_EQ(perft.lines.back(), "Nodes searched: 26");
    EXPECT_EQ(perft.standardError, "");
    // The GUI's castling move then plays; black keeps both rights.
    const EngineRun files = RunEngine("position fen " + fen + " moves e1g1\nperft 2\nquit\n");
    const EngineRun letters =
        RunEngine("position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1\nperft 2\nquit\n");
    EXPECT_EQ(files.status, 0) << files.standardError;
    EXPECT_EQ(files.lines, letters.lines);
    EXPECT_EQ(files.standardError, "");
}

// ---------------------------------------------------------------------------
// A best line of one move still names the reply the table holds

TEST(Answers, OneMoveLineTakesItsPonderMoveFromTheTable) {
    // Depth 1 finds the line d2d5 alone; the depth 6 search before it left the reply in
    // the table. With the Ponder option off no ponder word is written.
    EngineProcess engine;
    engine.Send("position fen 4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");
    const auto answer = [&](const std::string& go) {
        engine.Send(go);
        EXPECT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
        return engine.LastMatch();
    };
    answer("go depth 6");
    const std::string oneMove = answer("go depth 1");
    const std::regex withReply(R"(bestmove d2d5 ponder (\S+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(oneMove, m, withReply)) << oneMove;
    const std::set<std::string> kingMoves = {"e8d8", "e8f8", "e8d7", "e8e7", "e8f7"};
    EXPECT_EQ(kingMoves.count(m[1]), 1u) << oneMove;
    // The position is as before: its 15 moves are still there.
    engine.Send("perft 1");
    ASSERT_TRUE(engine.WaitForPrefix("Nodes searched: ", 30s)) << engine.Transcript();
    EXPECT_EQ(engine.LastMatch(), "Nodes searched: 15");
    engine.Send("setoption name Ponder value false");
    EXPECT_EQ(answer("go depth 1"), "bestmove d2d5");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
    EXPECT_EQ(engine.StandardError(), "");
}

// ---------------------------------------------------------------------------
// Usage

TEST(Answers, HelpPrintsTheUsageAndEndsWell) {
    for (const std::string argument : {"--help", "-h"}) {
        const EngineRun run = RunEngineWithArguments({argument});
        EXPECT_EQ(run.status, 0) << argument;
        EXPECT_EQ(run.standardError, "") << argument;
        ASSERT_GE(run.lines.size(), 2u) << argument;
        EXPECT_EQ(run.lines[1].rfind("usage: kovrant", 0), 0u) << argument;
        // The usage alone: no command ran.
        for (const std::string& line : run.lines) EXPECT_NE(line.rfind("Nodes searched", 0), 0u) << line;
    }
    const EngineRun withCommands = RunEngineWithArguments({"perft 2", "--help"});
    EXPECT_EQ(withCommands.status, 0);
    for (const std::string& line : withCommands.lines) EXPECT_NE(line.rfind("Nodes searched", 0), 0u) << line;
}

}  // namespace
