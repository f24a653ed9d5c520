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
#include "frontend/commands.h"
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
// Feeds GO word strings to ReadGoWords and checks what SearchEndsByItself then answers, one case
// per string. The answer travels through global search state, so the words must be read before the
// question is asked.
class Limits : public SearchFixture {};
}  // namespace

struct EndsCase {
    const char* go;
    bool endsByItself;
};

class EndsByItself : public ::testing::TestWithParam<EndsCase> {};

TEST_P(EndsByItself, OnlyLimitedSearchesThatNeitherPonderNorRunInfinite) {
    // No limits are cleared here between cases: the empty string, run after "btime 5", expects
    // false, so reading must drop the earlier limits.
    ReadGoWords(GetParam().go);
    EXPECT_EQ(SearchEndsByItself(), GetParam().endsByItself) << GetParam().go;
    // The flag outlives the test, so a "ponder" case must not leave it set for the next; EXPECT_EQ
    // lets this line run even after a mismatch.
    PonderSearch.store(false);
}

// One clock suffices ("btime 5"), a mate goal alone does not, and infinite or ponder overrides a
// depth limit.
INSTANTIATE_TEST_SUITE_P(Limits, EndsByItself,
                         ::testing::Values(EndsCase{"depth 3", true}, EndsCase{"movetime 100", true},
                                           EndsCase{"wtime 1000 btime 1000", true}, EndsCase{"btime 5", true},
                                           EndsCase{"", false}, EndsCase{"nodes 1000", true},
                                           EndsCase{"nodes 1000 infinite", false}, EndsCase{"mate 3", false},
                                           EndsCase{"mate 3 movetime 500", true}, EndsCase{"infinite", false},
                                           EndsCase{"depth 3 infinite", false},
                                           EndsCase{"ponder wtime 1000 btime 1000", false},
                                           EndsCase{"ponder depth 2", false}));
