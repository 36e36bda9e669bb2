/*
 * Checks the easing functions as plain arithmetic, with no timeline or clock. They take time,
 * start value, change and duration, so a call with (t, 3, 4, 2) runs from 3 to 7 over 2 units.
 * Linear results are compared exactly where possible, while Back needs tolerances for rounding.
 * The last test covers the wrapper that stores a function with its fifth parameter.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "motion/easing/Back.h"
#include "motion/easing/Ease.h"
#include "motion/easing/Linear.h"
#include "platform/Value.h"

using motion::easing::Back;
using motion::easing::Ease;
using motion::easing::Linear;

namespace {

// Back's functions take a fifth parameter, and default arguments are lost through a function
// pointer. These wrappers give them the four-parameter shape the table needs.
double backIn(double t, double b, double c, double d) {
    return Back::easeIn(t, b, c, d);
}
double backOut(double t, double b, double c, double d) {
    return Back::easeOut(t, b, c, d);
}
double backInOut(double t, double b, double c, double d) {
    return Back::easeInOut(t, b, c, d);
}

}  // namespace

TEST(Easing, EveryFunctionStartsAtBAndEndsAtBPlusC) {
    const Ease::Function4 all[] = {Linear::easeNone,  Linear::easeIn, Linear::easeOut,
                                   Linear::easeInOut, backIn,         backOut,
                                   backInOut};
    for (Ease::Function4 f :
         {Linear::easeNone, Linear::easeIn, Linear::easeOut, Linear::easeInOut}) {
        EXPECT_EQ(f(0, 3, 4, 2), 3);
        EXPECT_EQ(f(2, 3, 4, 2), 7);
    }
    // Back's formulas, evaluated as written, can miss by a unit in the last place.
    for (Ease::Function4 f : all) {
        EXPECT_DOUBLE_EQ(f(0, 3, 4, 2), 3);
        // An absolute tolerance, because comparison by units in the last place is far too strict
        // around 0.
        EXPECT_NEAR(f(0, 0, 1, 1), 0, 1e-15);
        EXPECT_DOUBLE_EQ(f(2, 3, 4, 2), 7);
        EXPECT_DOUBLE_EQ(f(1.5, 0, 1, 1.5), 1);
    }
}

TEST(Easing, LinearIsConstantSpeedAndNotClamped) {
    // 10 + 20 * 0.5 / 2 = 15. Past the end, at t = 4, the line simply continues to 10 + 20 * 2 =
    // 50.
    EXPECT_EQ(Linear::easeNone(0.5, 10, 20, 2), 15);
    EXPECT_EQ(Linear::easeNone(0.25, 0, 1, 1), 0.25);
    EXPECT_EQ(Linear::easeNone(4, 10, 20, 2), 50);
    EXPECT_EQ(Linear::easeNone(-1, 0, 1, 1), -1);
    EXPECT_EQ(Linear::power, 0u);
}

TEST(Easing, BackGoesPastItsEnds) {
    EXPECT_NEAR(Back::easeIn(0.5, 0, 1, 1), -0.0877, 1e-4);
    EXPECT_NEAR(Back::easeOut(0.5, 0, 1, 1), 1.0877, 1e-4);
    EXPECT_DOUBLE_EQ(Back::easeInOut(0.5, 0, 1, 1), 0.5);

    double low = 1, high = 0;
    // Samples the curve in steps of 0.001 to find its extremes, about a tenth beyond each end.
    for (int i = 0; i <= 1000; ++i) {
        double t = i / 1000.0;
        low = std::min(low, Back::easeIn(t, 0, 1, 1));
        high = std::max(high, Back::easeOut(t, 0, 1, 1));
    }
    EXPECT_NEAR(low, -0.1, 1e-3);
    EXPECT_NEAR(high, 1.1, 1e-3);

    double inOutLow = 1, inOutHigh = 0;
    for (int i = 0; i <= 1000; ++i) {
        double v = Back::easeInOut(i / 1000.0, 0, 1, 1);
        // The midpoint, i = 500, belongs to neither half and is left out.
        if (i < 500) inOutLow = std::min(inOutLow, v);
        if (i > 500) inOutHigh = std::max(inOutHigh, v);
    }
    EXPECT_NEAR(inOutLow, -0.1, 2e-3);
    EXPECT_NEAR(inOutHigh, 1.1, 2e-3);
    // Symmetric about the middle.
    EXPECT_NEAR(Back::easeInOut(0.2, 0, 1, 1) + Back::easeInOut(0.8, 0, 1, 1), 1, 1e-12);
}

TEST(Easing, BackInOutTakesTheSecondHalfFormulaAtTheMiddle) {
    // With an overshoot of 2 the two formulas differ at u = 1 only in rounding; with a huge one
    // they give visibly different values there.
    double s = 1e17;
    double s2 = s * 1.525;
    // At this size adding 1 to s2 is lost in rounding, so the bracket is 0 and the result 1. The
    // first-half formula would give 0.
    double second = 0.5 * (1 * ((s2 + 1) * -1 + s2) + 2);
    EXPECT_EQ(Back::easeInOut(0.5, 0, 1, 1, s), second);
}

TEST(Easing, EaseValueTakesItsFifthParameterFromExtraArguments) {
    Ease back(Back::easeIn, Back::defaultOvershoot);
    EXPECT_EQ(back(0.5, 0, 1, 1), Back::easeIn(0.5, 0, 1, 1));
    const platform::Value zero[] = {platform::Value(0), platform::Value("ignored")};
    // The extra 0 replaces the stored overshoot, leaving the plain cube 0.5 * 0.5 * 0.5 = 0.125.
    // The second extra is not used, and a four-parameter function ignores both.
    EXPECT_DOUBLE_EQ(back.call(0.5, 0, 1, 1, zero), 0.125);
    Ease linear(Linear::easeNone);
    EXPECT_EQ(linear.call(0.5, 0, 1, 1, zero), 0.5);
}
