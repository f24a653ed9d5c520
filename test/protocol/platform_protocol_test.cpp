// Line ends as each build writes them: on Windows the unflushed lines go through the
// text-mode C stream (CR LF) while every reply line is one raw write ending in LF alone.
#include <gtest/gtest.h>

#include "engine_process.h"

TEST(Platform, BannerEndsLikeAnUnflushedLineAndRepliesWithLfAlone) {
    EngineProcess engine;
    engine.Send("uci");
    ASSERT_TRUE(engine.WaitForLine("uciok", 10s)) << engine.Transcript();
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 10s)) << engine.Transcript();
    const std::vector<std::string> raw = engine.RawLines();
    ASSERT_EQ(raw.size(), 8u) << engine.Transcript();
    EXPECT_EQ(raw[0], UnflushedLine("Kovrant v 1.1d"));
    for (std::size_t i = 1; i < raw.size(); ++i)
        EXPECT_TRUE(raw[i].empty() || raw[i].back() != '\r') << "reply line " << i << " ends with CR LF";
    EXPECT_EQ(raw.back(), "readyok");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
}
