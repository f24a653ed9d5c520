// What the builds do differently, as a GUI sees it: on Windows the unflushed lines (the
// banner, TEST's report) go through the text-mode C stream and end with CR LF while
// every reply line is one raw write ending in LF alone; TEST's reals carry the decimal
// separator of the regional settings; and while a search runs, the command loop pauses
// 16 ms after each line it reads. Everything else is the same on every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>

#include "engine_process.h"

namespace {

// Leaves of the start position's move tree, depths 1 to 6.
constexpr std::uint64_t StartPerft[7] = {0, 20, 400, 8902, 197281, 4865609, 119060324};

// TEST is perft 6 of the start position: seconds on a Release build, minutes under a
// sanitizer on a loaded machine.
constexpr auto TestRunTimeout = std::chrono::milliseconds(900s);

// A real as TEST prints it with separator sep: a whole number without leading zeros,
// then, only when there is a fraction, sep and digits without trailing zeros.
bool IsPrintedReal(const std::string& text, char sep) {
    const std::regex form(std::string("(0|[1-9][0-9]*)(\\") + sep + "[0-9]*[1-9])?");
    return std::regex_match(text, form);
}

double RealValue(std::string text, char sep) {
    for (char& c : text)
        if (c == sep) c = '.';
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

TEST(Platform, BannerEndsLikeAnUnflushedLineAndRepliesWithLfAlone) {
    EngineProcess engine;
    engine.Send("uci");
    ASSERT_TRUE(engine.WaitForLine("uciok", 10s)) << engine.Transcript();
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 10s)) << engine.Transcript();
    const std::vector<std::string> raw = engine.RawLines();
    // The banner, the reply to uci (its lines are pinned in the front-end tests), readyok.
    ASSERT_GE(raw.size(), 8u) << engine.Transcript();
    EXPECT_EQ(raw[raw.size() - 2], "uciok");
    EXPECT_EQ(raw[0], UnflushedLine("Kovrant v 1.1d"));
    for (std::size_t i = 1; i < raw.size(); ++i)
        EXPECT_TRUE(raw[i].empty() || raw[i].back() != '\r') << "reply line " << i << " ends with CR LF";
    EXPECT_EQ(raw.back(), "readyok");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
}

// Named Slow: TEST counts the start position to depth 6.
TEST(SlowPlatform, TestReportEndsLikeAnUnflushedLineWithTheBuildsDecimalSeparator) {
    const char sep = EngineDecimalSeparator();
    const char otherSep = sep == '.' ? ',' : '.';
    EngineProcess engine;
    engine.Send("test");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", TestRunTimeout)) << engine.Transcript();
    const std::vector<std::string> raw = engine.RawLines();
    // banner, six report lines (no cross-check diagnostics), readyok
    ASSERT_EQ(raw.size(), 8u) << engine.Transcript();
    EXPECT_EQ(raw[7], "readyok");

    const std::regex reportLine("Depth=([0-9]+) Nodes=([0-9]+) Time=([^ ]+) NPS=([^ ]+)");
    std::string previousNps = "0";
    bool sawFraction = false;
    for (int depth = 1; depth <= 6; ++depth) {
        const std::string& line = raw[std::size_t(depth)];
        ASSERT_FALSE(line.empty()) << "report line " << depth;
        EXPECT_EQ(line.back() == '\r', EngineIsWindows()) << "line end of report line " << depth;
        const std::string text = line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
        std::smatch field;
        ASSERT_TRUE(std::regex_match(text, field, reportLine)) << text;
        EXPECT_EQ(field[1].str(), std::to_string(depth)) << text;
        EXPECT_EQ(std::stoull(field[2].str()), StartPerft[depth]) << text;

        const std::string time = field[3].str();
        const std::string nps = field[4].str();
        EXPECT_TRUE(IsPrintedReal(time, sep)) << "Time of " << text;
        EXPECT_TRUE(IsPrintedReal(nps, sep)) << "NPS of " << text;
        EXPECT_EQ(text.find(otherSep), std::string::npos) << text;
        sawFraction = sawFraction || time.find(sep) != std::string::npos || nps.find(sep) != std::string::npos;

        // The speed is nodes per elapsed whole millisecond; a depth done within a
        // millisecond keeps the speed before it.
        const double ms = std::round(RealValue(time, sep) * 1000);
        if (ms == 0) {
            EXPECT_EQ(nps, previousNps) << text;
        } else {
            const double expected = double(StartPerft[depth]) / ms * 1000;
            EXPECT_NEAR(RealValue(nps, sep), expected, expected * 1e-9) << text;
        }
        previousNps = nps;
    }
    // Depth 6 takes whole seconds: its figures have fractions, printed with sep.
    EXPECT_TRUE(sawFraction) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
}

TEST(Platform, CommandLoopPausesAfterEachLineWhileASearchRunsOnWindows) {
    constexpr int Lines = 20;
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go infinite");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 30s)) << engine.Transcript();

    std::string burst;
    for (int i = 0; i < Lines; ++i) burst += "isready\n";
    const auto start = std::chrono::steady_clock::now();
    engine.SendRaw(burst);
    for (int i = 0; i < Lines; ++i) ASSERT_TRUE(engine.WaitForLine("readyok", 30s)) << i << engine.Transcript();
    const auto took = std::chrono::steady_clock::now() - start;
    // Windows sleeps 16 ms before each line; the timer may round a little short. The
    // Linux builds answer at once, which only an unloaded machine could show.
    if (EngineIsWindows()) {
        EXPECT_GE(took, Lines * 15ms);
    }

    engine.Send("stop");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
}

TEST(Platform, SearchThreadIsSeenToEndOnceItHasAnswered) {
    // perft, like TEST, is refused while the search thread runs: whether it is obeyed
    // shows what the command loop learnt about the thread.
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go infinite");
    engine.Send("perft 1");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 30s)) << engine.Transcript();
    engine.Send("stop");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
    for (const std::string& line : engine.Lines())
        EXPECT_EQ(line.rfind("Nodes searched", 0), std::string::npos) << "perft ran during the search";

    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 30s)) << engine.Transcript();
    engine.Send("perft 1");
    ASSERT_TRUE(engine.WaitForLine("Nodes searched: 20", 30s)) << engine.Transcript();

    // A search that ends by itself is seen to end as well.
    engine.Send("go depth 1");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 30s)) << engine.Transcript();
    engine.Send("perft 1");
    ASSERT_TRUE(engine.WaitForLine("Nodes searched: 20", 30s)) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
}
