/*
 * Length and angle arithmetic on 2D points: length() serves both normalize() and distance(), and
 * the static functions return new values and leave their arguments alone.
 */
#include "platform/geom/Point.h"

#include <cmath>

namespace platform::geom {

double Point::length() const {
    return std::sqrt(x * x + y * y);
}

void Point::normalize(double thickness) {
    const double len = length();
    // Scaling from a zero length would turn both coordinates into NaN.
    if (len == 0.0) return;
    const double f = thickness / len;
    x *= f;
    y *= f;
}

double Point::distance(const Point& p1, const Point& p2) {
    return p1.subtract(p2).length();
}

Point Point::interpolate(const Point& p1, const Point& p2, double f) {
    return {p2.x + (p1.x - p2.x) * f, p2.y + (p1.y - p2.y) * f};
}

Point Point::polar(double len, double angle) {
    return {len * std::cos(angle), len * std::sin(angle)};
}

}  // namespace platform::geom
