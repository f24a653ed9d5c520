// search/think: the principal variation into the table, and GO without a search thread.
#include "search/think.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/words.h"
#include "eval/eval.h"
#include "eval/param.h"
#include "frontend/commands.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "platform/testhooks.h"
#include "position/attack.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/keys.h"
#include "position/movemake.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/nodes.h"
#include "search/report.h"
#include "search/sortmoves.h"
#include "search/timeman.h"
#include "search_fixture.h"

namespace {
// Covers two duties around a search: StorePv writing a finished line into the hash table, and
// GoCommand answering when no search thread can start. The first tests store a line from the start
// position and read it back with ProbeEntry into the PlyStack records. The parameterised test
// passes words to ReadGoWords, runs GoCommand with stdout and stderr captured, and checks the
// text. The refusal of threads outlives a test body, so TearDown lifts it.
class Think : public SearchFixture {};
}  // namespace

// ---------------------------------------------------------------------------
// Principal variation into the table

TEST_F(Think, StorePvWritesExactEntriesAlongTheLineAndRestoresTheBoard) {
    LoadAt(StartFen, 0);
    Piece before[256];
    std::memcpy(before, ThisPosition().board, sizeof ThisPosition().board);
    const Move e4 = EncodeMove(E2, E4), e5 = EncodeMove(E7, E5), nf3 = EncodeMove(G1, F3);
    // A leftover threat flag in the root's slot does not survive the write.
    PlyStack[0].hashBound = LowerBound;
    PlyStack[0].mateThreat = true;
    // Depth 9 is deeper than the 5 StorePv writes at the root, so the checks at ply 0 pass only if
    // the exact entry replaces a deeper bound holding another move.
    StoreEntry(9, 0, 11, nf3);
    PvLine line{};
    // words[0] holds the length and the moves lie in reverse: the first move of the line is at
    // words[3], the last at words[1].
    line.words[0] = 3;
    line.words[3] = std::int32_t(e4);
    line.words[2] = std::int32_t(e5);
    line.words[1] = std::int32_t(nf3);
    StorePv(37, 5, line);
    EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof ThisPosition().board), 0);

    const Move expectedMove[3] = {e4, e5, nf3};
    const std::int32_t expectedScore[3] = {37, -37, 37};
    for (int p = 0; p < 3; ++p) {
        // Probing ply p relies on the MakeMove that ended the previous pass, which brought the
        // board and the ply's record to that position. Score signs alternate with the side to move
        // and depth drops by one each ply: at p = 1 the entry is e5, -37, depth 4.
        ProbeEntry(std::uint8_t(p));
        EXPECT_EQ(PlyStack[p].hashBound, ExactBound) << p;
        EXPECT_EQ(PlyStack[p].hashMove, expectedMove[p]) << p;
        EXPECT_EQ(PlyStack[p].hashScore, expectedScore[p]) << p;
        EXPECT_EQ(PlyStack[p].hashDepth, 5 - p) << p;
        EXPECT_FALSE(PlyStack[p].mateThreat) << p;
        ASSERT_TRUE(MakeMove(expectedMove[p], std::uint8_t(p)));
    }
}

// The limit itself is still stored: 99900 goes in, 99901 and -99901 do not. The refused scores
// must come first, since an entry already stored would make the NoBound check fail.
TEST_F(Think, StorePvLeavesMateScoresOut) {
    LoadAt(StartFen, 0);
    PvLine line{};
    line.words[0] = 1;
    line.words[1] = std::int32_t(EncodeMove(E2, E4));
    StorePv(99901, 5, line);
    StorePv(-99901, 5, line);
    ProbeEntry(0);
    EXPECT_EQ(PlyStack[0].hashBound, NoBound);
    StorePv(99900, 5, line);
    ProbeEntry(0);
    EXPECT_EQ(PlyStack[0].hashBound, ExactBound);
}

// ---------------------------------------------------------------------------
// GO without a search thread

struct ThreadlessCase {
    const char* name;
    const char* go;  // the words after GO
};

class ThreadlessGo : public SearchFixture, public ::testing::WithParamInterface<ThreadlessCase> {
protected:
    void TearDown() override {
        // Reached even when the ASSERT_NE in the body returns early, so no later test inherits the
        // refusal.
        RefuseThreadStart(false);
        SearchFixture::TearDown();
    }
};

// A search thread that cannot start is diagnosed once, and GO still answers: the search
// runs on the caller's thread, and one that would wait for STOP or PONDERHIT ends by itself.
TEST_P(ThreadlessGo, IsDiagnosedAndStillAnswersWithABestmove) {
    const ThreadlessCase& c = GetParam();
    RefuseThreadStart(true);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    ReadGoWords(c.go);
    GoCommand();
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string diagnostic = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(diagnostic,
              "kovrant: go: the search thread could not be started; searching on the command loop's "
              "thread\n")
        << c.name;
    EXPECT_EQ(SearchThreadId, 0u) << c.name;
    EXPECT_TRUE(SearchAnswered.load()) << c.name;
    const std::size_t at = out.rfind("bestmove ");
    ASSERT_NE(at, std::string::npos) << c.name << "\n" << out;
    EXPECT_TRUE(at == 0 || out[at - 1] == '\n') << out;
    // The first newline after bestmove must be the last character of the output: for "bestmove
    // e2e4\n" alone, at is 0 and the newline is at 13, which is size 14 less 1.
    EXPECT_EQ(out.find('\n', at), out.size() - 1) << "bestmove is the last line\n" << out;
    EXPECT_LT(took, std::chrono::seconds(20)) << c.name;  // generous: it must end at all
}

INSTANTIATE_TEST_SUITE_P(Think, ThreadlessGo,
                         ::testing::Values(ThreadlessCase{"Depth", "depth 3"},
                                           ThreadlessCase{"Infinite", "infinite"},
                                           ThreadlessCase{"Ponder", "ponder wtime 2000 btime 2000"},
                                           ThreadlessCase{"NoLimit", ""}, ThreadlessCase{"MateOnly", "mate 2"}),
                         [](const ::testing::TestParamInfo<ThreadlessCase>& p) {
                             return std::string(p.param.name);
                         });
