/*
 * Works on 4x4 matrices stored column by column: the element at a row and column is rawData[4 *
 * col + row], and 12 to 14 hold the translation. The append methods act after the present
 * transform and so change rows, while the prepend methods act before it and change columns.
 */
#include "platform/geom/Matrix3D.h"

#include "platform/Error.h"

namespace platform::geom {

namespace {

// product = l * r (r applies first).
std::array<double, 16> multiply(const std::array<double, 16>& l, const std::array<double, 16>& r) {
    std::array<double, 16> p{};
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += l[4 * k + row] * r[4 * col + k];
            p[4 * col + row] = s;
        }
    }
    return p;
}

void checkRange(size_t size, uint32_t index) {
    // The first test keeps the unsigned subtraction from wrapping. A size of 20 accepts index 4,
    // which leaves exactly 16 values, and rejects 5.
    if (index > size || size - index < 16) {
        throw RangeError("Error #1125: The index " + std::to_string(index) + " is out of range " +
                             std::to_string(size) + ".",
                         1125);
    }
}

}  // namespace

void Matrix3D::copyRawDataFrom(std::span<const double> vector, uint32_t index, bool transpose) {
    // Checked before the first write, so a range error leaves the matrix unchanged.
    checkRange(vector.size(), index);
    for (int i = 0; i < 16; ++i) {
        // Swaps row and column: i = 1 goes to 4, and i = 4 goes to 1.
        const int to = transpose ? 4 * (i % 4) + i / 4 : i;
        rawData[to] = vector[index + i];
    }
}

void Matrix3D::copyRawDataTo(std::span<double> vector, uint32_t index, bool transpose) const {
    checkRange(vector.size(), index);
    for (int i = 0; i < 16; ++i) {
        const int from = transpose ? 4 * (i % 4) + i / 4 : i;
        vector[index + i] = rawData[from];
    }
}

void Matrix3D::append(const Matrix3D& lhs) {
    // multiply() fills a fresh array, so a matrix can be appended to itself.
    rawData = multiply(lhs.rawData, rawData);
}

void Matrix3D::prepend(const Matrix3D& rhs) {
    rawData = multiply(rawData, rhs.rawData);
}

void Matrix3D::appendTranslation(double x, double y, double z) {
    // Adding the translation to every column in proportion to its w row keeps this exact for
    // projective matrices too.
    for (int col = 0; col < 4; ++col) {
        const double w = rawData[4 * col + 3];
        rawData[4 * col + 0] += x * w;
        rawData[4 * col + 1] += y * w;
        rawData[4 * col + 2] += z * w;
    }
}

void Matrix3D::prependTranslation(double x, double y, double z) {
    for (int row = 0; row < 4; ++row) {
        // The offset passes through the existing columns before it joins the translation:
        // prepending x = 2 to a scale of 3 adds 6. Row 3 is included, which projective matrices
        // need.
        rawData[12 + row] += rawData[row] * x + rawData[4 + row] * y + rawData[8 + row] * z;
    }
}

void Matrix3D::appendScale(double sx, double sy, double sz) {
    for (int col = 0; col < 4; ++col) {
        // Scales whole rows, translation included; prependScale() scales the first three columns
        // and leaves the translation alone.
        rawData[4 * col + 0] *= sx;
        rawData[4 * col + 1] *= sy;
        rawData[4 * col + 2] *= sz;
    }
}

void Matrix3D::prependScale(double sx, double sy, double sz) {
    for (int row = 0; row < 4; ++row) {
        rawData[row] *= sx;
        rawData[4 + row] *= sy;
        rawData[8 + row] *= sz;
    }
}

Vector3D Matrix3D::transformVector(const Vector3D& v) const {
    const auto& m = rawData;
    // Takes the input as a point with w = 1, ignoring any w it carries. The resulting w is
    // returned as the fourth value and x, y, z are not divided by it.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12],
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14],
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15]};
}

Vector3D Matrix3D::deltaTransformVector(const Vector3D& v) const {
    const auto& m = rawData;
    // Leaves out the translation column, as suits directions, and sets the fourth value to 0.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z, 0.0};
}

}  // namespace platform::geom
