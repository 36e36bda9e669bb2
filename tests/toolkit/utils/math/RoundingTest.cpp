/*
 * Checks the number helpers that clamp a value, round it to decimal places or round it to a
 * multiple of a step. Halves go toward positive infinity, and the step functions remove
 * floating-point noise from the quotient before rounding it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Error.h"
#include "toolkit/utils/math/clamp.h"
#include "toolkit/utils/math/roundDownToNearest.h"
#include "toolkit/utils/math/roundToNearest.h"
#include "toolkit/utils/math/roundToPrecision.h"
#include "toolkit/utils/math/roundUpToNearest.h"

using namespace toolkit::utils::math;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Clamp, KeepsValuesInsideTheBounds) {
    EXPECT_EQ(clamp(5, 0, 10), 5);
    EXPECT_EQ(clamp(-1, 0, 10), 0);
    EXPECT_EQ(clamp(11, 0, 10), 10);
    // Equal bounds are allowed; just a minimum above the maximum is an error.
    EXPECT_EQ(clamp(7, 3, 3), 3);
    EXPECT_TRUE(std::isnan(clamp(NaN, 0, 10)));
    EXPECT_TRUE(std::isnan(clamp(5, NaN, 10)));
}

TEST(Clamp, RefusesAMinimumAboveTheMaximum) {
    try {
        clamp(1, 10, 0);
        FAIL() << "no error";
    } catch (const platform::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "minimum should be smaller than maximum.");
    }
}

TEST(RoundToPrecision, RoundsHalvesUpward) {
    EXPECT_EQ(roundToPrecision(2.5), 3);
    // A half goes up even below zero, so -2.5 gives -2 and not -3.
    EXPECT_EQ(roundToPrecision(-2.5), -2);
    // The double nearest to 1.005 lies just below it, so times 100 it stays under 100.5 and rounds
    // down to 100.
    EXPECT_EQ(roundToPrecision(1.005, 2), 1.0);
    // A negative precision rounds left of the decimal point: 12.34 hundreds become 12.
    EXPECT_EQ(roundToPrecision(1234, -2), 1200);
}

TEST(RoundToStep, CleansTheQuotientBeforeRounding) {
    struct Case {
        double (*round)(double, double);
        double number, nearest, expected;
    };
    // In doubles 0.3 / 0.1 falls just under 3, and a plain floor would give 0.2; 600.0000000001 /
    // 300 is just over 2, and a plain ceiling would give 900. A step of 0 or -0.0 returns the
    // number unchanged.
    const Case cases[] = {
        {roundToNearest, 7, 5, 5},
        {roundToNearest, 7.5, 5, 10},
        {roundToNearest, -7.5, 5, -5},
        {roundToNearest, 450, 300, 600},
        {roundToNearest, 299, 300, 300},
        {roundToNearest, 0.1 + 0.2, 0.1, 0.3},
        {roundDownToNearest, 0.3, 0.1, 3 * 0.1},
        {roundDownToNearest, 599, 300, 300},
        {roundUpToNearest, 600.0000000001, 300, 600},
        {roundUpToNearest, 601, 300, 900},
        {roundToNearest, 7.25, 0, 7.25},
        {roundDownToNearest, 7.25, -0.0, 7.25},
        {roundUpToNearest, 7.25, 0, 7.25},
    };
    for (const Case& c : cases) {
        // The comparison is exact, which is why one expected value is written 3 * 0.1: in doubles
        // that is not equal to 0.3.
        EXPECT_EQ(c.round(c.number, c.nearest), c.expected) << c.number << " to " << c.nearest;
    }
    EXPECT_TRUE(std::isnan(roundToNearest(1, NaN)));
}

}  // namespace
