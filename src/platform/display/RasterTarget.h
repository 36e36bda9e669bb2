#pragma once

#include <algorithm>
#include <cstdint>

namespace platform::display {

// A view on 32-bit pixels 0xAARRGGBB with straight (not premultiplied) alpha, top row first,
// as bitmaps hold them. The native overlay and bitmap drawing rasterise into it.
struct RasterTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from one row to the next

    uint32_t& at(int x, int y) const { return pixels[static_cast<size_t>(y) * stride + x]; }

    // Source-over of one pixel of colour rgb (0xRRGGBB) with coverage 0..255 times alpha 0..255.
    void blend(int x, int y, uint32_t rgb, uint32_t alpha) const {
        if (alpha == 0 || x < 0 || y < 0 || x >= width || y >= height) return;
        uint32_t& d = at(x, y);
        if (alpha >= 255) {
            d = 0xFF000000u | (rgb & 0xFFFFFFu);
            return;
        }
        uint32_t da = d >> 24;
        // outA = sa + da (1 - sa); colours weighted by their own alpha.
        uint32_t keep = da * (255 - alpha);  // destination weight, scaled by 255
        uint32_t outA255 = alpha * 255 + keep;
        if (outA255 == 0) return;
        auto mix = [&](int shift) {
            uint32_t s = (rgb >> shift) & 0xFF;
            uint32_t c = (d >> shift) & 0xFF;
            return ((s * alpha * 255 + c * keep + outA255 / 2) / outA255) & 0xFF;
        };
        uint32_t outA = (outA255 + 127) / 255;
        d = (std::min<uint32_t>(outA, 255) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
    }
};

// Where an object is drawn: scale and translation into target pixels, and the alpha it gets
// from its ancestors. The overlay has neither rotation nor skew.
struct RasterTransform {
    double scaleX = 1;
    double scaleY = 1;
    double tx = 0;
    double ty = 0;
    double alpha = 1;

    double mapX(double x) const { return x * scaleX + tx; }
    double mapY(double y) const { return y * scaleY + ty; }
    // The transform of a child placed at (x, y) with its own scale and alpha.
    RasterTransform child(double x, double y, double sx, double sy, double a) const {
        return RasterTransform{scaleX * sx, scaleY * sy, mapX(x), mapY(y), alpha * a};
    }
};

// An axis-aligned box in some object's coordinates.
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool empty() const { return !(width > 0 && height > 0); }
    Box unite(const Box& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(x + width, o.x + o.width), b = std::max(y + height, o.y + o.height);
        return Box{l, t, r - l, b - t};
    }
};

}  // namespace platform::display
