/*
 * Checks the outlines that Graphics produces: rounded rectangles, line caps, joints between
 * segments, and bounds. Each test records drawing commands on a Shape, and most of them rasterize
 * it into a small buffer and probe pixels whose coverage follows from the geometry. Probe points
 * are chosen well inside or outside an edge, or on whole pixel borders, so that antialiasing does
 * not blur the expected values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/display/CapsStyle.h"
#include "platform/display/JointStyle.h"
#include "platform/display/Shape.h"
#include "support/PixelBuffer.h"

namespace {

using platform::make;
using platform::display::RasterTransform;
using platform::display::Shape;
using testing_support::PixelBuffer;

TEST(GraphicsRoundRect, CornersFollowTheEllipseAndTheOutlineIsCentredOnTheEdge) {
    auto shape = make<Shape>();
    auto* g = shape->graphics();
    g->beginFill(0x0000FF);
    g->lineStyle(2, 0xFF0000);
    g->drawRoundRect(10, 10, 60, 40, 20);
    g->endFill();
    // The line is 2 thick and centred on the edge, so 1 is added on each side of the 60.
    EXPECT_DOUBLE_EQ(shape->width(), 62) << "half the outline lies outside";
    PixelBuffer buf(80, 60);
    shape->rasterize(buf.target, RasterTransform{});
    EXPECT_EQ(buf.at(40, 30), 0xFF0000FFu);
    // The top edge is at y = 10, so the line covers y from 9 to 11: rows 9 and 10 are red, and row
    // 11 is fill again.
    EXPECT_EQ(buf.at(40, 9), 0xFFFF0000u) << "outer half of the outline";
    EXPECT_EQ(buf.at(40, 10), 0xFFFF0000u) << "inner half";
    EXPECT_EQ(buf.at(40, 11), 0xFF0000FFu);
    // An ellipse of 20 gives a corner radius of 10 around (20,20). The middle of pixel (11,11) is
    // about 12 away, beyond the outline's outer radius of 11, while that of (15,15) is about 6.4
    // away, inside the fill.
    EXPECT_EQ(buf.alphaAt(11, 11), 0u) << "the corner is cut";
    EXPECT_EQ(buf.at(15, 15), 0xFF0000FFu);
    EXPECT_EQ(buf.alphaAt(40, 7), 0u);

    // Corners never exceed the rectangle: an ellipse wider than it makes a pill.
    auto pill = make<Shape>();
    pill->graphics()->beginFill(0xFFFFFF);
    pill->graphics()->drawRoundRect(0, 0, 40, 10, 400, 400);
    PixelBuffer small(40, 10);
    pill->rasterize(small.target, RasterTransform{});
    EXPECT_EQ(small.alphaAt(0, 0), 0u);
    EXPECT_EQ(small.alphaAt(20, 5), 255u);
    EXPECT_EQ(small.alphaAt(20, 0), 255u);
}

TEST(GraphicsLines, CapsDecideHowFarAnOpenLineReaches) {
    struct Case {
        const char* caps;
        int leftmostInked;
    };
    // The line starts at x = 10 and is 8 thick. Without a cap the ink starts at 10; a round or
    // square cap adds half the thickness, 4, and starts at 6.
    for (const Case& c : {Case{platform::display::CapsStyle::NONE, 10},
                          Case{platform::display::CapsStyle::ROUND, 6},
                          Case{platform::display::CapsStyle::SQUARE, 6}}) {
        SCOPED_TRACE(c.caps);
        auto shape = make<Shape>();
        auto* g = shape->graphics();
        g->lineStyle(8, 0x00FF00, 1, false, "normal", c.caps);
        g->moveTo(10, 20);
        g->lineTo(50, 20);
        PixelBuffer buf(60, 40);
        shape->rasterize(buf.target, RasterTransform{});
        EXPECT_EQ(buf.extent().left, c.leftmostInked);
        EXPECT_EQ(buf.at(30, 20), 0xFF00FF00u);
        // The stroke covers y from 16 to 24, so row 25 is just outside and row 16 is the first one
        // inside.
        EXPECT_EQ(buf.alphaAt(30, 25), 0u);
        EXPECT_EQ(buf.alphaAt(30, 16), 255u);
        // Both caps reach column 6, so the leftmost column cannot tell them apart. The corner
        // pixel (6,16) can.
        if (std::string(c.caps) == "round") {
            EXPECT_EQ(buf.alphaAt(6, 16), 0u) << "the round cap leaves the corner";
        }
        if (std::string(c.caps) == "square") {
            EXPECT_EQ(buf.alphaAt(6, 16), 255u);
        }
    }
}

TEST(GraphicsLines, JointsFillTheOuterCornerOfAPath) {
    // Strokes a right-angled turn 10 thick and returns the alpha near the tip of its outer corner,
    // the one place where the joint styles differ.
    auto inkAtCorner = [](const char* joints, double miterLimit) {
        auto shape = make<Shape>();
        auto* g = shape->graphics();
        g->lineStyle(10, 0xFFFFFF, 1, false, "normal", "none", joints, miterLimit);
        g->moveTo(10, 30);
        g->lineTo(30, 30);
        g->lineTo(30, 10);
        PixelBuffer buf(50, 50);
        shape->rasterize(buf.target, RasterTransform{});
        // The outer corner of the turn lies around (35, 35).
        return buf.alphaAt(34, 34);
    };
    // Only the miter reaches the tip. The bevel cuts from (30,35) to (35,30), and the round joint
    // ends 5 away from (30,30), while the probed pixel is about 6.4 away.
    EXPECT_EQ(inkAtCorner("miter", 3), 255u);
    EXPECT_EQ(inkAtCorner("bevel", 3), 0u);
    EXPECT_EQ(inkAtCorner("round", 3), 0u);
    // The miter of a right angle is about 1.41 times the line's thickness, so a limit of 3 allows
    // it and a limit of 1 does not.
    EXPECT_EQ(inkAtCorner("miter", 1), 0u) << "a miter above its limit is bevelled";

    // A path draws each pixel once: a half-transparent polyline is even where segments meet.
    auto shape = make<Shape>();
    auto* g = shape->graphics();
    g->lineStyle(6, 0xFFFFFF, 0.5);
    g->moveTo(5, 20);
    g->lineTo(20, 20);
    g->lineTo(35, 20);
    PixelBuffer buf(40, 40);
    shape->rasterize(buf.target, RasterTransform{});
    // Blending two half-transparent segments over each other would give about 191 at the shared
    // point instead of 128.
    EXPECT_EQ(buf.alphaAt(20, 20), buf.alphaAt(12, 20));
    EXPECT_NEAR(double(buf.alphaAt(20, 20)), 128, 1);
}

TEST(GraphicsLines, BoundsIncludeHalfTheThicknessAndMovesDrawNothing) {
    auto shape = make<Shape>();
    auto* g = shape->graphics();
    g->moveTo(0, 0);
    g->lineTo(100, 0);  // no line style yet: only the pen moves
    EXPECT_TRUE(g->empty());
    g->lineStyle(2, 0);
    // Starts at (100,0), where the unstyled lineTo left the pen. The vertical line to (100,50)
    // grows by 1 on every side, giving x from 99 to 101 and y from -1 to 51.
    g->lineTo(100, 50);
    auto box = g->bounds();
    EXPECT_DOUBLE_EQ(box.x, 99);
    EXPECT_DOUBLE_EQ(box.y, -1);
    EXPECT_DOUBLE_EQ(box.width, 2);
    EXPECT_DOUBLE_EQ(box.height, 52);
    g->clear();
    EXPECT_TRUE(g->empty());
}

}  // namespace
