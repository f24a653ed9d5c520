// The bench command: its node total is the search's signature, the same on every build.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

std::string SignatureFromFile() {
    std::ifstream file(KOVRANT_BENCH_SIGNATURE_FILE);
    std::string total;
    file >> total;
    return total;
}

// The node count and the speed as engine-testing frameworks read them from bench's
// output: every character that is neither a letter, a digit nor a space becomes a space,
// and the last lines that then start "Nodes searched" and "Nodes second" give the last
// word of each.
struct FrameworkFigures {
    std::string nodes, nodesPerSecond;
};
FrameworkFigures ReadAsAFramework(const std::vector<std::string>& lines) {
    FrameworkFigures figures;
    for (std::string line : lines) {
        for (char& c : line) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ') c = ' ';
        }
        std::istringstream words(line);
        std::vector<std::string> split;
        for (std::string word; words >> word;) split.push_back(word);
        if (split.size() < 3 || split[0] != "Nodes") continue;
        if (split[1] == "searched") figures.nodes = split.back();
        if (split[1] == "second") figures.nodesPerSecond = split.back();
    }
    return figures;
}

bool IsWholeNumber(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// A whole bench takes seconds on a Release build and far longer under sanitizers or wine.
constexpr auto BenchTimeout = 900s;

}  // namespace

// Named Slow so that a quick run can leave it out. The Hash and Threads options and the
// position set before must not change the total: bench starts every search from its own
// state. Its last two lines are what a testing framework reads.
TEST(SlowBench, NodeTotalIsTheSignatureWhateverCameBefore) {
    const std::string signature = SignatureFromFile();
    ASSERT_FALSE(signature.empty()) << "no signature in " << KOVRANT_BENCH_SIGNATURE_FILE;

    EngineProcess engine;
    engine.Send("setoption name Hash value 4");
    engine.Send("setoption name Threads value 1");
    engine.Send("position startpos moves e2e4 e7e5 g1f3");
    engine.Send("bench");
    ASSERT_TRUE(engine.WaitForPrefix("Nodes searched: ", BenchTimeout)) << engine.Transcript();
    EXPECT_EQ(engine.LastMatch(), "Nodes searched: " + signature)
        << "the search's behaviour changed; a change meant to change it updates " << KOVRANT_BENCH_SIGNATURE_FILE;
    ASSERT_TRUE(engine.WaitForPrefix("Nodes/second: ", 10s)) << engine.Transcript();
    const std::vector<std::string> lines = engine.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Nodes searched: " + signature) << engine.Transcript();
    const FrameworkFigures figures = ReadAsAFramework(lines);
    EXPECT_EQ(figures.nodes, signature) << engine.Transcript();
    EXPECT_TRUE(IsWholeNumber(figures.nodesPerSecond)) << engine.Transcript();
    EXPECT_NE(figures.nodesPerSecond, "0") << engine.Transcript();

    // Afterwards the engine is as after UCINEWGAME: the start position, not the one set.
    engine.Send("eval");
    ASSERT_TRUE(engine.WaitForPrefix("Evaluation: ", 10s)) << engine.Transcript();
    const std::string afterBench = engine.LastMatch();
    engine.Send("ucinewgame");
    engine.Send("eval");
    ASSERT_TRUE(engine.WaitForPrefix("Evaluation: ", 10s)) << engine.Transcript();
    EXPECT_EQ(afterBench, engine.LastMatch());
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
    EXPECT_EQ(engine.StandardError(), "");
}

// bench searches on one thread whatever Threads says: set before it, and after a search
// of several threads and a pool started afresh, it counts the same total. Its first
// position answers within seconds on any build, so a bench that hangs fails before long.
TEST(SlowBench, NodeTotalIsTheSignatureWhateverThreadsSays) {
    const std::string signature = SignatureFromFile();
    ASSERT_FALSE(signature.empty()) << "no signature in " << KOVRANT_BENCH_SIGNATURE_FILE;
    const std::vector<std::vector<std::string>> setups = {
        {"setoption name Threads value 4"},
        {"setoption name Threads value 4", "position startpos", "go depth 5", "setoption name Threads value 3"},
    };
    for (const std::vector<std::string>& setup : setups) {
        EngineProcess engine;
        for (const std::string& command : setup) {
            engine.Send(command);
            if (command.rfind("go ", 0) == 0) {
                ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
            }
        }
        engine.Send("bench");
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 120s)) << setup.back() << "\n" << engine.Transcript();
        ASSERT_TRUE(engine.WaitForPrefix("Nodes searched: ", BenchTimeout)) << engine.Transcript();
        EXPECT_EQ(engine.LastMatch(), "Nodes searched: " + signature) << setup.back();
        // The pool searches again afterwards.
        engine.Send("go depth 4");
        ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
        EXPECT_NE(engine.LastMatch(), "bestmove 0000");
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(10s), 0);
        EXPECT_EQ(engine.StandardError(), "");
    }
}
