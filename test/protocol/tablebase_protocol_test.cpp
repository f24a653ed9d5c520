// Syzygy tables over the protocol: loading them, tbhits, the bad paths, and endings played
// out by the engine against itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

// Skips a test when the engine reads no tables or the test tables are not there.
#define REQUIRE_TABLES()                                                                     \
    do {                                                                                     \
        if (!EngineHasTablebases()) GTEST_SKIP() << "the engine under test reads no tables"; \
        if (!std::filesystem::exists(SyzygyTestFolder() + "/KQvK.rtbw"))                     \
            GTEST_SKIP() << "no Syzygy tables in " << SyzygyTestFolder();                    \
    } while (0)

std::string SetPath(const std::string& folders) { return "setoption name SyzygyPath value " + folders; }

// The lines of the transcript that begin with prefix.
std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// The number after " tbhits " in line, -1 when it has none.
long long TableHits(const std::string& line) {
    static const std::regex hits(" tbhits ([0-9]+)( |$)");
    std::smatch m;
    return std::regex_search(line, m, hits) ? std::stoll(m[1]) : -1;
}

// Loading says nothing on standard output: readyok is the only reply. Each bad path is
// diagnosed in one line and leaves the tables off, so that a search of a covered
// position shows no tbhits; the good one after it turns them on.
TEST(Tablebases, BadPathsAreDiagnosedOnceAndLeaveProbingOff) {
    REQUIRE_TABLES();
    const std::string empty = (std::filesystem::temp_directory_path() / "kovrant-no-tables").string();
    std::filesystem::create_directories(empty);
    struct BadPath {
        std::string value;
        std::string diagnostic;
    };
    const std::vector<BadPath> cases = {
        {"/no/such/folder",
         "kovrant: setoption: SyzygyPath '/no/such/folder' holds no Syzygy table (no folder "
         "'/no/such/folder'); no tables are probed\n"},
        {empty, "kovrant: setoption: SyzygyPath '" + empty + "' holds no Syzygy table; no tables are probed\n"},
    };
    for (const BadPath& c : cases) {
        const EngineRun run = RunEngine(SetPath(SyzygyTestFolder()) + "\n" + SetPath(c.value) +
                                        "\nisready\nposition fen 8/8/3k4/8/8/8/5r2/KQ6 w - - 0 1\ngo depth 6\n");
        std::string diagnostics = run.standardError;  // the Windows programs end it with CR LF
        diagnostics.erase(std::remove(diagnostics.begin(), diagnostics.end(), '\r'), diagnostics.end());
        EXPECT_EQ(diagnostics, c.diagnostic) << c.value;
        ASSERT_GE(run.lines.size(), 2u);
        EXPECT_EQ(run.lines[1], "readyok") << c.value;  // after the banner, nothing but readyok
        for (const std::string& line : LinesStarting(run.lines, "info depth")) {
            if (line.find(" pv") != std::string::npos) {
                EXPECT_EQ(TableHits(line), -1) << line;
            }
        }
        EXPECT_EQ(run.status, 0);
    }
}

// A folder whose name has spaces, at the end of a list of many folders (most of them
// missing: one diagnostic names them), loads; <empty> unloads again.
TEST(Tablebases, APathWithSpacesInAListOfManyFoldersLoads) {
    REQUIRE_TABLES();
    const std::filesystem::path spaced = std::filesystem::temp_directory_path() / "kovrant tables with spaces";
    std::filesystem::create_directories(spaced);
    for (const char* name : {"KQvK.rtbw", "KQvK.rtbz", "KQvKR.rtbw", "KQvKR.rtbz", "KRvK.rtbw", "KRvK.rtbz"})
        std::filesystem::copy_file(std::filesystem::path(SyzygyTestFolder()) / name, spaced / name,
                                   std::filesystem::copy_options::overwrite_existing);
    const char separator = EngineIsWindows() ? ';' : ':';
    std::string list;
    for (int k = 0; k < 40; ++k) list += "/no/folder/" + std::to_string(k) + separator;
    list += spaced.string();

    EngineProcess engine;
    engine.Send(SetPath(list));
    engine.Send("position fen 8/8/3k4/8/8/8/5r2/KQ6 w - - 0 1");
    engine.Send("go depth 8");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 20s)) << engine.Transcript();
    const std::vector<std::string> reports = LinesStarting(engine.Lines(), "info depth 8 ");
    ASSERT_FALSE(reports.empty()) << engine.Transcript();
    EXPECT_GE(TableHits(reports.back()), 1) << reports.back();
    const std::string diagnostics = engine.StandardError();
    EXPECT_NE(diagnostics.find("no folder '/no/folder/0', "), std::string::npos) << engine.Transcript();
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1) << diagnostics;

    engine.Send(SetPath("<empty>"));
    engine.Send("go depth 6");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 20s)) << engine.Transcript();
    std::vector<std::string> lines = engine.Lines();
    lines.erase(lines.begin(), std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
                    return line.rfind("bestmove", 0) == 0;
                }));
    for (const std::string& line : LinesStarting(lines, "info depth 6 ")) {
        if (line.find(" pv") != std::string::npos) {
            EXPECT_EQ(TableHits(line), -1) << line;
        }
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(5s), 0);
    std::filesystem::remove_all(spaced);
}

