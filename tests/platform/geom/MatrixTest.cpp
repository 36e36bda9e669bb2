/*
 * Checks the 2D matrix against hand-worked points: the order of concat, createBox as a shorthand
 * for separate steps, and inversion with and without an inverse.
 */
#include "platform/geom/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/GeomExpect.h"

using platform::geom::Matrix;
using platform::geom::Point;
using testing_support::expectNear;

TEST(MatrixTest, ConcatAppliesThisMatrixFirst) {
    Matrix m;
    m.translate(10, 0);
    m.concat(Matrix(2, 0, 0, 3, 0, 0));
    // Translated first, then scaled: the translation is scaled too.
    EXPECT_EQ(m.transformPoint(Point(1, 1)), Point(22, 3));

    Matrix n(2, 0, 0, 3, 0, 0);
    n.concat(Matrix(1, 0, 0, 1, 10, 0));
    // The other order scales first: 1 * 2 + 10 = 12.
    EXPECT_EQ(n.transformPoint(Point(1, 1)), Point(12, 3));
}

TEST(MatrixTest, ScaleRotateTranslateAndCreateBox) {
    Matrix m;
    m.rotate(std::numbers::pi / 2);
    m.scale(2, 3);
    m.translate(5, 7);
    Matrix box;
    // createBox must match rotating, then scaling, then translating.
    box.createBox(2, 3, std::numbers::pi / 2, 5, 7);
    expectNear(box, m);
    expectNear(m, Matrix(0, 3, -2, 0, 5, 7));

    const Point p = m.transformPoint(Point(1, 0));
    // The quarter turn takes (1, 0) to (0, 1), the scale makes it (0, 3), and the translation
    // gives (5, 10).
    EXPECT_NEAR(p.x, 5, 1e-12);
    EXPECT_NEAR(p.y, 10, 1e-12);
    EXPECT_EQ(m.deltaTransformPoint(Point(0, 0)), Point(0, 0));
}

TEST(MatrixTest, InvertUndoesTheTransform) {
    Matrix m(2, 1, -1, 3, 4, 5);
    Matrix inv = m;
    inv.invert();
    const Point p = inv.transformPoint(m.transformPoint(Point(7, -3)));
    EXPECT_NEAR(p.x, 7, 1e-12);
    EXPECT_NEAR(p.y, -3, 1e-12);
    inv.concat(m);
    expectNear(inv, Matrix());
}

TEST(MatrixTest, InvertOfASingularMatrixGivesNonFiniteValues) {
    Matrix m(0, 0, 0, 1, 10, 10);  // scaleX 0
    // The determinant is 0 * 1 - 0 * 0 = 0. Inverting does not throw; the result is marked by
    // values that are not finite.
    m.invert();
    const Point p = m.transformPoint(Point(10, 10));
    EXPECT_FALSE(std::isfinite(p.x));
    EXPECT_FALSE(std::isfinite(m.a));
}
