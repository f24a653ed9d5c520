// Handshake, command words and line ends, as a GUI sees them.
#include <gtest/gtest.h>

#include "engine_process.h"

namespace {

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Frontend, BannerThenTheUciLinesThenReadyok) {
    const EngineRun run = RunEngine("uci\nisready\nquit\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, Concat(Concat({"Kovrant v 1.1d"}, UciReply()), {"readyok"}));
    EXPECT_EQ(run.standardError, "");
}

TEST(Frontend, BannerComesBeforeTheFirstReplyOverAPipe) {
    EngineProcess engine;
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 5s)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    ASSERT_EQ(lines.size(), 2u) << engine.Transcript();
    EXPECT_EQ(lines[0], "Kovrant v 1.1d");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(5s), 0);
}

struct LineCase {
    const char* name;
    const char* input;
    std::vector<std::string> expected;  // after the banner
};

class CommandWords : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandWords, AreAnsweredExactly) {
    const LineCase& c = GetParam();
    const EngineRun run = RunEngine(c.input);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.lines, Concat({"Kovrant v 1.1d"}, c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandWords,
    ::testing::Values(
        LineCase{"AnyCase", "IsReady\nISREADY\nisready\nQuit\n", {"readyok", "readyok", "readyok"}},
        LineCase{"UciInMixedCase", "Uci\nquit\n", UciReply()},
        LineCase{"LeadingBlanksDropped",
                 " isready\n\tisready\n \t quit \nisready\nquit\n",
                 {"readyok", "readyok"}},
        LineCase{"UnknownIgnored", "hello\nxyzzy 1 2\n\n\nisready\nquit\n", {"readyok"}},
        LineCase{"CrLf", "isready\r\nisready\r\nquit\r\n", {"readyok", "readyok"}},
        LineCase{"LoneCrSplitsLines", "isready\risready\rquit\r", {"readyok", "readyok"}},
        LineCase{"MixedEnds", "isready\r\nisready\risready\n", {"readyok", "readyok", "readyok"}},
        LineCase{"ExitLeaves", "isready\nexit\nisready\n", {"readyok"}},
        LineCase{"QuitLeaves", "quit\nisready\n", {}},
        LineCase{"StopAndPonderhitWithoutSearchSayNothing", "stop\nponderhit\nisready\nquit\n", {"readyok"}},
        LineCase{"PonderOptionWordsSayNothing",
                 "setoption name Ponder value false\nsetoption name ponder value TRUE\n"
                 "setoption name Ponder value yes\nsetoption name Foo value 3\nisready\nquit\n",
                 {"readyok"}},
        LineCase{"LastLineWithoutEnd", "isready", {"readyok"}},
        LineCase{"UciAmongBlanks", "\t uci  \t\nquit\n", UciReply()}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

// Every command family takes its words cut at any run of spaces and tabs, with blanks
// before the first word and after the last: each line here is answered as its
// single-spaced form would be.
struct BlanksCase {
    const char* name;
    const char* input;
    const char* answer;  // the start of a line that must come
};
class BlanksBetweenWords : public ::testing::TestWithParam<BlanksCase> {};

TEST_P(BlanksBetweenWords, SeparateWordsLikeOneSpace) {
    const BlanksCase& c = GetParam();
    // End of input lets a search with a limit finish and answer (quit would not).
    const EngineRun run = RunEngine(std::string(c.input) + "\n", 60s);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.standardError, "") << c.name;
    std::string transcript;
    bool found = false;
    for (const std::string& l : run.lines) {
        transcript += l + "\n";
        found = found || l.rfind(c.answer, 0) == 0;
    }
    EXPECT_TRUE(found) << c.name << ": no line starts with '" << c.answer << "'\n" << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BlanksBetweenWords,
    ::testing::Values(
        BlanksCase{"GoDepthAfterTwoSpaces", "go  depth 3", "bestmove "},
        BlanksCase{"GoAfterALeadingSpace", " go depth 3", "bestmove "},
        BlanksCase{"GoWithTabs", "go\tdepth\t3", "bestmove "},
        BlanksCase{"GoInfiniteThenStop", "go \t infinite \nisready\n\tstop\t", "bestmove "},
        BlanksCase{"GoPonderThenPonderhit", "go\tponder  depth 2\n  ponderhit ", "bestmove "},
        BlanksCase{"PositionMovesAfterTwoSpaces", "position startpos  moves e2e4\nperft 2",
                   "Nodes searched: 600"},
        BlanksCase{"PositionWithTabsEverywhere",
                   "\tposition\tfen \t4k3/8/8/8/8/8/8/4K1N1  w\t-\t-\t0  1\tmoves\t\tg1f3  \nperft\t1",
                   "Nodes searched: 5"},
        // depth 1 from the start reaches ply 1 alone: its seldepth is 1
        BlanksCase{"SetoptionWithRunsOfBlanks", "setoption  name\tMultiPV \t value  2\ngo depth 1",
                   "info depth 1 seldepth 1 multipv 2"},
        BlanksCase{"ClearHashWithTwoSpaces", "setoption name  Clear   Hash\nperft 1", "Nodes searched: 20"},
        BlanksCase{"UcinewgameWithTabs", "position startpos moves e2e4\n\tucinewgame\t\nperft 1",
                   "Nodes searched: 20"},
        BlanksCase{"PerftWithTabs", "\tperft\t\t2 ", "Nodes searched: 400"},
        BlanksCase{"EvalAfterBlanks", "  eval\t", "Evaluation: "}),
    [](const ::testing::TestParamInfo<BlanksCase>& p) { return std::string(p.param.name); });

TEST(Frontend, EndOfInputEndsTheProcessPromptly) {
    const auto start = std::chrono::steady_clock::now();
    const EngineRun run = RunEngine("isready\r\nisready\risready\n", 5s);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"Kovrant v 1.1d", "readyok", "readyok", "readyok"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST(Frontend, AVeryLongLineIsReadWholeAndIgnored) {
    const std::string junk(1 << 20, 'x');
    const EngineRun run = RunEngine(junk + "\nisready\nquit\n", 20s);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"Kovrant v 1.1d", "readyok"}));
}

