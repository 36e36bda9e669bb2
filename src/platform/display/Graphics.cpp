/*
 * Records drawing calls as a list of items and later turns that list into pixels, blending each
 * item over the earlier ones. Closed shapes go through add(), lines through lineTo(), and both
 * copy the current fill, line and stroke settings, so a later style change leaves recorded items
 * alone. The pen-joined flag links consecutive lines into one path, and rasterize() hands such a
 * run to rasterizePath() as a unit. Coordinates stay in the object's own space until rasterize()
 * maps them, and edges are smoothed by scaling alpha with the covered share of a pixel.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"

namespace platform::display {

namespace {

double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Callers may pass coverage outside 0..1, since distance-based coverage is not limited beforehand;
// both factors are clamped here. Half coverage at full alpha gives 127.5, which lround takes to
// 128.
uint32_t alpha255(double coverage, double alpha) {
    return static_cast<uint32_t>(std::lround(clamp01(coverage) * clamp01(alpha) * 255));
}

// Overlap of the pixel [p, p + 1) with the span [lo, hi).
double overlap(int p, double lo, double hi) {
    // For the span [2.25, 5), pixel 2 gives 3 - 2.25 = 0.75 and pixel 3 gives 1. A pixel outside
    // the span, or a span whose ends are reversed, gives a negative difference that clamps to 0.
    return clamp01(std::min(hi, p + 1.0) - std::max(lo, static_cast<double>(p)));
}

// Half-open: x1 and y1 are one past the last pixel.
struct PixelRange {
    int x0, y0, x1, y1;
};

// Rounds outward so that partly touched pixels are included, then clips to the target. A box
// wholly outside ends up with x0 >= x1 or y0 >= y1, and the pixel loops then do nothing.
PixelRange pixelsOf(const RasterTarget& t, double l, double top, double r, double b) {
    PixelRange p{static_cast<int>(std::floor(l)), static_cast<int>(std::floor(top)),
                 static_cast<int>(std::ceil(r)), static_cast<int>(std::ceil(b))};
    p.x0 = std::max(p.x0, 0);
    p.y0 = std::max(p.y0, 0);
    p.x1 = std::min(p.x1, t.width);
    p.y1 = std::min(p.y1, t.height);
    return p;
}

}  // namespace

void Graphics::beginFill(uint32_t color, double alpha) {
    mFill = Paint{true, color & 0xFFFFFF, alpha};
}

void Graphics::endFill() {
    mFill.on = false;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool /*pixelHinting*/,
                         const std::string& /*scaleMode*/, const std::string& caps,
                         const std::string& joints, double miterLimit) {
    // The next line must start a new path even when the pen has not moved, because rasterizePath()
    // takes thickness, colour and stroke from the first segment for the whole run.
    mPenJoined = false;
    // Thickness and stroke keep their old values here, which is harmless: shapes read them only
    // while their line paint is on, and lineTo() records nothing without it.
    if (std::isnan(thickness)) {
        mLine.on = false;
        return;
    }
    mLine = Paint{true, color & 0xFFFFFF, alpha};
    mThickness = std::clamp(thickness, 0.0, 255.0);
    // Unknown names for caps or joints fall back to round, like the empty text.
    mStroke.caps = caps == "none" ? Caps::None : caps == "square" ? Caps::Square : Caps::Round;
    mStroke.joints = joints == "bevel"   ? Joints::Bevel
                     : joints == "miter" ? Joints::Miter
                                         : Joints::Round;
    mStroke.miterLimit = std::isnan(miterLimit) ? 3 : std::clamp(miterLimit, 1.0, 255.0);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    const size_t before = mItems.size();
    add(Kind::RoundRect, x, y, width, height);
    // add() may have refused the shape. Going on would then change the corners of an earlier item,
    // or touch an empty list. Acceptance also means width and height are not negative, which the
    // clamps below need as their upper limits.
    if (mItems.size() == before) return;
    Item& it = mItems.back();
    it.cornerW = std::clamp(std::isnan(ellipseWidth) ? 0.0 : ellipseWidth, 0.0, width);
    it.cornerH = std::clamp(std::isnan(ellipseHeight) ? 0.0 : ellipseHeight, 0.0, height);
}

