// platform: the search thread's start, end and join, and the clock.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {
std::atomic<bool> Release{false};
std::atomic<int> Runs{0};

void WaitForRelease() {
    while (!Release.load()) SleepMs(1);
    Runs.fetch_add(1);
}

// Polls ThreadHasEnded as the command loop does, for at most about ten seconds.
bool EndsWithinTenSeconds(ThreadId thread) {
    for (int i = 0; i < 10000; ++i) {
        if (ThreadHasEnded(thread)) return true;
        SleepMs(1);
    }
    return false;
}
}  // namespace

TEST(Platform, ThreadRunsUntilItReturnsAndIsSeenToEnd) {
    Release = false;
    Runs = 0;
    const ThreadId thread = StartThread(WaitForRelease);
    ASSERT_NE(thread, 0u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(ThreadHasEnded(thread)) << "a thread still waiting was reported ended";
        SleepMs(5);
    }
    Release = true;
    ASSERT_TRUE(EndsWithinTenSeconds(thread));
    EXPECT_EQ(Runs.load(), 1);
}

TEST(Platform, WaitForThreadReturnsOnceTheThreadHasRun) {
    Release = false;
    Runs = 0;
    const ThreadId thread = StartThread(WaitForRelease);
    ASSERT_NE(thread, 0u);
    SleepMs(5);
    Release = true;
    WaitForThread(thread);
    EXPECT_EQ(Runs.load(), 1);
}

TEST(Platform, ThreadsCanBeStartedOneAfterAnother) {
    // One search per GO for a whole game: every ended thread's resources come back.
    Release = true;
    Runs = 0;
    for (int i = 0; i < 200; ++i) {
        const ThreadId thread = StartThread(WaitForRelease);
        ASSERT_NE(thread, 0u) << "start " << i;
        if (i % 2 == 0)
            ASSERT_TRUE(EndsWithinTenSeconds(thread)) << "start " << i;
        else
            WaitForThread(thread);
    }
    EXPECT_EQ(Runs.load(), 200);
}

TEST(Platform, ClockSeedsTakenOneAfterAnotherDiffer) {
    // Engines started in the same second must not draw alike: the seed changes from call
    // to call, not with the clock's seconds.
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < 16; ++i) seeds.insert(ClockSeed());
    EXPECT_EQ(seeds.size(), 16u);
}

TEST(Platform, ClockMicrosAdvancesWithASleep) {
    const std::int64_t before = ClockMicros();
    SleepMs(20);
    const std::int64_t after = ClockMicros();
    EXPECT_GE(after - before, 19000);
    EXPECT_LT(after - before, 10000000);  // generous: only a broken unit would miss it
}
