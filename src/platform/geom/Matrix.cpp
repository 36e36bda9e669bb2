/*
 * Changes a 2D affine matrix in place. concat(), scale() and rotate() add their step after the
 * mapping already held, so scale() also multiplies the translation.
 */
#include "platform/geom/Matrix.h"

#include <cmath>

namespace platform::geom {

void Matrix::concat(const Matrix& m) {
    const Matrix o = *this;
    a = o.a * m.a + o.b * m.c;
    b = o.a * m.b + o.b * m.d;
    c = o.c * m.a + o.d * m.c;
    d = o.c * m.b + o.d * m.d;
    tx = o.tx * m.a + o.ty * m.c + m.tx;
    ty = o.tx * m.b + o.ty * m.d + m.ty;
}

void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::rotate(double angle) {
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    concat(Matrix(cos, sin, -sin, cos, 0.0, 0.0));
}

void Matrix::invert() {
    const double inv = 1.0 / (a * d - b * c);
    const Matrix o = *this;
    a = o.d * inv;
    b = -o.b * inv;
    c = -o.c * inv;
    d = o.a * inv;
    // Uses the a to d just inverted, so it must follow them. Doubling plus tx = 10 inverts to a =
    // 0.5, tx = -5.
    tx = -(a * o.tx + c * o.ty);
    ty = -(b * o.tx + d * o.ty);
}

void Matrix::createBox(double sx, double sy, double rotation, double dx, double dy) {
    const double cos = std::cos(rotation);
    const double sin = std::sin(rotation);
    setTo(cos * sx, sin * sy, -sin * sx, cos * sy, dx, dy);
}

}  // namespace platform::geom
