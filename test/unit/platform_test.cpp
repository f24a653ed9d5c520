// platform: the search thread's start, end and join, the threads' blocks, and the clock.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <vector>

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

namespace {
// Blocks seen by threads that run at once: each reads its own, for as long as it runs,
// whatever the others set; a thread started without one reads none.
constexpr int BlockThreads = 4;
int Blocks[BlockThreads];
std::atomic<int> BlockThreadsIn{0};
void* SeenFirst[BlockThreads + 1];
void* SeenLast[BlockThreads + 1];

void ReadBlockTwice(void* argument) {
    const int index = int(reinterpret_cast<std::intptr_t>(argument));
    SeenFirst[index] = ThreadBlock();
    BlockThreadsIn.fetch_add(1);
    while (BlockThreadsIn.load() < BlockThreads + 1) SleepMs(1);
    SeenLast[index] = ThreadBlock();
}
void ReadNoBlock() { ReadBlockTwice(reinterpret_cast<void*>(std::intptr_t(BlockThreads))); }
}  // namespace

TEST(Platform, EachThreadReadsTheBlockItWasStartedWith) {
    void* const own = ThreadBlock();
    BlockThreadsIn = 0;
    std::vector<ThreadId> threads;
    for (int i = 0; i < BlockThreads; ++i) {
        threads.push_back(StartThread(ReadBlockTwice, reinterpret_cast<void*>(std::intptr_t(i)), &Blocks[i]));
        ASSERT_NE(threads.back(), 0u) << "thread " << i;
    }
    threads.push_back(StartThread(ReadNoBlock));
    ASSERT_NE(threads.back(), 0u);
    for (const ThreadId thread : threads) WaitForThread(thread);
    for (int i = 0; i < BlockThreads; ++i) {
        EXPECT_EQ(SeenFirst[i], &Blocks[i]) << "thread " << i << " as it started";
        EXPECT_EQ(SeenLast[i], &Blocks[i]) << "thread " << i << " once every thread had set its block";
    }
    EXPECT_EQ(SeenFirst[BlockThreads], nullptr);
    EXPECT_EQ(SeenLast[BlockThreads], nullptr);
    EXPECT_EQ(ThreadBlock(), own) << "the starting thread's block";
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
