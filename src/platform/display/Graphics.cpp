#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"

namespace platform::display {

namespace {

double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

uint32_t alpha255(double coverage, double alpha) {
    return static_cast<uint32_t>(std::lround(clamp01(coverage) * clamp01(alpha) * 255));
}

// Overlap of the pixel [p, p + 1) with the span [lo, hi).
double overlap(int p, double lo, double hi) {
    return clamp01(std::min(hi, p + 1.0) - std::max(lo, static_cast<double>(p)));
}

struct PixelRange {
    int x0, y0, x1, y1;
};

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

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
    if (std::isnan(thickness)) {
        mLine.on = false;
        return;
    }
    mLine = Paint{true, color & 0xFFFFFF, alpha};
    mThickness = std::clamp(thickness, 0.0, 255.0);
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
    if (!(w >= 0 && h >= 0) || (!mFill.on && !mLine.on)) return;
    mItems.push_back(Item{kind, x, y, w, h, mFill, mLine, mThickness});
    ++mRevision;
    DisplayObject::changed();
}

void Graphics::clear() {
    mItems.clear();
    mFill = Paint{};
    mLine = Paint{};
    mThickness = 0;
    ++mRevision;
    DisplayObject::changed();
}

Box Graphics::bounds() const {
    Box all;
    for (const Item& it : mItems) {
        double half = it.line.on ? it.thickness / 2 : 0;
        all = all.unite(Box{it.x - half, it.y - half, it.width + 2 * half, it.height + 2 * half});
    }
    return all;
}

void Graphics::rasterize(const RasterTarget& target, const RasterTransform& tr) const {
    double scale = std::sqrt(std::abs(tr.scaleX * tr.scaleY));
    for (const Item& it : mItems) {
        // Line widths scale with the object, but never fall below one pixel.
        double lineHalf = it.line.on ? std::max(it.thickness * scale, 1.0) / 2 : 0;
        double l = std::min(tr.mapX(it.x), tr.mapX(it.x + it.width));
        double r = std::max(tr.mapX(it.x), tr.mapX(it.x + it.width));
        double t = std::min(tr.mapY(it.y), tr.mapY(it.y + it.height));
        double b = std::max(tr.mapY(it.y), tr.mapY(it.y + it.height));
        PixelRange px = pixelsOf(target, l - lineHalf - 1, t - lineHalf - 1, r + lineHalf + 1,
                                 b + lineHalf + 1);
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

}  // namespace platform::display
