#pragma once

#include "platform/geom/Point.h"

namespace platform::geom {

// A 2D affine matrix, passed by value, mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct Matrix {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    constexpr Matrix() = default;
    constexpr Matrix(double a, double b, double c, double d, double tx, double ty)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    void identity() { *this = Matrix(); }
    // Afterwards this matrix applies its old self first and m second.
    void concat(const Matrix& m);
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy);
    void rotate(double angle);
    // Uses 1/det as it is: a matrix that collapses the plane (det = 0) turns into non-finite
    // values, so a hit test through it finds nothing.
    void invert();
    // The same as identity(), rotate(rotation), scale(sx, sy), translate(dx, dy).
    void createBox(double sx, double sy, double rotation = 0.0, double dx = 0.0, double dy = 0.0);

    Point transformPoint(const Point& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    Point deltaTransformPoint(const Point& p) const {
        return {a * p.x + c * p.y, b * p.x + d * p.y};
    }

    void setTo(double aa, double ba, double ca, double da, double txa, double tya) {
        *this = Matrix(aa, ba, ca, da, txa, tya);
    }
    void copyFrom(const Matrix& m) { *this = m; }
    Matrix clone() const { return *this; }
    bool equals(const Matrix& m) const { return *this == m; }
    bool operator==(const Matrix& m) const = default;
};

}  // namespace platform::geom
