#pragma once

namespace platform::geom {

// A 2D point, passed by value. The stored coordinates are plain members; derived values are
// accessors.
struct Point {
    double x = 0.0;
    double y = 0.0;

    constexpr Point() = default;
    constexpr Point(double x, double y) : x(x), y(y) {}

    double length() const;

    Point add(const Point& v) const { return {x + v.x, y + v.y}; }
    Point subtract(const Point& v) const { return {x - v.x, y - v.y}; }
    // Scales the point to the given length; a zero-length point stays where it is.
    void normalize(double thickness);
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void setTo(double xa, double ya) {
        x = xa;
        y = ya;
    }
    void copyFrom(const Point& p) { *this = p; }
    Point clone() const { return *this; }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    bool operator==(const Point& p) const = default;

    static double distance(const Point& p1, const Point& p2);
    // f = 1 gives p1, f = 0 gives p2.
    static Point interpolate(const Point& p1, const Point& p2, double f);
    static Point polar(double len, double angle);
};

}  // namespace platform::geom
