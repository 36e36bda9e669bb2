/*
 * Checks the 2D matrix helpers against results worked out by hand or built with the Matrix class's
 * own rotate and concat. A matrix (a, b, c, d, tx, ty) maps a point to (a*x + c*y + tx, b*x + d*y
 * + ty). The recurring question is order: a prepended operation acts on coordinates before the
 * existing matrix does, an appended one after it.
 */
#include "engine/utils/MatrixUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/errors/AbstractClassError.h"
#include "support/GeomExpect.h"

using engine::utils::MatrixUtil;
using platform::geom::Matrix;
using platform::geom::Matrix3D;
using platform::geom::Point;
using testing_support::expectNear;

namespace {

// A matrix with no zero or repeated entries, so that a swapped term shows.
constexpr Matrix kM(2, 3, 5, 7, 11, 13);

}  // namespace

TEST(MatrixUtilTest, CannotBeInstantiated) {
    try {
        MatrixUtil m;
        FAIL();
    } catch (const engine::errors::AbstractClassError& e) {
        EXPECT_EQ(e.message(), "Cannot instantiate abstract class");
    }
}

TEST(MatrixUtilTest, TransformCoordsFillsTheResultWhenGiven) {
    EXPECT_EQ(MatrixUtil::transformCoords(Matrix(), 3, 4), Point(3, 4));
    // Starting at (-1, -1) shows that the output point is really written.
    Point result(-1, -1);
    const Point p = MatrixUtil::transformCoords(Matrix(2, 0, 0, 3, 5, 7), 1, 1, &result);
    EXPECT_EQ(p, Point(7, 10));
    EXPECT_EQ(result, p);
}

TEST(MatrixUtilTest, PrependOperationsApplyBeforeTheMatrix) {
    Matrix m = kM;
    MatrixUtil::prependTranslation(m, 1, 2);
    // The new tx is 2*1 + 5*2 + 11 = 23 and the new ty is 3*1 + 7*2 + 13 = 30.
    expectNear(m, Matrix(2, 3, 5, 7, 11 + 2 + 10, 13 + 3 + 14));

    Matrix doubling(2, 0, 0, 2, 0, 0);
    MatrixUtil::prependTranslation(doubling, 10, 0);
    // The shift of 10 happens before the doubling, so it counts as 20.
    EXPECT_EQ(doubling.tx, 20);

    m = kM;
    MatrixUtil::prependScale(m, 10, 100);
    expectNear(m, Matrix(20, 30, 500, 700, 11, 13));

    // prepending P equals concatenating the old matrix onto P
    const Matrix prep(1, -2, 3, 0.5, 4, -6);
    m = kM;
    MatrixUtil::prependMatrix(m, prep);
    Matrix want = prep;
    want.concat(kM);
    expectNear(m, want);

    m = kM;
    // The matrix is its own argument here, so no entry may be overwritten while it is still
    // needed.
    MatrixUtil::prependMatrix(m, m);
    want = kM;
    want.concat(kM);
    expectNear(m, want);
}

TEST(MatrixUtilTest, RotationAndSkew) {
    Matrix m;
    MatrixUtil::prependRotation(m, std::numbers::pi / 2);
    expectNear(m, Matrix(0, 1, -1, 0, 0, 0));

    m = kM;
    MatrixUtil::prependRotation(m, 0.3);
    Matrix want;
    want.rotate(0.3);
    want.concat(kM);
    expectNear(m, want);

    m = kM;
    MatrixUtil::skew(m, 0, 0);
    // Zero angles give sine 0 and cosine 1, so exact equality can be asked for.
    EXPECT_EQ(m, kM);

    // a pure skew by (x, y) prepended to the identity: columns (cos y, sin y) and (-sin x, cos x)
    m = Matrix();
    MatrixUtil::prependSkew(m, 0.2, 0.5);
    const Matrix skewOnly(std::cos(0.5), std::sin(0.5), -std::sin(0.2), std::cos(0.2), 0, 0);
    expectNear(m, skewOnly);

    // skew applies after the matrix, prependSkew before it
    m = kM;
    MatrixUtil::skew(m, 0.2, 0.5);
    want = kM;
    want.concat(skewOnly);
    expectNear(m, want);

    m = kM;
    MatrixUtil::prependSkew(m, 0.2, 0.5);
    want = skewOnly;
    want.concat(kM);
    expectNear(m, want);
}

TEST(MatrixUtilTest, ConvertTo3DWidensTheMatrix) {
    EXPECT_EQ(MatrixUtil::convertTo3D(Matrix()), Matrix3D());

    Matrix3D result;
    // The nines would remain visible in any entry that the conversion failed to write.
    result.rawData.fill(9);
    const Matrix3D m = MatrixUtil::convertTo3D(kM, &result);
    EXPECT_EQ(result, m);
    // Entries are stored column by column, which puts the translation at indices 12 and 13 and
    // leaves z unchanged.
    EXPECT_EQ(m.rawData,
              (std::array<double, 16>{2, 3, 0, 0, 5, 7, 0, 0, 0, 0, 1, 0, 11, 13, 0, 1}));
    const auto v = m.transformVector({1, 1, 4});
    EXPECT_EQ(v.x, 2 + 5 + 11);
    EXPECT_EQ(v.y, 3 + 7 + 13);
    EXPECT_EQ(v.z, 4);
}