// tbhits come after hashfull, in the info depth and info nodes lines alike, and never fall
// within a search. SyzygyPath given during a search waits for its bestmove, as Hash does.
TEST(Tablebases, TableHitsRiseWithinASearchAndTheOptionWaitsForTheSearch) {
    REQUIRE_TABLES();
    EngineProcess engine;
    engine.Send("position fen 8/8/3k4/8/8/2n5/1r6/KQ6 w - - 0 1");
    engine.Send("go infinite");
    engine.Send(SetPath(SyzygyTestFolder()));  // stops the search, then loads
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 20s)) << engine.Transcript();
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << engine.Transcript();
    engine.Send("go nodes 400000");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
    EXPECT_EQ(engine.LastMatch().substr(0, 13), "bestmove b1b2") << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    long long last = 0;
    int probed = 0;
    bool afterFirstBestmove = false;
    for (const std::string& line : lines) {
        if (line.rfind("bestmove", 0) == 0) afterFirstBestmove = true;
        if (line.rfind("info", 0) != 0 || line.find(" currmove ") != std::string::npos) continue;
        const long long hits = TableHits(line);
        if (!afterFirstBestmove) {
            EXPECT_EQ(hits, -1) << line;  // no tables in the first search
            continue;
        }
        ASSERT_GE(hits, last) << line;
        last = hits;
        ++probed;
        EXPECT_TRUE(std::regex_search(line, std::regex(" nps [0-9]+ hashfull [0-9]+ tbhits [0-9]+( |$)")))
            << line;
    }
    EXPECT_GT(probed, 0);
    EXPECT_GT(last, 0);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(5s), 0);
}

// The other Syzygy options may come during a probed search (the search keeps the values it
// began with); the search goes on and answers at STOP.
TEST(Tablebases, TheOtherOptionsMayBeSetDuringAProbedSearch) {
    REQUIRE_TABLES();
    EngineProcess engine;
    engine.Send(SetPath(SyzygyTestFolder()));
    engine.Send("position fen 8/8/8/3k4/8/2n5/1r6/KQ6 w - - 0 1");
    engine.Send("go infinite");
    ASSERT_TRUE(engine.WaitForPrefix("info depth 8 ", 20s)) << engine.Transcript();
    engine.Send("setoption name SyzygyProbeDepth value 3");
    engine.Send("setoption name Syzygy50MoveRule value false");
    engine.Send("setoption name SyzygyProbeLimit value 3");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << engine.Transcript();
    engine.Send("stop");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove b1b2", 20s)) << engine.Transcript();
    EXPECT_EQ(engine.StandardError(), "");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(5s), 0);
}

// Endings played out by the engine against itself with the tables: a won one ends in
// mate within the fifty-move rule, a drawn one is held: no mate in 60 plies.
struct Ending {
    const char* name;
    const char* fen;
    bool won;  // the side to move mates
    int threads;
};
class PlayedOut : public ::testing::TestWithParam<Ending> {};

TEST_P(PlayedOut, WonEndingsAreMatedAndDrawnOnesHeld) {
    REQUIRE_TABLES();
    const Ending& c = GetParam();
    EngineProcess engine;
    engine.Send(SetPath(SyzygyTestFolder()));
    if (c.threads > 1) engine.Send("setoption name Threads value " + std::to_string(c.threads));
    std::string moves;
    bool mated = false;
    std::string lastScore;  // of the last move's search, its final report
    int plies = 0;
    const int limit = c.won ? 102 : 60;  // a won one is mated by the 101st ply
    for (; plies < limit; ++plies) {
        const std::size_t seen = engine.Lines().size();
        engine.Send(std::string("position fen ") + c.fen + (moves.empty() ? "" : " moves" + moves));
        engine.Send("go nodes 20000");
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
        const std::string move = engine.LastMatch().substr(9, engine.LastMatch().find(' ', 9) - 9);
        // No move: mate when the move before it was announced as mate in 1, else stalemate.
        if (move == "0000") {
            mated = lastScore == "mate 1";
            break;
        }
        const std::vector<std::string> lines = engine.Lines();
        for (std::size_t k = seen; k < lines.size(); ++k) {
            const std::size_t score = lines[k].find(" score ");
            if (lines[k].rfind("info depth", 0) == 0 && score != std::string::npos)
                lastScore = lines[k].substr(score + 7, lines[k].find(" pv") - score - 7);
        }
        moves += " " + move;
    }
    if (c.won) {
        EXPECT_TRUE(mated) << c.name << ": no mate after" << moves;
        EXPECT_EQ(plies % 2, 1) << c.name << ": the wrong side was mated after" << moves;
    } else {
        EXPECT_FALSE(mated) << c.name << ": mated after" << moves;
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(5s), 0);
}

INSTANTIATE_TEST_SUITE_P(Syzygy, PlayedOut,
                         ::testing::Values(Ending{"KQvK", "8/8/8/4k3/8/8/8/KQ6 w - - 0 1", true, 1},
                                           Ending{"KRvK", "8/8/8/8/4k3/8/8/R3K3 w - - 0 1", true, 1},
                                           Ending{"KBNvK", "8/8/8/8/8/2k5/8/KBN5 w - - 0 1", true, 1},
                                           Ending{"KPvKWon", "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", true, 1},
                                           Ending{"KQvKR", "8/8/3k4/8/8/8/5r2/KQ6 w - - 0 1", true, 1},
                                           Ending{"KQvKRFourThreads", "8/8/3k4/8/8/8/5r2/KQ6 w - - 0 1", true, 4},
                                           Ending{"KPvKDrawn", "8/8/8/8/8/3k4/3P4/3K4 w - - 0 1", false, 1},
                                           Ending{"KRvKBDrawn", "8/8/8/3bk3/8/8/8/KR6 w - - 0 1", false, 1}),
                         [](const ::testing::TestParamInfo<Ending>& ending) {
                             return std::string(ending.param.name);
                         });

}  // namespace
