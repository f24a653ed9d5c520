// base/clock: whole milliseconds since the clock was started.
#include "base/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Clock, ElapsedMsTruncatesWholeMilliseconds) {
    StartClock();
    EXPECT_EQ(ElapsedMs(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_GE(ElapsedMs(), 25);
}
