/*
 * Checks how colour channels are packed into and read from a 0xAARRGGBB integer, and how integers
 * are rounded up to a power of two.
 */
#include <gtest/gtest.h>

#include "engine/errors/AbstractClassError.h"
#include "engine/utils/Color.h"
#include "engine/utils/getNextPowerOfTwo.h"

using engine::utils::Color;
using engine::utils::getNextPowerOfTwo;

TEST(ColorTest, SplitsAndJoinsWithoutMasking) {
    EXPECT_EQ(Color::rgb(1, 2, 3), 0x010203u);
    EXPECT_EQ(Color::getAlpha(0x80123456), 128);
    EXPECT_EQ(Color::getRed(0x80123456), 0x12);
    EXPECT_EQ(Color::getGreen(0x80123456), 0x34);
    EXPECT_EQ(Color::getBlue(0x80123456), 0x56);
    EXPECT_EQ(Color::argb(255, 0, 0, 0), 0xFF000000u);
    // A channel of 256 is not cut to eight bits: 256 * 65536 is 0x01000000, so the excess spills
    // into the alpha byte.
    EXPECT_EQ(Color::rgb(256, 0, 0), 256u * 65536u);
    EXPECT_THROW(Color(), engine::errors::AbstractClassError);
}

TEST(GetNextPowerOfTwoTest, RoundsUpToAPowerOfTwo) {
    const std::pair<int, int> cases[] = {
        {-5, 1}, {0, 1}, {1, 1}, {3, 4}, {64, 64}, {65, 128}, {1 << 30, 1 << 30}};
    for (auto [in, want] : cases) EXPECT_EQ(getNextPowerOfTwo(in), want) << in;
    // The next power, 2^31, does not fit in a 32-bit int.
    EXPECT_THROW(getNextPowerOfTwo((1 << 30) + 1), platform::RangeError);
}
