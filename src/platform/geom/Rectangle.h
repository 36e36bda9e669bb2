#pragma once

#include "platform/geom/Point.h"

namespace platform::geom {

// An axis-aligned rectangle, passed by value. x, y, width and height are the stored members;
// the edges are accessors. Setting left or top moves that edge and keeps the opposite one;
// setting right or bottom changes the size and keeps x and y.
struct Rectangle {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    constexpr Rectangle() = default;
    constexpr Rectangle(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}

    double left() const { return x; }
    void setLeft(double v) {
        width -= v - x;
        x = v;
    }
    double top() const { return y; }
    void setTop(double v) {
        height -= v - y;
        y = v;
    }
    double right() const { return x + width; }
    void setRight(double v) { width = v - x; }
    double bottom() const { return y + height; }
    void setBottom(double v) { height = v - y; }
    Point topLeft() const { return {x, y}; }
    void setTopLeft(const Point& p) {
        setLeft(p.x);
        setTop(p.y);
    }
    Point bottomRight() const { return {right(), bottom()}; }
    void setBottomRight(const Point& p) {
        setRight(p.x);
        setBottom(p.y);
    }
    Point size() const { return {width, height}; }
    void setSize(const Point& p) {
        width = p.x;
        height = p.y;
    }

    // The left and top edges are inside, the right and bottom edges outside.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < right() && py < bottom();
    }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    // True for a width or height <= 0.
    bool isEmpty() const { return width <= 0.0 || height <= 0.0; }

    bool intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }
    // (0, 0, 0, 0) when the two do not overlap.
    Rectangle intersection(const Rectangle& r) const;
    // An empty rectangle adds nothing to the union.
    Rectangle unionWith(const Rectangle& r) const;

    void inflate(double dx, double dy);
    void inflatePoint(const Point& p) { inflate(p.x, p.y); }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void offsetPoint(const Point& p) { offset(p.x, p.y); }
    void setEmpty() { *this = Rectangle(); }
    void setTo(double xa, double ya, double w, double h) { *this = Rectangle(xa, ya, w, h); }
    void copyFrom(const Rectangle& r) { *this = r; }
    Rectangle clone() const { return *this; }
    bool equals(const Rectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool operator==(const Rectangle& r) const = default;
};

}  // namespace platform::geom
