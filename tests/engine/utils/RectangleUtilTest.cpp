/*
 * Checks rectangle geometry: intersection, fitting one rectangle into another by scale mode,
 * snapping of scale factors, normalizing and transformed bounds. Fitting picks a factor from the
 * width and height ratios, may snap it to a whole number or a 1/n fraction, and then centres the
 * scaled rectangle in the target. The last test covers the string constants for modes and
 * alignments.
 */
#include "engine/utils/RectangleUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/errors/AbstractClassError.h"
#include "engine/utils/HAlign.h"
#include "engine/utils/VAlign.h"
#include "platform/Error.h"
#include "support/GeomExpect.h"

using engine::utils::RectangleUtil;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using testing_support::expectNear;

TEST(RectangleUtilTest, Intersect) {
    const Rectangle a(0, 0, 10, 10);
    EXPECT_EQ(RectangleUtil::intersect(a, Rectangle(5, 5, 10, 10)), Rectangle(5, 5, 5, 5));
    // Rectangles that do not meet give all zeros, position included.
    EXPECT_EQ(RectangleUtil::intersect(a, Rectangle(20, 0, 5, 5)), Rectangle(0, 0, 0, 0));
    // touching rectangles meet in a line where they touch
    EXPECT_EQ(RectangleUtil::intersect(a, Rectangle(10, 0, 5, 5)), Rectangle(10, 0, 0, 5));

    Rectangle r(5, 5, 10, 10);
    // Input and output are one object, so every edge must be computed before the result is
    // written.
    const Rectangle got = RectangleUtil::intersect(a, r, &r);  // the result may be an input
    EXPECT_EQ(r, Rectangle(5, 5, 5, 5));
    EXPECT_EQ(got, r);
}

TEST(RectangleUtilTest, FitForEveryScaleMode) {
    struct Case {
        Rectangle into;
        const char* mode;
        bool pixelPerfect;
        Rectangle want;
    };
    // Fitting 640x960 here gives ratios 768/640 = 1.2 and 1024/960 = 1.067. "showAll" takes the
    // smaller, so the width is 682.67 and x is (768 - 682.67) / 2 = 42.67. "noBorder" takes the
    // larger, so the height is 1152 and y is -64. With pixelPerfect, "showAll" snaps down to 1 and
    // "noBorder" snaps up to 2, giving 1280x1920 at (-256, -448).
    const Rectangle into(0, 0, 768, 1024);
    const Case cases[] = {
        {into, "showAll", false, {128.0 / 3, 0, 2048.0 / 3, 1024}},
        {into, "noBorder", false, {0, -64, 768, 1152}},
        {into, "none", false, {64, 32, 640, 960}},
        {into, "none", true, {64, 32, 640, 960}},
        {into, "showAll", true, {64, 32, 640, 960}},
        {into, "noBorder", true, {-256, -448, 1280, 1920}},
        {{0, 0, 640, 1136}, "showAll", false, {0, 88, 640, 960}},
        {{100, 50, 320, 480}, "showAll", false, {100, 50, 320, 480}},
        {{0, 0, 200, 300}, "showAll", true, {20, 30, 160, 240}},  // 0.3125 snaps down to 1/4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // the rectangle's own position is ignored
        expectNear(RectangleUtil::fit(Rectangle(7, 9, 640, 960), c.into, c.mode, c.pixelPerfect),
                   c.want);
    }
    Rectangle result;
    const Rectangle got =
        RectangleUtil::fit(Rectangle(0, 0, 640, 960), into, "none", false, &result);
    EXPECT_EQ(result, got);
    // With no mode given, the result is that of "showAll" without snapping.
    EXPECT_EQ(RectangleUtil::fit(Rectangle(0, 0, 640, 960), into).width, 2048.0 / 3);
}

TEST(RectangleUtilTest, FitIntoAnEmptyRectangleEnds) {
    // The width ratio is 0 and no 1/n is that small, so a search for one would not end. With
    // factor 1 the size stays 640x960, centred at (0 - 640) / 2 and (500 - 960) / 2.
    const Rectangle r =
        RectangleUtil::fit(Rectangle(0, 0, 640, 960), Rectangle(0, 0, 0, 500), "showAll", true);
    EXPECT_EQ(r, Rectangle(-320, -230, 640, 960));  // factor 0 snaps to 1
}

