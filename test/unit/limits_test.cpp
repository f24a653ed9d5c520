// search/limits: GO's words and which searches end by themselves.
#include "search/limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/words.h"
#include "eval/eval.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/attack.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/keys.h"
#include "position/movemake.h"
#include "search/control.h"
#include "search/nodes.h"
#include "search/report.h"
#include "search/sortmoves.h"
#include "search/think.h"
#include "search/timeman.h"
#include "search_fixture.h"

namespace {
class Limits : public SearchFixture {};
}  // namespace

// ---------------------------------------------------------------------------
// GO words

TEST_F(Limits, GoWordsFillTheLimitsInAnyCaseAndOrder) {
    std::string rest =
        "Depth 12 WTIME 1000 btime 2000 winc 10 binc 20 movestogo 7 mate 3 nodes 500 "
        "movetime 900 searchmoves e2e4 infinite";
    ReadGoLimits(rest);
    EXPECT_EQ(SearchLimits.depth, 12);
    EXPECT_EQ(SearchLimits.wtime, 1000);
    EXPECT_EQ(SearchLimits.btime, 2000);
    EXPECT_EQ(SearchLimits.winc, 10);
    EXPECT_EQ(SearchLimits.binc, 20);
    EXPECT_EQ(SearchLimits.movestogo, 7);
    EXPECT_EQ(SearchLimits.mate, 3);
    EXPECT_EQ(SearchLimits.nodes, 500);
    EXPECT_EQ(SearchLimits.movetime, 900);
    EXPECT_TRUE(SearchLimits.infinite);
    EXPECT_TRUE(SearchLimits.clockGiven);
    EXPECT_FALSE(PonderSearch.load());

    rest = "ponder depth 3 depth 5";
    ReadGoLimits(rest);  // everything reset first; a later repetition wins
    EXPECT_EQ(SearchLimits.depth, 5);
    EXPECT_EQ(SearchLimits.wtime, 0);
    EXPECT_FALSE(SearchLimits.infinite);
    EXPECT_FALSE(SearchLimits.clockGiven);
    EXPECT_TRUE(PonderSearch.load());
    rest = "";
    ReadGoLimits(rest);
    EXPECT_FALSE(PonderSearch.load());
}

TEST_F(Limits, GoNumbersSaturateAndSmallFieldsKeepTheirLowByte) {
    std::string rest = "wtime 99999999999 btime -99999999999 depth 259 movestogo 256";
    ReadGoLimits(rest);
    EXPECT_EQ(SearchLimits.wtime, INT32_MAX);
    EXPECT_EQ(SearchLimits.btime, INT32_MIN);
    EXPECT_EQ(SearchLimits.depth, 3);
    EXPECT_EQ(SearchLimits.movestogo, 0);
}

TEST_F(Limits, GoWordThatIsNoNumberIsDiagnosedAndIgnored) {
    std::string rest = "depth 4 depth x5 movetime 2.5 wtime";
    ::testing::internal::CaptureStderr();
    ReadGoLimits(rest);
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SearchLimits.depth, 4);
    EXPECT_EQ(SearchLimits.movetime, 0);
    EXPECT_EQ(SearchLimits.wtime, 0);
    EXPECT_TRUE(SearchLimits.clockGiven);  // a clock word still limits the search
    EXPECT_TRUE(SearchLimits.movetimeGiven);
    EXPECT_NE(diagnostics.find("kovrant: go: depth"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("x5"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("go: movetime"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("go: wtime"), std::string::npos) << diagnostics;
}

struct EndsCase {
    const char* go;
    bool endsByItself;
};

class EndsByItself : public ::testing::TestWithParam<EndsCase> {};

TEST_P(EndsByItself, OnlyLimitedSearchesThatNeitherPonderNorRunInfinite) {
    std::string rest = GetParam().go;
    ReadGoLimits(rest);
    EXPECT_EQ(SearchEndsByItself(), GetParam().endsByItself) << GetParam().go;
    PonderSearch.store(false);
}

INSTANTIATE_TEST_SUITE_P(Limits, EndsByItself,
                         ::testing::Values(EndsCase{"depth 3", true}, EndsCase{"movetime 100", true},
                                           EndsCase{"wtime 1000 btime 1000", true}, EndsCase{"btime 5", true},
                                           EndsCase{"", false}, EndsCase{"nodes 1000", true},
                                           EndsCase{"nodes 1000 infinite", false}, EndsCase{"mate 3", false},
                                           EndsCase{"mate 3 movetime 500", true}, EndsCase{"infinite", false},
                                           EndsCase{"depth 3 infinite", false},
                                           EndsCase{"ponder wtime 1000 btime 1000", false},
                                           EndsCase{"ponder depth 2", false}));
