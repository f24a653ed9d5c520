// search/timeman: the time budgets of the clock words and the ponder allowance.
#include "search/timeman.h"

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
#include "search/limits.h"
#include "search/nodes.h"
#include "search/report.h"
#include "search/sortmoves.h"
#include "search/think.h"
#include "search_fixture.h"

namespace {
class Timeman : public SearchFixture {};
}  // namespace

// ---------------------------------------------------------------------------
// Time budgets

struct BudgetCase {
    const char* name;
    const char* go;  // the words after GO
    Side side;
    std::int32_t budget;
    std::int32_t soft;
    std::int32_t overhead = DefaultMoveOverhead;  // the Move Overhead option
};

class TimeBudgets : public ::testing::TestWithParam<BudgetCase> {
protected:
    void SetUp() override { ASSERT_TRUE(LoadFen(StartFen)); }
};

TEST_P(TimeBudgets, FollowTheClockFormulas) {
    const BudgetCase& c = GetParam();
    PlyStack[0].side = c.side;
    MoveOverheadOption = c.overhead;
    ReadGoWords(c.go);
    MoveOverheadOption = DefaultMoveOverhead;
    ComputeTimeBudget(PonderSearch.load());
    PonderSearch.store(false);
    EXPECT_EQ(TimeBudget, c.budget) << c.name;
    EXPECT_EQ(SoftLimit, c.soft) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Timeman, TimeBudgets,
    ::testing::Values(
        BudgetCase{"SixtySeconds", "wtime 60000 btime 60000", White, 19400, 1490},
        BudgetCase{"SixtySecondsPonder", "wtime 60000 btime 60000 ponder", White, 3605, 1639},
        BudgetCase{"BlackReadsItsOwnClock", "wtime 1 btime 60000", Black, 19400, 1490},
        BudgetCase{"MovesToGoOne", "movestogo 1 wtime 10000", White, 4350, 4350},
        BudgetCase{"Increment", "wtime 60000 winc 1000", White, 29066, 2456},
        BudgetCase{"MoveTime", "movetime 5000", White, 4970, 0},
        BudgetCase{"ClockReplacesMoveTime", "movetime 5000 wtime 60000", White, 19400, 1490},
        BudgetCase{"NoLimit", "depth 5", White, -1, 0},
        // A movetime is searched to its end less Move Overhead, never less than
        // half of it; a given movetime never leaves the search without a limit.
        BudgetCase{"MoveTime300", "movetime 300", White, 270, 0},
        BudgetCase{"MoveTime299", "movetime 299", White, 269, 0},
        BudgetCase{"MoveTime301", "movetime 301", White, 271, 0},
        BudgetCase{"MoveTime50", "movetime 50", White, 25, 0},
        BudgetCase{"MoveTime60", "movetime 60", White, 30, 0},
        BudgetCase{"MoveTime200", "movetime 200", White, 170, 0},
        BudgetCase{"MoveTime1000", "movetime 1000", White, 970, 0},
        BudgetCase{"MoveTime1000Overhead0", "movetime 1000", White, 1000, 0, 0},
        BudgetCase{"MoveTime1000Overhead300", "movetime 1000", White, 700, 0, 300},
        BudgetCase{"MoveTime600Overhead300", "movetime 600", White, 300, 0, 300},
        BudgetCase{"MoveTime400Overhead300", "movetime 400", White, 200, 0, 300},
        BudgetCase{"MoveTime1000Overhead5000", "movetime 1000", White, 500, 0, 5000},
        BudgetCase{"MoveTime1", "movetime 1", White, 1, 0}, BudgetCase{"MoveTimeZero", "movetime 0", White, 1, 0},
        BudgetCase{"MoveTimeNegative", "movetime -40", White, 1, 0},
        BudgetCase{"OneSecond", "wtime 1000 btime 1000", White, 11, 11},
        BudgetCase{"SmallClockBeatsMoveTime", "wtime 1000 movetime 5000", White, 11, 11},
        BudgetCase{"SixtyMilliseconds", "wtime 60", White, 6, 3},
        BudgetCase{"ClockZero", "wtime 0 btime 0", White, 1, 0},
        BudgetCase{"OnlyTheOpponentsClock", "btime 60000", White, 1, 0},
        BudgetCase{"PonderOneSecond", "wtime 1000 ponder", White, 26, 12},
        // A short clock: the soft limit is half the share where the 500 ms reserve would
        // leave less, so a blitz search does not end at depth 6 with its clock unused.
        BudgetCase{"TenSecondsAndATenth", "wtime 10000 winc 100", White, 3700, 210},
        BudgetCase{"ThreeSeconds", "wtime 3000", White, 400, 45},
        BudgetCase{"OneAndAHalfSeconds", "wtime 1500", White, 20, 20},
        BudgetCase{"OneSecondAndAHundredth", "wtime 1000 winc 10", White, 16, 16},
        BudgetCase{"MovesToGoOnAShortClock", "wtime 5000 movestogo 10", White, 213, 213},
        BudgetCase{"MovesToGoOneTwoSeconds", "wtime 2000 movestogo 1", White, 425, 425},
        // a share of 998 ms: 499 beats the reserve's 498; from 1000 ms the reserve rules
        BudgetCase{"ShareJustUnderOneSecond", "wtime 30240", White, 9480, 499},
        BudgetCase{"ShareOfOneSecond", "wtime 30300", White, 9500, 500},
        // no time left over the 300 ms margin: the fallback budget
        BudgetCase{"ThreeHundredMilliseconds", "wtime 300", White, 30, 15},
        // A clock keeps Move Overhead back where it is more than the 300 ms margin:
        // up to 300 every clock budget is as without it.
        BudgetCase{"SixtySecondsOverhead0", "wtime 60000 btime 60000", White, 19400, 1490, 0},
        BudgetCase{"SixtySecondsOverhead300", "wtime 60000 btime 60000", White, 19400, 1490, 300},
        BudgetCase{"TenSecondsAndATenthOverhead300", "wtime 10000 winc 100", White, 3700, 210, 300},
        BudgetCase{"SixtySecondsOverhead5000", "wtime 60000 btime 60000", White, 17833, 1333, 5000},
        BudgetCase{"MovesToGoOneOverhead5000", "movestogo 1 wtime 10000", White, 2000, 2000, 5000},
        BudgetCase{"TenSecondsAndATenthOverhead5000", "wtime 10000 winc 100", White, 2133, 131, 5000},
        BudgetCase{"MovetimeBesideAClockOverhead5000", "movetime 1000 wtime 60000", White, 17833, 1333, 5000},
        // a clock that Move Overhead takes whole: the fallback budget of the clock
        BudgetCase{"ThreeSecondsOverhead5000", "wtime 3000", White, 300, 150, 5000}));

// ---------------------------------------------------------------------------
// The ponder allowance

TEST_F(Timeman, PonderAllowanceIsElevenTenthsTruncatedForEveryClock) {
    // With one move to go the budget is the soft limit, and pondering applies the tenth
    // more to both: every build must give exactly these integers, also where the
    // product is a whole number (1490 * 1.1 = 1639).
    for (std::int32_t wtime = 1300; wtime <= 400000; wtime += 7) {
        ReadGoWords("movestogo 1 wtime " + std::to_string(wtime));
        ComputeTimeBudget(true);
        const std::int64_t remaining = wtime - 300;
        const std::int64_t share = remaining / 2;
        std::int64_t soft = std::max(share - 500, share / 2);
        if (soft <= 0) continue;  // too little time: the fallback budget applies
        soft = std::min(soft * 11 / 10, remaining);
        const std::int64_t budget = std::min(std::max(soft * 11 / 10, soft), remaining);
        ASSERT_EQ(SoftLimit, soft) << wtime;
        ASSERT_EQ(TimeBudget, budget) << wtime;
    }
    PonderSearch.store(false);
}
