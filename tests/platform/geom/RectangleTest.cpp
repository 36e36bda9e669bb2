/*
 * Checks the edge rules of Rectangle. Left and top edges belong to it, right and bottom ones do
 * not, and a rectangle without positive width and height counts as empty. The setters for single
 * edges or corners keep the opposite side in place and change the size instead.
 */
#include "platform/geom/Rectangle.h"

#include <gtest/gtest.h>

using platform::geom::Point;
using platform::geom::Rectangle;

TEST(RectangleTest, ContainsCountsLeftAndTopEdgesInRightAndBottomOut) {
    const Rectangle r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_TRUE(r.containsPoint(Point(39.999, 59.999)));
    EXPECT_FALSE(r.contains(40, 30));
    EXPECT_FALSE(r.contains(20, 60));
    EXPECT_FALSE(r.contains(9.999, 30));
    // With width 0 the left edge is also the right edge, so even x = 0 is outside.
    EXPECT_FALSE(Rectangle(0, 0, 0, 10).contains(0, 5));
}

TEST(RectangleTest, EdgeSetters) {
    Rectangle r(10, 20, 30, 40);
    r.setRight(50);
    r.setBottom(30);
    // Width is 50 - 10 = 40 and height is 30 - 20 = 10.
    EXPECT_EQ(r, Rectangle(10, 20, 40, 10));

    r.setLeft(0);  // the right edge stays at 50
    r.setTop(25);  // the bottom edge stays at 30
    EXPECT_EQ(r, Rectangle(0, 25, 50, 5));

    // The top left corner stays at (0, 25), so the size becomes 10 by 35 - 25 = 10.
    r.setBottomRight(Point(10, 35));
    EXPECT_EQ(r.size(), Point(10, 10));
    // The bottom right corner stays at (10, 35), which leaves 5 by 5.
    r.setTopLeft(Point(5, 30));
    EXPECT_EQ(r, Rectangle(5, 30, 5, 5));
}

TEST(RectangleTest, IsEmptyForWidthOrHeightNotPositive) {
    EXPECT_TRUE(Rectangle(0, 0, 0, 5).isEmpty());
    EXPECT_TRUE(Rectangle(0, 0, 5, -1).isEmpty());
    EXPECT_FALSE(Rectangle(0, 0, 0.001, 5).isEmpty());
    Rectangle r(1, 2, 3, 4);
    r.setEmpty();
    EXPECT_EQ(r, Rectangle());
}

TEST(RectangleTest, IntersectionAndIntersects) {
    const Rectangle a(0, 0, 10, 10);
    EXPECT_EQ(a.intersection(Rectangle(5, 5, 10, 10)), Rectangle(5, 5, 5, 5));
    EXPECT_TRUE(a.intersects(Rectangle(5, 5, 10, 10)));
    // Touching edges share no area.
    EXPECT_EQ(a.intersection(Rectangle(10, 0, 5, 5)), Rectangle());
    EXPECT_FALSE(a.intersects(Rectangle(10, 0, 5, 5)));
    // This one lies inside a but has no width, so it shares no area.
    EXPECT_FALSE(a.intersects(Rectangle(2, 2, 0, 5)));
}

TEST(RectangleTest, UnionIgnoresEmptyRectangles) {
    const Rectangle a(0, 0, 10, 10);
    // The union runs from x 0 to 25 and from y -5 to 10, which is 25 by 15.
    EXPECT_EQ(a.unionWith(Rectangle(20, -5, 5, 5)), Rectangle(0, -5, 25, 15));
    EXPECT_EQ(a.unionWith(Rectangle(100, 100, 0, 0)), a);
    // An empty receiver is ignored as well; its position must not stretch the result to -50.
    EXPECT_EQ(Rectangle(-50, -50, 0, 3).unionWith(a), a);
}

TEST(RectangleTest, ContainsRectInflateOffset) {
    Rectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsRect(Rectangle(0, 0, 10, 10)));
    // The right edge is 1 + 10 = 11, one past the container.
    EXPECT_FALSE(r.containsRect(Rectangle(1, 1, 10, 1)));
    r.inflate(2, 1);
    // Inflating moves both opposite sides: the width grows by 2 * 2 and the height by 2 * 1.
    EXPECT_EQ(r, Rectangle(-2, -1, 14, 12));
    r.offset(2, 1);
    EXPECT_EQ(r.topLeft(), Point(0, 0));
    EXPECT_EQ(r.bottomRight(), Point(14, 12));
}
