// base/random: the random generator's range and its repeatable sequence.
#include "base/random.h"

#include <gtest/gtest.h>

TEST(Random, RandomBelowStaysInRangeAndRepeatsForASeed) {
    SeedRandom(12345);
    std::uint32_t first[8];
    for (std::uint32_t& v : first) {
        v = RandomBelow(1001);
        EXPECT_LE(v, 1000u);
    }
    SeedRandom(12345);
    for (std::uint32_t v : first) EXPECT_EQ(RandomBelow(1001), v);
}
