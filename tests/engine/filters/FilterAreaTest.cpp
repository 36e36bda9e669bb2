/*
 * Checks how a filter's drawing area is worked out from an object's bounds. FilterArea::fit first
 * grows the bounds by the margins in place, then writes an area with the same corner whose size in
 * pixels is a power of two. It reports empty bounds by returning false and impossible sizes by
 * throwing. A last test covers the names of the filter modes.
 */
#include "engine/filters/FilterArea.h"

#include <gtest/gtest.h>

#include "engine/errors/AbstractClassError.h"
#include "engine/filters/FragmentFilterMode.h"
#include "platform/Error.h"

using engine::filters::FilterArea;
using platform::geom::Rectangle;

namespace {

TEST(FilterAreaTest, TheTextureAreaIsAPowerOfTwoOfPixelsAtLeast64) {
    struct Case {
        Rectangle bounds;
        double marginX, marginY, scale;
        Rectangle grown, area;
    };
    // The area is the texture size divided by the scale. A width of 100.7 at scale 2 is 201.4
    // pixels, so the texture gets 256 and the area 128; a height of 10 needs 20 pixels, gets the
    // minimum of 64 and so an area of 32. Margins count on both sides: 50 + 2 x 4 = 58. A fraction
    // of a pixel is dropped, so 128.5 at scale 1 stays at 128.
    const Case cases[] = {
        {{5, 6, 10, 10}, 0, 0, 1, {5, 6, 10, 10}, {5, 6, 64, 64}},
        {{5, 6, 10, 10}, 0, 0, 2, {5, 6, 10, 10}, {5, 6, 32, 32}},
        {{0, 0, 100.7, 10}, 0, 0, 2, {0, 0, 100.7, 10}, {0, 0, 128, 32}},
        {{0, 0, 128.5, 200}, 0, 0, 1, {0, 0, 128.5, 200}, {0, 0, 128, 256}},
        {{10, 20, 50, 40}, 4, 3, 1, {6, 17, 58, 46}, {6, 17, 64, 64}},
        {{10, 20, 70, 40}, 4, 3, 0.5, {6, 17, 78, 46}, {6, 17, 128, 128}},
    };
    for (const Case& c : cases) {
        Rectangle bounds = c.bounds;
        Rectangle area;
        ASSERT_TRUE(FilterArea::fit(bounds, c.marginX, c.marginY, c.scale, area));
        EXPECT_EQ(bounds, c.grown) << c.bounds.width << " at " << c.scale;
        EXPECT_EQ(area, c.area) << c.bounds.width << " at " << c.scale;
    }
}

TEST(FilterAreaTest, EmptyBoundsLeaveBothRectanglesAlone) {
    const Rectangle before(1, 2, 3, 4);
    // Zero width and negative height both count as empty. The margins of 4 must not be applied
    // first, as they would turn a width of 0 into 8.
    for (Rectangle empty : {Rectangle(5, 5, 0, 10), Rectangle(5, 5, 10, -1)}) {
        Rectangle bounds = empty;
        Rectangle area = before;
        EXPECT_FALSE(FilterArea::fit(bounds, 4, 4, 1, area));
        EXPECT_EQ(bounds, empty);
        EXPECT_EQ(area, before);
    }
}

TEST(FilterAreaTest, AnAreaNoTextureCanHoldIsARangeError) {
    // 1e12 is far beyond a 32-bit integer, so the size has to be refused before it is converted to
    // whole pixels.
    Rectangle bounds(0, 0, 1e12, 10);
    Rectangle area;
    EXPECT_THROW(FilterArea::fit(bounds, 0, 0, 1, area), platform::RangeError);
}

TEST(FragmentFilterModeTest, NamesTheThreeModesAndCannotBeMade) {
    EXPECT_STREQ(engine::filters::FragmentFilterMode::ABOVE, "above");
    EXPECT_STREQ(engine::filters::FragmentFilterMode::BELOW, "below");
    EXPECT_STREQ(engine::filters::FragmentFilterMode::REPLACE, "replace");
    EXPECT_THROW(engine::filters::FragmentFilterMode(), engine::errors::AbstractClassError);
}

}  // namespace
