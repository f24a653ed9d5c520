// search/strength: the plan a rating buys and the choice among the root lines.
#include "search/strength.h"

#include <gtest/gtest.h>

#include <set>

#include "base/random.h"
#include "base/words.h"

TEST(Strength, ARatingBuysMoreNodesAndLessNoiseAsItRises) {
    StrengthPlan previous = PlanForElo(MinElo);
    EXPECT_TRUE(previous.active);
    EXPECT_GT(previous.noise, 0);
    EXPECT_GT(previous.lines, 1);
    for (int elo = MinElo + 10; elo <= MaxElo; elo += 10) {
        const StrengthPlan plan = PlanForElo(elo);
        // Where the choice among lines gives way to the one best line, the noise goes
        // and the nodes of a line start again from the scale's own point.
        if (plan.lines == previous.lines) {
            EXPECT_GT(plan.nodes, previous.nodes) << elo;
        }
        EXPECT_LE(plan.lines, previous.lines) << elo;
        EXPECT_LE(plan.noise, previous.noise) << elo;
        EXPECT_EQ(plan.lines > 1, plan.noise > 0) << elo;
        previous = plan;
    }
    // Ratings beyond the range play as its ends.
    EXPECT_EQ(PlanForElo(MinElo - 300).nodes, PlanForElo(MinElo).nodes);
    EXPECT_EQ(PlanForElo(MaxElo + 300).nodes, PlanForElo(MaxElo).nodes);
}

TEST(Strength, TheChoiceNeverFallsFurtherBelowTheBestThanTheNoise) {
    SeedRandom(20261224);
    const std::int32_t scores[] = {40, 25, -30, -300};
    EXPECT_EQ(ChooseLimitedLine(scores, 4, 0), 0);
    std::set<int> chosen;
    for (int draw = 0; draw < 2000; ++draw) {
        const int k = ChooseLimitedLine(scores, 4, 100);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3) << "a line 340 cp below the best with 100 cp of noise";
        chosen.insert(k);
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
}

TEST(Strength, TheOptionsGiveAPlanOnlyWhenTheLimitIsOn) {
    LimitStrengthOption = false;
    EloOption = MinElo;
    EXPECT_FALSE(PlanFromOptions().active);
    LimitStrengthOption = true;
    EXPECT_EQ(PlanFromOptions().nodes, PlanForElo(MinElo).nodes);
    LimitStrengthOption = false;
    EloOption = DefaultElo;
}

// With the limit on, the level's own lines decide what is searched and chosen from, so
// that MultiPV changes neither its play nor its strength; off, MultiPV alone decides.
TEST(Strength, ALevelFindsItsOwnLinesWhateverMultiPvAsks) {
    for (int elo = MinElo; elo <= MaxElo; elo += 50) {
        const StrengthPlan plan = PlanForElo(elo);
        EXPECT_LE(plan.lines, 4) << elo;
        for (const int multiPv : {1, 2, 4, 10, 32}) EXPECT_EQ(RootLinesToFind(plan, multiPv), plan.lines) << elo;
    }
    for (const int multiPv : {1, 2, 4, 10, 32}) EXPECT_EQ(RootLinesToFind(StrengthPlan{}, multiPv), multiPv);
}
