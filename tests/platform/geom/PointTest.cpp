/*
 * Checks Point's lengths, interpolation and arithmetic, including a zero vector and NaN
 * coordinates.
 */
#include "platform/geom/Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::geom::Point;

TEST(PointTest, LengthDistanceAndNormalize) {
    Point p(3, 4);
    EXPECT_DOUBLE_EQ(p.length(), 5);
    EXPECT_DOUBLE_EQ(Point::distance(Point(1, 1), Point(4, 5)), 5);
    // The length goes from 5 to 10, so both coordinates double.
    p.normalize(10);
    EXPECT_DOUBLE_EQ(p.x, 6);
    EXPECT_DOUBLE_EQ(p.y, 8);

    Point zero;
    // A zero vector has no direction; it must stay at zero and not turn into NaN.
    zero.normalize(1);
    EXPECT_EQ(zero, Point(0, 0));
}

TEST(PointTest, InterpolateRunsFromTheSecondPointToTheFirst) {
    const Point a(10, 20), b(0, 0);
    // The factor is the weight of the first point: 1 gives a, 0 gives b.
    EXPECT_EQ(Point::interpolate(a, b, 1), a);
    EXPECT_EQ(Point::interpolate(a, b, 0), b);
    EXPECT_EQ(Point::interpolate(a, b, 0.5), Point(5, 10));
}

TEST(PointTest, PolarAddSubtractOffset) {
    const Point p = Point::polar(2, std::numbers::pi / 2);
    // The cosine of the rounded pi / 2 is tiny but not zero, hence the tolerance.
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_DOUBLE_EQ(p.y, 2);

    Point q(1, 2);
    EXPECT_EQ(q.add(Point(3, 4)), Point(4, 6));
    EXPECT_EQ(q.subtract(Point(3, 4)), Point(-2, -2));
    q.offset(1, -1);
    EXPECT_TRUE(q.equals(Point(2, 1)));
    EXPECT_FALSE(Point(NAN, 0).equals(Point(NAN, 0)));
}
