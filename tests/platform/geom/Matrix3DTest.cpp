/*
 * Fixes the conventions of Matrix3D: column-major storage, transposed copies, and the order in
 * which append and prepend combine transforms. The expected vectors are small enough to work out
 * by hand.
 */
#include "platform/geom/Matrix3D.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/Error.h"

using platform::geom::Matrix3D;
using platform::geom::Vector3D;

TEST(Matrix3DTest, StartsAsIdentityInColumnMajorOrder) {
    const Matrix3D m;
    EXPECT_EQ(m.rawData, (std::array<double, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(m.transformVector(Vector3D(1, 2, 3)), Vector3D(1, 2, 3, 1));
}

TEST(Matrix3DTest, CopyRawDataFromAtIndexAndTransposed) {
    std::vector<double> src(20);
    for (size_t i = 0; i < src.size(); ++i) src[i] = double(i);
    Matrix3D m;
    // With offset 2 the sixteen values are src[2] to src[17].
    m.copyRawDataFrom(src, 2);
    EXPECT_EQ(m.rawData[0], 2);
    EXPECT_EQ(m.rawData[15], 17);

    m.copyRawDataFrom(src, 0, true);
    EXPECT_EQ(m.rawData[1], 4);  // row 1, column 0 came from the second row of the source
    EXPECT_EQ(m.rawData[4], 1);
    EXPECT_EQ(m.rawData[12], 3);

    std::vector<double> out(16);
    // Transposing on the way out undoes the transposing on the way in, so the source order
    // returns.
    m.copyRawDataTo(out, 0, true);
    EXPECT_EQ(out, std::vector<double>(src.begin(), src.begin() + 16));

    // 5 + 16 = 21 values are needed and the source has 20; below, 1 + 16 = 17 exceeds the 16 of
    // out.
    EXPECT_THROW(m.copyRawDataFrom(src, 5), platform::RangeError);
    EXPECT_THROW(m.copyRawDataTo(out, 1), platform::RangeError);
}

TEST(Matrix3DTest, AppendAppliesAfterPrependBefore) {
    Matrix3D scale;
    scale.appendScale(2, 2, 2);

    Matrix3D a;
    a.appendTranslation(1, 0, 0);
    a.append(scale);  // translate, then scale
    // x is (1 + 1) * 2 = 4; the translation is scaled too, so the position becomes 2.
    EXPECT_EQ(a.transformVector(Vector3D(1, 1, 1)), Vector3D(4, 2, 2, 1));
    EXPECT_EQ(a.position(), Vector3D(2, 0, 0));

    Matrix3D b;
    b.appendTranslation(1, 0, 0);
    b.prepend(scale);  // scale, then translate
    // x is 1 * 2 + 1 = 3, because the prepended scale acts before the translation.
    EXPECT_EQ(b.transformVector(Vector3D(1, 1, 1)), Vector3D(3, 2, 2, 1));

    Matrix3D c;
    c.prependScale(2, 2, 2);
    c.prependTranslation(1, 0, 0);  // translate, then scale
    EXPECT_EQ(c, a);
    // A delta transform leaves the translation out and gives w = 0, so only the scale shows.
    EXPECT_EQ(c.deltaTransformVector(Vector3D(1, 1, 1)), Vector3D(2, 2, 2, 0));
}
