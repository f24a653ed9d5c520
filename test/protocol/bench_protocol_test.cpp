// The bench command: its node total is the search's signature, the same on every build.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine_process.h"

namespace {

std::string SignatureFromFile() {
    std::ifstream file(KOVRANT_BENCH_SIGNATURE_FILE);
    std::string total;
    file >> total;
    return total;
}

// A whole bench takes seconds on a Release build and far longer under sanitizers or wine.
constexpr auto BenchTimeout = 900s;

}  // namespace

// Named Slow so that a quick run can leave it out. The Hash option and the position set
// before must not change the total: bench starts every search from its own state.
TEST(SlowBench, NodeTotalIsTheSignatureWhateverCameBefore) {
    const std::string signature = SignatureFromFile();
    ASSERT_FALSE(signature.empty()) << "no signature in " << KOVRANT_BENCH_SIGNATURE_FILE;

    EngineProcess engine;
    engine.Send("setoption name Hash value 4");
    engine.Send("position startpos moves e2e4 e7e5 g1f3");
    engine.Send("bench");
    ASSERT_TRUE(engine.WaitForPrefix("Nodes searched: ", BenchTimeout)) << engine.Transcript();
    EXPECT_EQ(engine.LastMatch(), "Nodes searched: " + signature)
        << "the search's behaviour changed; a change meant to change it updates " << KOVRANT_BENCH_SIGNATURE_FILE;
    ASSERT_TRUE(engine.WaitForPrefix("Nodes/second: ", 10s)) << engine.Transcript();
    EXPECT_NE(engine.LastMatch().find_first_of("0123456789"), std::string::npos);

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
