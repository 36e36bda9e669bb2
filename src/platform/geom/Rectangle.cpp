/*
 * Containment, overlap, union and growth of rectangles, worked out on the edges and turned back
 * into position and size. Empty operands are settled before the edge arithmetic.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

namespace platform::geom {

bool Rectangle::containsRect(const Rectangle& r) const {
    if (isEmpty() || r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

Rectangle Rectangle::intersection(const Rectangle& r) const {
    if (isEmpty() || r.isEmpty()) return {};
    const double l = std::max(x, r.x);
    const double t = std::max(y, r.y);
    const double rt = std::min(right(), r.right());
    const double b = std::min(bottom(), r.bottom());
    // Touching edges are no overlap: spans 0..10 and 10..20 give l = rt = 10.
    if (rt <= l || b <= t) return {};
    return {l, t, rt - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    const double l = std::min(x, r.x);
    const double t = std::min(y, r.y);
    return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

// Both sides move by dx or dy, hence the doubled size change; negative values shrink and can leave
// the rectangle empty.
void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    width += 2.0 * dx;
    y -= dy;
    height += 2.0 * dy;
}

}  // namespace platform::geom
