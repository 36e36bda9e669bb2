/*
 * Checks the blur filter, and the drop shadows and glows built from it, partly through the values
 * it stores and partly through pixels read back from a 64 x 64 stage. The number test uses a probe
 * that opens up protected members, while the drawing tests follow one path: add a quad, set the
 * filter, render, then compare colours. Blurred edges are held to bounds and sharp shapes to exact
 * colours. The tests dispose of the filters they make, and a filter whose settings change is
 * simply rendered again.
 */
#include "engine/filters/BlurFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/filters/FilterFixture.h"
#include "engine/filters/FragmentFilterMode.h"

using engine::filters::BlurFilter;
using filter_test::FilterFixture;
using filter_test::rgb;
using platform::make;

namespace {

// Shows what the blur sets up for the base.
class BlurProbe : public BlurFilter {
public:
    using BlurFilter::BlurFilter;
    using BlurFilter::marginX;
    using BlurFilter::marginY;
    using BlurFilter::numPasses;
};

using BlurFilterTest = FilterFixture;

TEST_F(BlurFilterTest, EachUnitOfBlurIsAPassAndWidensTheMargins) {
    struct Case {
        double blurX, blurY, resolution;
        int passes;
        double marginX, marginY, storedX;
    };
    // Passes are the two blurs, each rounded up, added together: 1.5 and 1 give 2 + 1 = 3. A
    // margin is 3 plus the rounded blur, divided by the resolution, so a blur of 2 at resolution
    // 0.5 gives (3 + 2) / 0.5 = 10. In the rows where neither blur is above 0, blurX is stored as
    // 0.001 so that one pass remains, which also makes marginX 4 instead of 3.
    const Case cases[] = {
        {1.5, 1, 1, 3, 5, 4, 1.5},   {2, 0, 0.5, 2, 10, 6, 2},   {0, 0, 1, 1, 4, 3, 0.001},
        {0, 0, 0.5, 1, 8, 6, 0.001}, {-2, 0, 1, 1, 4, 3, 0.001}, {1, 1, 1, 2, 4, 4, 1},
    };
    for (const Case& c : cases) {
        auto blur = make<BlurProbe>(c.blurX, c.blurY, c.resolution);
        EXPECT_EQ(blur->numPasses(), c.passes) << c.blurX << "/" << c.blurY;
        EXPECT_DOUBLE_EQ(blur->marginX(), c.marginX) << c.blurX << "/" << c.blurY;
        EXPECT_DOUBLE_EQ(blur->marginY(), c.marginY) << c.blurX << "/" << c.blurY;
        EXPECT_DOUBLE_EQ(blur->blurX(), c.storedX) << c.blurX << "/" << c.blurY;
        blur->dispose();
    }
    // The setter has to update passes and margins too: 2.5 counts as 3, which with one pass from
    // the default blurX makes 4, and the margin is 3 + 3 = 6.
    auto blur = make<BlurProbe>();
    blur->setBlurY(2.5);
    EXPECT_EQ(blur->numPasses(), 4);
    EXPECT_DOUBLE_EQ(blur->marginY(), 6);
    blur->dispose();
}

TEST_F(BlurFilterTest, ABlurredSquareKeepsItsCentreAndSoftensItsEdge) {
    // Covers pixels 20 to 43 on both axes, so column 20 is the first inside and column 19 the
    // first outside.
    auto quad = addQuad(20, 20, 24, 24, 0xFFFFFF);
    auto blur = make<BlurFilter>(1, 1, 1);
    quad->setFilter(blur);
    renderStage();
    EXPECT_EQ(colour(32, 32), 0xFFFFFFu);
    const int inside = rgb(colour(20, 32))[0];
    const int outside = rgb(colour(19, 32))[0];
    EXPECT_GT(inside, outside);
    // A sharp edge would read 255 inside and 0 outside; these bounds prove that light moved across
    // it.
    EXPECT_LT(inside, 230);
    EXPECT_GT(outside, 25);
    // Eight pixels out from the edge, beyond the margin of 4 that a blur of 1 gets, so the square
    // must leave no trace here.
    EXPECT_EQ(colour(12, 32), 0u);
    // A blurred corner is darker than a blurred edge.
    EXPECT_LT(rgb(colour(20, 20))[0], inside);
    // Both axes are blurred alike.
    EXPECT_NEAR(rgb(colour(32, 19))[0], outside, 2);
    blur->dispose();
}

TEST_F(BlurFilterTest, ADropShadowLiesAtItsDistanceAndAngle) {
    struct Case {
        double angle;
        int dx, dy;
    };
    // The offset is the distance times the cosine and sine of the angle, with y pointing down, so
    // a quarter turn puts the shadow 8 pixels below. In doubles the cosine of pi / 2 is not
    // exactly 0, hence the 1e-9 tolerance.
    const Case cases[] = {{0, 8, 0}, {std::numbers::pi / 2, 0, 8}, {std::numbers::pi, -8, 0}};
    auto quad = addQuad(24, 24, 8, 8, 0x0000FF);
    for (const Case& c : cases) {
        // No blur: a sharp shadow, exactly in place.
        auto shadow = BlurFilter::createDropShadow(8, c.angle, 0xFF0000, 1.0, 0, 1);
        EXPECT_EQ(shadow->mode(), "below");
        EXPECT_NEAR(shadow->offsetX(), c.dx, 1e-9);
        EXPECT_NEAR(shadow->offsetY(), c.dy, 1e-9);
        quad->setFilter(shadow);
        renderStage();
        EXPECT_EQ(colour(28, 28), 0x0000FFu) << c.angle;  // the object above its shadow
        // The window spans 16 to 47 on both axes. It holds the object at 24 to 31 and the shadow
        // at each angle, for example columns 16 to 23 at pi, so a stray or softened pixel beside
        // them fails too.
        for (int y = 16; y < 48; ++y) {
            for (int x = 16; x < 48; ++x) {
                const bool inObject = x >= 24 && x < 32 && y >= 24 && y < 32;
                const bool inShadow =
                    x >= 24 + c.dx && x < 32 + c.dx && y >= 24 + c.dy && y < 32 + c.dy;
                const uint32_t want = inObject ? 0x0000FF : inShadow ? 0xFF0000 : 0;
                ASSERT_EQ(colour(x, y), want) << c.angle << " at " << x << "," << y;
            }
        }
        shadow->dispose();
    }
}

TEST_F(BlurFilterTest, TheDefaultDropShadowDarkensBelowAndRightAtHalfResolution) {
    auto quad = addQuad(16, 16, 16, 16, 0xFFFFFF);
    auto shadow = BlurFilter::createDropShadow();
    // 2.83 on both axes is a distance of 4 at 45 degrees: 4 x 0.7071 = 2.83.
    EXPECT_NEAR(shadow->offsetX(), 2.83, 0.005);
    EXPECT_NEAR(shadow->offsetY(), 2.83, 0.005);
    EXPECT_DOUBLE_EQ(shadow->resolution(), 0.5);
    quad->setFilter(shadow);
    renderStage(0x808080);
    EXPECT_EQ(colour(24, 24), 0xFFFFFFu);
    EXPECT_EQ(colour(6, 6), 0x808080u);
    EXPECT_EQ(colour(44, 44), 0x808080u);
    // Black at half alpha: at most half the grey where the shadow is full.
    const auto below = rgb(colour(24, 33));
    const auto right = rgb(colour(33, 24));
    // Full shadow turns the grey 0x80 into 0x40. The lower bound 0x3E leaves 2 for rounding, and
    // 0x60 is halfway back to the bare grey.
    EXPECT_LT(below[0], 0x60);
    EXPECT_NEAR(below[0], right[0], 2);
    EXPECT_EQ(below[0], below[2]);
    EXPECT_GE(below[0], 0x3E);
    // Above and left of the square the shadow hardly reaches.
    EXPECT_GT(rgb(colour(24, 14))[0], below[0]);
    shadow->dispose();
}

TEST_F(BlurFilterTest, AGlowSurroundsTheSquareInItsColour) {
    auto quad = addQuad(24, 24, 16, 16, 0x00FF00);
    auto glow = BlurFilter::createGlow(0xFF0000, 1.0, 1.0, 1.0);
    EXPECT_EQ(glow->mode(), "below");
    EXPECT_EQ(glow->offsetX(), 0.0);
    quad->setFilter(glow);
    renderStage();
    EXPECT_EQ(colour(32, 32), 0x00FF00u);
    // These are the first pixels outside the square on its left, right, top and bottom. Green must
    // be 0 there although the square is green, because the glow fills the blurred shape with its
    // own colour.
    for (auto [x, y] : {std::pair{23, 32}, {40, 32}, {32, 23}, {32, 40}}) {
        const auto c = rgb(colour(x, y));
        EXPECT_GT(c[0], 40) << x << "," << y;
        EXPECT_EQ(c[1], 0) << x << "," << y;
        EXPECT_EQ(c[2], 0) << x << "," << y;
    }
    EXPECT_EQ(colour(10, 32), 0u);

    // Half the alpha, half the glow.
    const int full = rgb(colour(23, 32))[0];
    // Changed on the filter in use, without setting it on the quad again. Over black the red
    // channel is proportional to the glow's alpha, so it can be compared with half the earlier
    // reading.
    glow->setUniformColor(true, 0xFF0000, 0.5);
    renderStage();
    EXPECT_NEAR(rgb(colour(23, 32))[0], full / 2.0, 2);
    glow->dispose();
}

TEST_F(BlurFilterTest, AGlowWithoutBlurIsTheShapeInItsColour) {
    auto quad = addQuad(24, 24, 8, 8, 0x00FF00);
    auto glow = BlurFilter::createGlow(0xFF0000, 1.0, 0, 1.0);
    // Drawn below, a glow of the same size would be hidden by the green square, so the output has
    // to replace it.
    glow->setMode("replace");
    quad->setFilter(glow);
    renderStage();
    // One row and one column through the square, with two pixels to spare at each end, so a spread
    // or shift on either axis would show.
    EXPECT_EQ(picture(0xFF0000, 22, 27, 34, 28), "..########..\n");
    EXPECT_EQ(picture(0xFF0000, 27, 22, 28, 34), ".\n.\n#\n#\n#\n#\n#\n#\n#\n#\n.\n.\n");
    glow->dispose();
}

}  // namespace