void Graphics::moveTo(double x, double y) {
    mPenX = x;
    mPenY = y;
    mPenJoined = false;
}

void Graphics::lineTo(double x, double y) {
    const double fromX = mPenX, fromY = mPenY;
    mPenX = x;
    mPenY = y;
    // The pen has already moved, so with lines off this acts like moveTo() and the next segment
    // begins a new path.
    if (!mLine.on || !std::isfinite(x) || !std::isfinite(y)) {
        mPenJoined = false;
        return;
    }
    Item item{Kind::Line, fromX, fromY, x - fromX, y - fromY, Paint{}, mLine,
              mThickness, 0,     0,     mStroke,   false,     false};
    // The flag vouches that the last item is a line ending at the pen. Its joinedAfter must be set
    // before the push, while back() is still that previous segment.
    if (mPenJoined && !mItems.empty()) {
        item.joinedBefore = true;
        mItems.back().joinedAfter = true;
    }
    mItems.push_back(item);
    mPenJoined = true;
    ++mRevision;
    DisplayObject::changed();
}

void Graphics::drawCircle(double x, double y, double radius) {
    add(Kind::Ellipse, x - radius, y - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    add(Kind::Ellipse, x, y, width, height);
}

void Graphics::drawRect(double x, double y, double width, double height) {
    add(Kind::Rect, x, y, width, height);
}

void Graphics::add(Kind kind, double x, double y, double w, double h) {
    // Comes before the checks, so even a refused shape ends the current path.
    mPenJoined = false;
    // Written as a negated test so that NaN sizes are refused along with negative ones. A size of
    // zero is accepted. With neither fill nor line on there is nothing to paint, so the item is
    // not stored.
    if (!(w >= 0 && h >= 0) || (!mFill.on && !mLine.on)) return;
    mItems.push_back(Item{kind, x, y, w, h, mFill, mLine, mThickness, 0, 0, mStroke, false, false});
    ++mRevision;
    DisplayObject::changed();
}

void Graphics::clear() {
    mItems.clear();
    mFill = Paint{};
    mLine = Paint{};
    mThickness = 0;
    mStroke = Stroke{};
    mPenX = mPenY = 0;
    mPenJoined = false;
    // The revision goes on counting instead of returning to 0; otherwise a redrawn picture could
    // reach a number that a cache has already seen.
    ++mRevision;
    DisplayObject::changed();
}

Box Graphics::bounds() const {
    Box all;
    for (const Item& it : mItems) {
        // Outlines are centred on the edge, so half the thickness sticks out on every side.
        double half = it.line.on ? it.thickness / 2 : 0;
        if (it.kind == Kind::Line) {
            // A hairline is one pixel wide.
            half = std::max(it.thickness, 1.0) / 2;
            // A line stores a signed offset, so its end may lie left of or above its start. The
            // padding of at least half a unit also gives horizontal and vertical lines a non-empty
            // box, which unite() would otherwise ignore.
            const double l = std::min(it.x, it.x + it.width), t = std::min(it.y, it.y + it.height);
            all = all.unite(Box{l - half, t - half, std::abs(it.width) + 2 * half,
                                std::abs(it.height) + 2 * half});
            continue;
        }
        all = all.unite(Box{it.x - half, it.y - half, it.width + 2 * half, it.height + 2 * half});
    }
    return all;
}

void Graphics::rasterize(const RasterTarget& target, const RasterTransform& tr) const {
    // Thickness has one scale for both axes, the geometric mean: scales of 2 and 8 widen lines by
    // 4. The absolute value keeps mirrored objects working.
    double scale = std::sqrt(std::abs(tr.scaleX * tr.scaleY));
    for (size_t index = 0; index < mItems.size(); ++index) {
        const Item& it = mItems[index];
        if (it.kind == Kind::Line) {
            // The segments of one path are drawn together, so that they do not blend twice
            // where they meet.
            size_t last = index;
            while (last + 1 < mItems.size() && mItems[last].joinedAfter) ++last;
            rasterizePath(index, last, target, tr, scale);
            // The loop's own increment then moves on to the item after the path.
            index = last;
            continue;
        }
        // Line widths scale with the object, but never fall below one pixel.
        double lineHalf = it.line.on ? std::max(it.thickness * scale, 1.0) / 2 : 0;
        // A negative scale swaps the mapped edges, so they are put back in order before any width
        // or radius is derived from them.
        double l = std::min(tr.mapX(it.x), tr.mapX(it.x + it.width));
        double r = std::max(tr.mapX(it.x), tr.mapX(it.x + it.width));
        double t = std::min(tr.mapY(it.y), tr.mapY(it.y + it.height));
        double b = std::max(tr.mapY(it.y), tr.mapY(it.y + it.height));
        // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel
        // beyond the outline.
        PixelRange px = pixelsOf(target, l - lineHalf - 1, t - lineHalf - 1, r + lineHalf + 1,
                                 b + lineHalf + 1);
        // With either corner size at zero the shape has square corners and falls through to the
        // plain rectangle code at the end.
        if (it.kind == Kind::RoundRect && it.cornerW > 0 && it.cornerH > 0) {
            const double cx = (l + r) / 2, cy = (t + b) / 2, bx = (r - l) / 2, by = (b - t) / 2;
            // The stored corner size is a full ellipse width, hence the half: 20 at scale 2 gives
            // a radius of 20 pixels, limited to half the mapped width.
            const double rx = std::min(it.cornerW * std::abs(tr.scaleX) / 2, bx);
            const double ry = std::min(it.cornerH * std::abs(tr.scaleY) / 2, by);
            // The tiny minimum, here and in the divisors, avoids dividing by zero when a shape has
            // no width or height.
            const double rmin = std::max(std::min(rx, ry), 1e-9);
            for (int y = px.y0; y < px.y1; ++y) {
                for (int x = px.x0; x < px.x1; ++x) {
                    // Signed distance to the outline in pixels: the corners as in the ellipse
                    // above, the straight edges exactly.
                    const double qx = std::abs(x + 0.5 - cx), qy = std::abs(y + 0.5 - cy);
                    double d;
                    // Folding by absolute value maps all four corners onto one, so a single test
                    // finds the pixels in a corner's quarter ellipse.
                    if (qx > bx - rx && qy > by - ry) {
                        const double ux = (qx - (bx - rx)) / std::max(rx, 1e-9);
                        const double uy = (qy - (by - ry)) / std::max(ry, 1e-9);
                        d = (std::sqrt(ux * ux + uy * uy) - 1) * rmin;
                    } else {
                        // Negative inside, positive outside; the nearer side decides.
                        d = std::max(qx - bx, qy - by);
                    }
                    if (it.fill.on)
                        target.blend(x, y, it.fill.color,
                                     alpha255(0.5 - d, it.fill.alpha * tr.alpha));
                    if (it.line.on)
                        target.blend(
                            x, y, it.line.color,
                            alpha255(lineHalf - std::abs(d) + 0.5, it.line.alpha * tr.alpha));
                }
            }
            continue;
        }
        if (it.kind == Kind::Ellipse) {
            double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
            double rmin = std::max(std::min(rx, ry), 1e-9);
            for (int y = px.y0; y < px.y1; ++y) {
                for (int x = px.x0; x < px.x1; ++x) {
                    // Distance to the outline, in pixels, of the ellipse scaled to a circle.
                    double dx = (x + 0.5 - cx) / std::max(rx, 1e-9);
                    double dy = (y + 0.5 - cy) / std::max(ry, 1e-9);
                    double d = (std::sqrt(dx * dx + dy * dy) - 1) * rmin;
                    if (it.fill.on)
                        target.blend(x, y, it.fill.color,
                                     alpha255(0.5 - d, it.fill.alpha * tr.alpha));
                    if (it.line.on)
                        target.blend(
                            x, y, it.line.color,
                            alpha255(lineHalf - std::abs(d) + 0.5, it.line.alpha * tr.alpha));
                }
            }
            continue;
        }
        // Sides run along the pixel grid, so the product of horizontal and vertical overlap is the
        // exact covered area.
        for (int y = px.y0; y < px.y1; ++y) {
            double inY = overlap(y, t, b);
            double outerY = overlap(y, t - lineHalf, b + lineHalf);
            double innerY = overlap(y, t + lineHalf, b - lineHalf);
            for (int x = px.x0; x < px.x1; ++x) {
                if (it.fill.on)
                    target.blend(x, y, it.fill.color,
                                 alpha255(overlap(x, l, r) * inY, it.fill.alpha * tr.alpha));
                if (it.line.on) {
                    double outer = overlap(x, l - lineHalf, r + lineHalf) * outerY;
                    // The line is the outer rectangle minus the inner hole; a rectangle no larger
                    // than the line is thick has no hole and is painted solid. For a left edge at
                    // 2 and a one-pixel line, columns 1 and 2 each get coverage 0.5 away from the
                    // corners.
                    double inner = (r - l > 2 * lineHalf && b - t > 2 * lineHalf)
                                       ? overlap(x, l + lineHalf, r - lineHalf) * innerY
                                       : 0;
                    target.blend(x, y, it.line.color,
                                 alpha255(outer - inner, it.line.alpha * tr.alpha));
                }
            }
        }
    }
}

namespace {

struct Vec {
    double x, y;
};

// Whether the point is inside the convex polygon (either winding).
bool insideConvex(const Vec* poly, int n, double x, double y) {
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        const Vec& a = poly[i];
        const Vec& b = poly[(i + 1) % n];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        // Points on an edge's line, and edges of zero length, have no side and do not decide the
        // result.
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

}  // namespace

void Graphics::rasterizePath(size_t first, size_t last, const RasterTarget& target,
                             const RasterTransform& tr, double scale) const {
    struct Segment {
        Vec a, b, dir;  // dir: unit direction (0, 0 for a point)
        double len;
    };
    const Item& head = mItems[first];
    // Style comes from the first segment, which is valid because lineStyle() breaks the path.
    const double half = std::max(head.thickness * scale, 1.0) / 2;
    std::vector<Segment> segments;
    segments.reserve(last - first + 1);
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    for (size_t i = first; i <= last; ++i) {
        const Item& it = mItems[i];
        Vec a{tr.mapX(it.x), tr.mapY(it.y)};
        Vec e{tr.mapX(it.x + it.width), tr.mapY(it.y + it.height)};
        const double len = std::hypot(e.x - a.x, e.y - a.y);
        // Directions are taken after mapping, so widths and angles are right in pixels under
        // uneven scaling. A zero-length segment has no direction; it can paint only through a
        // round disc.
        Vec dir = len > 0 ? Vec{(e.x - a.x) / len, (e.y - a.y) / len} : Vec{0, 0};
        segments.push_back(Segment{a, e, dir, len});
        l = std::min({l, a.x, e.x});
        r = std::max({r, a.x, e.x});
        t = std::min({t, a.y, e.y});
        b = std::max({b, a.y, e.y});
    }
    const Stroke stroke = head.stroke;
    // Joints between consecutive segments: a polygon each (bevel or miter); round joints are
    // covered by discs at the vertices.
    struct Joint {
        Vec poly[4];
        int n = 0;
        Vec at;
    };
    std::vector<Joint> joints;
    double reach = half;
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        const Segment& s0 = segments[i];
        const Segment& s1 = segments[i + 1];
        Joint j;
        j.at = s0.b;
        const double cross = s0.dir.x * s1.dir.y - s0.dir.y * s1.dir.x;
        // A zero cross product means the path runs straight on or turns right back, and neither
        // gets a polygon.
        if (stroke.joints != Joints::Round && cross != 0) {
            // The outer side is opposite the turn.
            const double side = cross > 0 ? -1 : 1;
            // The two outer corners of the stroke at the vertex. Going right and then down gives
            // cross 1 and side -1, so n0 points up and n1 right, away from the turn.
            Vec n0{-s0.dir.y * half * side, s0.dir.x * half * side};
            Vec n1{-s1.dir.y * half * side, s1.dir.x * half * side};
            Vec p0{j.at.x + n0.x, j.at.y + n0.y};
            Vec p1{j.at.x + n1.x, j.at.y + n1.y};
            const double cosTheta = s0.dir.x * s1.dir.x + s0.dir.y * s1.dir.y;
            // Distance from vertex to miter tip, in half thicknesses. A right-angle turn gives 1 /
            // sqrt(0.5) = 1.41; a turn with cosine -0.8 gives 3.16, which exceeds the default
            // limit of 3 and is bevelled. The lower bound avoids a division by zero near a full
            // reversal.
            const double miter = 1 / std::sqrt(std::max((1 + cosTheta) / 2, 1e-12));
            if (stroke.joints == Joints::Miter && miter <= stroke.miterLimit) {
                Vec bis{n0.x + n1.x, n0.y + n1.y};
                const double bl = std::hypot(bis.x, bis.y);
                Vec tip = bl > 0 ? Vec{j.at.x + bis.x / bl * half * miter,
                                       j.at.y + bis.y / bl * half * miter}
                                 : p0;
                j.poly[0] = j.at;
                j.poly[1] = p0;
                j.poly[2] = tip;
                j.poly[3] = p1;
                j.n = 4;
                // The tip reaches beyond the normal half width, so the scanned area must grow with
                // it.
                reach = std::max(reach, half * miter);
            } else {
                j.poly[0] = j.at;
                j.poly[1] = p0;
                j.poly[2] = p1;
                j.n = 3;
            }
        }
        joints.push_back(j);
    }
    const PixelRange px =
        pixelsOf(target, l - reach - 1, t - reach - 1, r + reach + 1, b + reach + 1);
    const double h2 = half * half;
    // Tests one point against the union of bodies, caps and joints. Overlapping parts count once,
    // which keeps a translucent path even at its corners.
    auto covered = [&](double x, double y) {
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            const double vx = x - s.a.x, vy = y - s.a.y;
            const double along = vx * s.dir.x + vy * s.dir.y;
            const double across = std::abs(vx * -s.dir.y + vy * s.dir.x);
            // Ends of the path take the caps; inner ends meet their joints.
            const bool capStart = i == 0, capEnd = i + 1 == segments.size();
            const double ext = stroke.caps == Caps::Square ? half : 0;
            const double lo = capStart ? -ext : 0, hi = capEnd ? s.len + ext : s.len;
            if (s.len > 0 && along >= lo && along <= hi && across <= half) return true;
            // Each inner vertex is the start of the following segment, so testing starts alone
            // covers the round joints; only the path's last end needs its own disc.
            const bool roundStart =
                capStart ? stroke.caps == Caps::Round : stroke.joints == Joints::Round;
            const bool roundEnd = capEnd && stroke.caps == Caps::Round;
            if (roundStart && vx * vx + vy * vy <= h2) return true;
            if (roundEnd) {
                const double ex = x - s.b.x, ey = y - s.b.y;
                if (ex * ex + ey * ey <= h2) return true;
            }
        }
        for (const Joint& j : joints) {
            if (j.n && insideConvex(j.poly, j.n, x, y)) return true;
        }
        return false;
    };
    constexpr int kSamples = 4;
    for (int y = px.y0; y < px.y1; ++y) {
        for (int x = px.x0; x < px.x1; ++x) {
            int hits = 0;
            // Sixteen samples per pixel, at offsets 0.125, 0.375, 0.625 and 0.875 on each axis.
            // Four hits give coverage 0.25, or alpha 64 for an opaque line.
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += covered(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
            if (hits)
                target.blend(
                    x, y, head.line.color,
                    alpha255(hits / double(kSamples * kSamples), head.line.alpha * tr.alpha));
        }
    }
}

}  // namespace platform::display
