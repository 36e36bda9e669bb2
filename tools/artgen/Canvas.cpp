/*
 * Draws shapes into an RGBA buffer of four bytes a pixel, row by row, and does the colour
 * arithmetic for them. Colours are not premultiplied by their alpha. Shapes work out how much of
 * each pixel they cover and hand that to blend(), which lays the colour over what is there, so
 * drawing order matters. fill() and copyFrom() use set() instead, which replaces the pixel. Both
 * ways skip pixels outside the canvas, so a shape may reach over its edges.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace tools::artgen {

namespace {
// Clamping t keeps the result between a and b, so the cast cannot overflow and callers may pass
// values slightly outside 0 to 1.
uint8_t mix(uint8_t a, uint8_t b, double t) {
    return uint8_t(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}
Rgba lerp(Rgba a, Rgba b, double t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
}  // namespace

// -1 gives black, 0 the colour itself and 1 white. The target carries the same alpha, so
// transparency is kept. A channel of 100 becomes 178 at 0.5 and 50 at -0.5.
Rgba Rgba::shade(double amount) const {
    Rgba target = amount >= 0 ? Rgba{255, 255, 255, a} : Rgba{0, 0, 0, a};
    return lerp(*this, target, std::fabs(amount));
}

// The weights add up to 100, so white stays at 255.
Rgba Rgba::grey() const {
    auto l = uint8_t((r * 30 + g * 59 + b * 11) / 100);
    return {l, l, l, a};
}

// The relative luminance used for web contrast: each channel is made linear before it is weighted.
// It runs from 0 for black to 1 for white and ignores alpha.
double Rgba::luminance() const {
    const auto linear = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// Symmetric in its arguments, from 1 for equal luminance to 21 for black and white (1.05 / 0.05).
double Rgba::contrast(Rgba a, Rgba b) {
    const double la = a.luminance(), lb = b.luminance();
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgba Rgba::darkenedTo(double most) const {
    Rgba c = *this;
    // Each step shades the original colour, not the last result, so the darkening grows by one
    // percent at a time. A colour dark enough already is returned unchanged, and step 100, black,
    // ends the loop even if the limit is out of reach.
    for (int step = 1; c.luminance() > most && step <= 100; ++step) c = shade(-step / 100.0);
    return c;
}

Rgba Rgba::lightenedTo(double least) const {
    Rgba c = *this;
    for (int step = 1; c.luminance() < least && step <= 100; ++step) c = shade(step / 100.0);
    return c;
}

Rgba Rgba::atLuminance(double target) const {
    // The luminance grows with the amount along the line from black through the colour to
    // white: halve the interval around the amount that reaches the target.
    double low = -1, high = 1;
    // 24 halvings shrink the interval of length 2 to about 0.0000001, far finer than one step of
    // an 8-bit channel. Targets out of range end at black or white.
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2;
        (shade(middle).luminance() < target ? low : high) = middle;
    }
    return shade((low + high) / 2);
}

// Negative sizes become 0, and the canvas starts fully transparent. The buffer size uses the
// clamped members, so they must be declared before the pixels.
Canvas::Canvas(int width, int height)
    : mWidth(std::max(width, 0)),
      mHeight(std::max(height, 0)),
      mPixels(size_t(mWidth) * size_t(mHeight) * 4, 0) {}

Rgba Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {0, 0, 0, 0};
    const uint8_t* p = &mPixels[(size_t(y) * mWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    uint8_t* p = &mPixels[(size_t(y) * mWidth + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Coverage from 0 to 255 scales the alpha of the colour; larger values count as 255.
void Canvas::blend(int x, int y, Rgba c, int coverage) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || coverage <= 0) return;
    uint8_t* p = &mPixels[(size_t(y) * mWidth + x) * 4];
    if (c.a == 255 && coverage >= 255) {  // opaque: the colour replaces the pixel
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
        return;
    }
    double sa = c.a / 255.0 * std::min(coverage, 255) / 255.0;
    double da = p[3] / 255.0;
    // Source-over for colours without premultiplied alpha: the channels are weighted by alpha and
    // then divided by the resulting alpha. An opaque 200 at coverage 128 over an opaque 100 gives
    // 150.
    double oa = sa + da * (1 - sa);
    // Both colour and pixel are fully transparent here; going on would divide by zero.
    if (oa <= 0) return;
    auto channel = [&](uint8_t s, uint8_t d) {
        return uint8_t(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = uint8_t(std::lround(oa * 255));
}

void Canvas::fill(Rgba c) {
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) set(x, y, c);
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = std::max(y, 0); j < std::min(y + h, mHeight); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, mWidth); ++i) blend(i, j, c);
}

void Canvas::gradientRect(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    // Dividing by h - 1 gives the last row exactly the bottom colour. A single row takes the top
    // colour and avoids a division by zero.
    for (int j = 0; j < h; ++j)
        fillRect(x, y + j, w, 1, lerp(top, bottom, h > 1 ? j / double(h - 1) : 0));
}

void Canvas::frameRect(int x, int y, int w, int h, int t, Rgba c) {
    // At most half the shorter side, so opposite bars do not overlap.
    t = std::min({t, w / 2, h / 2});
    if (t <= 0) return;
    fillRect(x, y, w, t, c);
    fillRect(x, y + h - t, w, t, c);
    // The side bars leave out the corners, which the top and bottom bars have covered; a
    // translucent colour would otherwise be blended there twice.
    fillRect(x, y + t, t, h - 2 * t, c);
    fillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::roundRect(int x, int y, int w, int h, int radius, Rgba top, Rgba bottom) {
    radius = std::clamp(radius, 0, std::min(w, h) / 2);
    for (int j = 0; j < h; ++j) {
        Rgba c = lerp(top, bottom, h > 1 ? j / double(h - 1) : 0);
        for (int i = 0; i < w; ++i) {
            // Distance from the nearest corner centre decides the coverage inside corners.
            double cx = std::clamp(i + 0.5, double(radius), double(w - radius));
            double cy = std::clamp(j + 0.5, double(radius), double(h - radius));
            // Inside the inner rectangle the clamped point is the pixel centre itself and d is 0.
            // Beside a straight edge d is at most radius - 0.5, so those pixels stay fully covered
            // and only the corners are softened.
            double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy);
            double cover = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            // Without a radius d is 0 everywhere, and the formula above would leave the whole
            // rectangle half covered.
            if (radius == 0) cover = 1;
            blend(x + i, y + j, c, int(cover * 255));
        }
    }
}

void Canvas::disc(double cx, double cy, double radius, Rgba centre, Rgba rim) {
    int x0 = int(std::floor(cx - radius)), x1 = int(std::ceil(cx + radius));
    int y0 = int(std::floor(cy - radius)), y1 = int(std::ceil(cy + radius));
    for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i) {
            double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy);
            // Full coverage up to half a pixel inside the radius, none from half a pixel outside
            // it. There d / radius may exceed 1, which the clamp in mix() absorbs.
            double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
            if (cover <= 0) continue;
            blend(i, j, lerp(centre, rim, radius > 0 ? d / radius : 0), int(cover * 255));
        }
}

void Canvas::polygon(const std::vector<double>& xy, Rgba c) {
    // Scanlines at 4 sub-rows a pixel: the spans between pairs of edge crossings (even-odd) add
    // their 4 sub-columns a pixel to the row's coverage.
    size_t n = xy.size() / 2;
    if (n < 3) return;
    double minY = xy[1], maxY = xy[1];
    for (size_t k = 0; k < n; ++k) {
        minY = std::min(minY, xy[2 * k + 1]);
        maxY = std::max(maxY, xy[2 * k + 1]);
    }
    // Counts the sub-samples hit in each pixel of the current row, from 0 to 16.
    std::vector<int> hits(size_t(mWidth), 0);
    std::vector<double> cross;
    for (int j = std::max(0, int(std::floor(minY))); j <= std::min(mHeight - 1, int(maxY)); ++j) {
        std::fill(hits.begin(), hits.end(), 0);
        for (int s = 0; s < 4; ++s) {
            double py = j + (s + 0.5) / 4;
            cross.clear();
            // b follows one corner behind a and starts at the last one, so the closing edge is
            // included without repeating the first point.
            for (size_t a = 0, b = n - 1; a < n; b = a++) {
                double ax = xy[2 * a], ay = xy[2 * a + 1], bx = xy[2 * b], by = xy[2 * b + 1];
                // One strict comparison for both ends counts a corner lying exactly on the sub-row
                // consistently, so crossings come in pairs. Horizontal edges never pass the test,
                // so by - ay is not zero.
                if ((ay > py) != (by > py)) cross.push_back((bx - ax) * (py - ay) / (by - ay) + ax);
            }
            std::sort(cross.begin(), cross.end());
            for (size_t k = 0; k + 1 < cross.size(); k += 2) {
                // Sub-columns at x = (m + 0.5) / 4 inside [x0, x1).
                int m0 = std::max(0, int(std::ceil(cross[k] * 4 - 0.5)));
                // A span from 1.0 to 2.5 covers sub-columns 4 to 9: four in pixel 1 and two in
                // pixel 2.
                int m1 = std::min(mWidth * 4, int(std::ceil(cross[k + 1] * 4 - 0.5)));
                for (int m = m0; m < m1; ++m) ++hits[size_t(m / 4)];
            }
        }
        // 16 hits give coverage 255 and 8 give 127.
        for (int i = 0; i < mWidth; ++i)
            if (hits[size_t(i)]) blend(i, j, c, hits[size_t(i)] * 255 / 16);
    }
}

// Transparent source pixels overwrite too, so the target area becomes an exact copy wherever it
// lies on the canvas.
void Canvas::copyFrom(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) set(x + i, y + j, src.at(i, j));
}

}  // namespace tools::artgen
