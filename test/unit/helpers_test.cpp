// search/helpers: the pool of helper threads that search beside the search thread.
#include "search/helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/commands.h"
#include "platform/platform.h"
#include "platform/testhooks.h"
#include "search/control.h"
#include "search/think.h"
#include "search/threadstate.h"
#include "search_fixture.h"

namespace {

class HelperPool : public SearchFixture {
protected:
    void TearDown() override {
        RefuseThreadStart(false);
        EndHelpers();
        SearchFixture::TearDown();
    }
    // SetThreads with its standard error.
    static std::string SetThreadsSaying(std::int32_t threads) {
        ::testing::internal::CaptureStderr();
        SetThreads(threads);
        return ::testing::internal::GetCapturedStderr();
    }
    // GO on the search thread; whether it answered once the thread has ended (the flag
    // rises just before the bestmove line: the Windows build writes its lines to the
    // console handle, which the test's capture does not see).
    static bool Go(const char* words) {
        ReadGoWords(words);
        GoCommand();
        if (SearchThreadId != 0) WaitForThread(SearchThreadId);
        SearchThreadId = 0;
        return SearchAnswered.load();
    }
};

// A helper that the system will not start is said once, with the threads that do search;
// the setting is searched with those, and a later setting starts its helpers afresh.
TEST_F(HelperPool, AHelperThatCannotStartIsSaidOnceAndTheOthersSearch) {
    RefuseThreadStart(true);
    EXPECT_EQ(SetThreadsSaying(4),
              "kovrant: setoption: Threads: helper 1 could not be started; searching with 1 thread\n");
    EXPECT_EQ(PoolHelpers(), 0);
    RefuseThreadStart(false);  // the search thread's own start is refused too
    EXPECT_TRUE(Go("depth 3"));

    EXPECT_EQ(SetThreadsSaying(3), "");
    EXPECT_EQ(PoolHelpers(), 2);
    EXPECT_TRUE(Go("depth 3"));
    EndHelpers();
    EXPECT_EQ(PoolHelpers(), 0);
    EXPECT_EQ(ThreadsOption, 1);
}

// Each setting replaces the pool before it: Threads - 1 helpers, however many ran before.
TEST_F(HelperPool, EachSettingStartsThreadsLessOneHelpers) {
    for (const std::int32_t threads : {2, 8, 1, 256, 3, 3, 1}) {
        EXPECT_EQ(SetThreadsSaying(threads), "") << threads;
        EXPECT_EQ(PoolHelpers(), threads - 1) << threads;
        EXPECT_EQ(ThreadsOption, threads);
    }
}

// A helper searches from the position the search thread was given, until it stops: each
// publishes a count of its own, and the search's count is theirs and the search thread's.
TEST_F(HelperPool, HelpersSearchUntilTheSearchThreadAnswers) {
    SetThreads(3);
    for (const char* fen : {StartFen, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"}) {
        ASSERT_TRUE(LoadFen(fen));
        EXPECT_TRUE(Go("movetime 300")) << fen;
        std::int64_t total = LoopThreadState.nodes;
        for (int i = 1; i <= 2; ++i) {
            const std::int64_t nodes = HelperStates[i]->sharedNodes.load();
            EXPECT_GT(nodes, 0) << "helper " << i << " " << fen;
            total += nodes;
            // Each helper's own copy: the position searched, not the one of the search before.
            EXPECT_EQ(HelperStates[i]->position.plies[0].key, PlyStack[0].key) << "helper " << i << " " << fen;
            const Piece* board = HelperStates[i]->position.board;
            EXPECT_EQ(std::memcmp(board, ThisPosition().board, sizeof ThisPosition().board), 0)
                << "helper " << i << " " << fen;
        }
        EXPECT_EQ(SearchNodes(), total) << fen;
    }
}

// The search thread's results replace the helpers' deeper ones for the same positions
// only while helpers search with it; a helper's, and a search of one thread, keep the
// depth rule.
TEST_F(HelperPool, OnlyTheSearchThreadOfAThreadedSearchStoresOverHelpers) {
    SetThreads(3);
    EXPECT_TRUE(Go("depth 6"));
    EXPECT_EQ(StoresOverDeeper, &LoopThreadState.position);
    SetThreads(1);
    EXPECT_TRUE(Go("depth 3"));
    EXPECT_EQ(StoresOverDeeper, nullptr);
}

}  // namespace
