#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/geom/Vector3D.h"

namespace platform::geom {

// A 4x4 matrix, passed by value. rawData lists it column by column (the layout the GPU takes):
// rawData[4 * column + row]; the translation is rawData[12..14]. Vectors are columns, so
// "append(m)" makes m apply after this matrix and "prepend(m)" before it.
struct Matrix3D {
    std::array<double, 16> rawData{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix3D() = default;
    explicit Matrix3D(std::span<const double> v) { copyRawDataFrom(v); }

    void identity() { *this = Matrix3D(); }

    // Copies 16 values from `vector` starting at `index` (column-major, or row-major when
    // `transpose` is set). Throws RangeError when fewer than 16 values follow `index`.
    void copyRawDataFrom(std::span<const double> vector, uint32_t index = 0,
                         bool transpose = false);
    // Writes the 16 values into `vector` from `index` on; throws RangeError when it is too short.
    void copyRawDataTo(std::span<double> vector, uint32_t index = 0, bool transpose = false) const;

    void append(const Matrix3D& lhs);
    void prepend(const Matrix3D& rhs);
    void appendTranslation(double x, double y, double z);
    void prependTranslation(double x, double y, double z);
    void appendScale(double sx, double sy, double sz);
    void prependScale(double sx, double sy, double sz);

    // The vector as a position (w = 1); the result carries the resulting w, not divided by it.
    Vector3D transformVector(const Vector3D& v) const;
    // The vector as a direction: the translation is left out.
    Vector3D deltaTransformVector(const Vector3D& v) const;

    Vector3D position() const { return {rawData[12], rawData[13], rawData[14], 0.0}; }
    void setPosition(const Vector3D& p) {
        rawData[12] = p.x;
        rawData[13] = p.y;
        rawData[14] = p.z;
    }

    void copyFrom(const Matrix3D& m) { *this = m; }
    Matrix3D clone() const { return *this; }
    bool equals(const Matrix3D& m) const { return rawData == m.rawData; }
    bool operator==(const Matrix3D& m) const = default;
};

}  // namespace platform::geom
