/*
 * Multiplies out 2D affine matrices by hand, in the form x' = a * x + c * y + tx, y' = b * x + d *
 * y + ty that transformCoords spells out. The prepend operations combine the columns (a, b) and
 * (c, d), while skew combines the rows and so moves the translation as well. No state is kept
 * between calls.
 */
#include "engine/utils/MatrixUtil.h"

#include <array>
#include <cmath>

#include "engine/errors/AbstractClassError.h"

namespace engine::utils {

using platform::geom::Matrix;
using platform::geom::Matrix3D;
using platform::geom::Point;

MatrixUtil::MatrixUtil() {
    throw errors::AbstractClassError();
}

Matrix3D MatrixUtil::convertTo3D(const Matrix& matrix, Matrix3D* resultMatrix) {
    // Starts as the identity, four entries per axis: the 1 at index 10 carries z through, and the
    // translation belongs at 12 and 13.
    std::array<double, 16> raw{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    raw[0] = matrix.a;
    raw[1] = matrix.b;
    raw[4] = matrix.c;
    raw[5] = matrix.d;
    raw[12] = matrix.tx;
    raw[13] = matrix.ty;
    Matrix3D m;
    m.copyRawDataFrom(raw);
    if (resultMatrix) *resultMatrix = m;
    return m;
}

Point MatrixUtil::transformCoords(const Matrix& matrix, double x, double y, Point* resultPoint) {
    const Point p(matrix.a * x + matrix.c * y + matrix.tx, matrix.d * y + matrix.b * x + matrix.ty);
    if (resultPoint) *resultPoint = p;
    return p;
}

void MatrixUtil::skew(Matrix& matrix, double skewX, double skewY) {
    const double sinX = std::sin(skewX), cosX = std::cos(skewX);
    const double sinY = std::sin(skewY), cosY = std::cos(skewY);
    const Matrix m = matrix;
    matrix.setTo(m.a * cosY - m.b * sinX, m.a * sinY + m.b * cosX, m.c * cosY - m.d * sinX,
                 m.c * sinY + m.d * cosX, m.tx * cosY - m.ty * sinX, m.tx * sinY + m.ty * cosX);
}

void MatrixUtil::prependMatrix(Matrix& base, const Matrix& prep) {
    // Both matrices are copied before the write, so base and prep may be the same object.
    const Matrix m = base;
    const Matrix p = prep;
    base.setTo(m.a * p.a + m.c * p.b, m.b * p.a + m.d * p.b, m.a * p.c + m.c * p.d,
               m.b * p.c + m.d * p.d, m.tx + m.a * p.tx + m.c * p.ty,
               m.ty + m.b * p.tx + m.d * p.ty);
}

void MatrixUtil::prependTranslation(Matrix& matrix, double tx, double ty) {
    // The offset passes through the linear part first: with a = 2, c = 0 and tx = 10, prepending
    // tx = 5 gives 10 + 2 * 5 = 20.
    matrix.tx += matrix.a * tx + matrix.c * ty;
    matrix.ty += matrix.b * tx + matrix.d * ty;
}

void MatrixUtil::prependScale(Matrix& matrix, double sx, double sy) {
    // Scaling leaves the origin in place, so tx and ty stay as they are.
    matrix.a *= sx;
    matrix.b *= sx;
    matrix.c *= sy;
    matrix.d *= sy;
}

void MatrixUtil::prependRotation(Matrix& matrix, double angle) {
    const double sin = std::sin(angle), cos = std::cos(angle);
    const Matrix m = matrix;
    // On the identity a quarter turn gives a = 0, b = 1, c = -1, d = 0 up to rounding, which takes
    // (1, 0) to (0, 1).
    matrix.setTo(m.a * cos + m.c * sin, m.b * cos + m.d * sin, m.c * cos - m.a * sin,
                 m.d * cos - m.b * sin, m.tx, m.ty);
}

void MatrixUtil::prependSkew(Matrix& matrix, double skewX, double skewY) {
    const double sinX = std::sin(skewX), cosX = std::cos(skewX);
    const double sinY = std::sin(skewY), cosY = std::cos(skewY);
    const Matrix m = matrix;
    matrix.setTo(m.a * cosY + m.c * sinY, m.b * cosY + m.d * sinY, m.c * cosX - m.a * sinX,
                 m.d * cosX - m.b * sinX, m.tx, m.ty);
}

}  // namespace engine::utils