TEST(RectangleUtilTest, FitRejectsUnknownScaleModes) {
    // Mode names are matched with case, and the rejected text is quoted in the message.
    for (const char* mode : {"NoBorder", "", "stretch"}) {
        try {
            RectangleUtil::fit(Rectangle(0, 0, 1, 1), Rectangle(0, 0, 2, 2), mode);
            FAIL() << mode;
        } catch (const platform::ArgumentError& e) {
            EXPECT_EQ(e.message(), std::string("Invalid scaleMode: ") + mode);
        }
    }
}

TEST(RectangleUtilTest, NextSuitableScaleFactor) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double factor;
        bool up;
        double want;
    };
    // Factors from 1 upwards snap to whole numbers, smaller ones to 1/n: 0.3 lies between 1/4 and
    // 1/3. Rounding down keeps an exact 1/n, while rounding up moves on to the next larger one, so
    // 0.25 gives 1/3. Zero, negative numbers and NaN all give 1.
    const Case cases[] = {
        {2.5, true, 3},      {2.5, false, 2},       {0.4, true, 0.5},     {0.3, true, 1.0 / 3},
        {0.3, false, 0.25},  {0.25, true, 1.0 / 3}, {0.25, false, 0.25},  {0.5, true, 1},
        {0.5, false, 0.5},   {1, true, 1},          {1, false, 1},        {0.9, false, 0.5},
        {0.7, true, 1},      {0.1, false, 0.1},     {0.1, true, 1.0 / 9}, {0.01, false, 0.01},
        {1e-9, false, 1e-9}, {0, true, 1},          {0, false, 1},        {-0.5, true, 1},
        {-3, false, 1},      {nan, true, 1},        {nan, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RectangleUtil::nextSuitableScaleFactor(c.factor, c.up), c.want)
            << c.factor << (c.up ? " up" : " down");
    }
    // The smallest positive numbers end too.
    EXPECT_LE(RectangleUtil::nextSuitableScaleFactor(5e-324, true), 5e-324);
}

TEST(RectangleUtilTest, NormalizeAndGetBounds) {
    Rectangle r(10, 10, -4, -6);
    // Negative sizes become positive and the origin moves by them: x is 10 - 4 = 6 and y is 10 - 6
    // = 4. A second call changes nothing.
    RectangleUtil::normalize(r);
    EXPECT_EQ(r, Rectangle(6, 4, 4, 6));
    RectangleUtil::normalize(r);
    EXPECT_EQ(r, Rectangle(6, 4, 4, 6));

    const Rectangle box(5, 5, 10, 20);
    // Only the size of the box is used; its position (5, 5) does not enter the bounds.
    EXPECT_EQ(RectangleUtil::getBounds(box, Matrix()), Rectangle(0, 0, 10, 20));
    Rectangle result;
    // This quarter turn maps (x, y) to (-y, x), so the 10x20 box covers x from -20 to 0 and y from
    // 0 to 10.
    RectangleUtil::getBounds(box, Matrix(0, 1, -1, 0, 0, 0), &result);
    EXPECT_EQ(result, Rectangle(-20, 0, 20, 10));
    EXPECT_EQ(RectangleUtil::getBounds(box, Matrix(2, 0, 0, -1, 3, 4)), Rectangle(3, -16, 20, 20));
}

TEST(RectangleUtilTest, NameClassesValidateAndRefuseInstances) {
    using engine::utils::HAlign;
    using engine::utils::ScaleMode;
    using engine::utils::VAlign;
    EXPECT_TRUE(ScaleMode::isValid("showAll"));
    EXPECT_TRUE(ScaleMode::isValid(ScaleMode::NONE));
    EXPECT_FALSE(ScaleMode::isValid("ShowAll"));
    EXPECT_FALSE(HAlign::isValid("Left"));
    EXPECT_TRUE(HAlign::isValid("right"));
    EXPECT_TRUE(VAlign::isValid("center"));
    EXPECT_FALSE(VAlign::isValid("middle"));

    EXPECT_THROW(ScaleMode(), engine::errors::AbstractClassError);
    EXPECT_THROW(HAlign(), engine::errors::AbstractClassError);
    EXPECT_THROW(VAlign(), engine::errors::AbstractClassError);
    EXPECT_THROW(RectangleUtil(), engine::errors::AbstractClassError);
}