TEST(Frontend, CrBetweenCommandsOnOnePhysicalLine) {
    EngineProcess engine;
    engine.SendRaw("isready\risready\n");
    ASSERT_TRUE(engine.WaitForLine("readyok", 5s)) << engine.Transcript();
    ASSERT_TRUE(engine.WaitForLine("readyok", 5s)) << engine.Transcript();
    // a lone CR as the very last byte must not leave the line waiting for more input
    engine.SendRaw("isready\r");
    ASSERT_TRUE(engine.WaitForLine("readyok", 5s)) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(5s), 0);
}

// A command sent the moment bestmove arrives comes after the search, even while the
// search thread is still on its way out; commands refused during a search must not be
// dropped then.
TEST(Frontend, CommandsRightAfterBestmoveAreHandled) {
    EngineProcess engine;
    for (int round = 0; round < 1000; ++round) {
        engine.Send("go depth 1");
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 10s)) << "round " << round << "\n" << engine.Transcript();
        engine.Send("eval");
        ASSERT_TRUE(engine.WaitForPrefix("Evaluation: ", 10s)) << "round " << round << "\n"
                                                               << engine.Transcript();
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(5s), 0);
}

// With too little address space for the tables the engine says so and leaves, before
// the banner, instead of dying on its first probe.
TEST(Frontend, TablesThatCannotBeHadEndTheStartWithOneLineAndStatusOne) {
    if (EngineIsWindows()) GTEST_SKIP() << "ulimit limits a Linux engine only";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit the limit";
#endif
    std::vector<std::string> command = {"/bin/sh", "-c", "ulimit -v 30000 && exec \"$@\"", "sh"};
    for (const std::string& word : EngineCommand()) command.push_back(word);
    EngineProcess engine(command);
    engine.Send("uci");
    engine.Send("isready");
    EXPECT_EQ(engine.WaitForExit(10s), 1) << engine.Transcript();
    EXPECT_EQ(engine.StandardError(),
              "kovrant: the hash tables of 32 MB cannot be allocated; the engine cannot start\n");
    EXPECT_TRUE(engine.Lines().empty()) << engine.Transcript();
}
