/*
 * Checks that the seeded generator replays the same numbers, that they stay in [0, 1), and that
 * drawing an index below a bound reaches each slot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Random.h"

namespace {

using platform::Random;

TEST(RandomTest, ASeedRepeatsItsSequenceAndNumbersStayInRange) {
    Random::setSeedForTesting(42);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) first.push_back(Random::random());
    Random::setSeedForTesting(42);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(Random::random(), first[i]);
    for (double v : first) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
    Random::setSeedForTesting(43);
    EXPECT_NE(Random::random(), first[0]);
}

TEST(RandomTest, BelowCoversEveryIndexAndNothingElse) {
    Random::setSeedForTesting(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 2000; ++i) {
        const int32_t index = Random::below(5);
        // An assertion that ends the test, since the index is used to write into `seen` just
        // below.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 5);
        ++seen[index];
    }
    for (int count : seen) EXPECT_GT(count, 0);
    // A bound of zero or less leaves no valid index; the answer is then 0.
    EXPECT_EQ(Random::below(0), 0);
    EXPECT_EQ(Random::below(-3), 0);
}

}  // namespace
