#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/display/RasterTarget.h"

namespace testing_support {

// A transparent pixel buffer to rasterise native display objects into, with the questions
// tests ask of it.
struct PixelBuffer {
    PixelBuffer(int w, int h) : pixels(static_cast<size_t>(w) * h, 0), target{nullptr, w, h, w} {
        target.pixels = pixels.data();
    }
    uint32_t at(int x, int y) const { return target.at(x, y); }
    uint32_t alphaAt(int x, int y) const { return at(x, y) >> 24; }
    // Pixels with any opacity inside [x0, x1) x [y0, y1).
    int inked(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += alphaAt(x, y) > 0;
        return n;
    }
    int inked() const { return inked(0, 0, target.width, target.height); }
    // The box around every inked pixel: {left, top, right, bottom} (right/bottom exclusive).
    struct Extent {
        int left, top, right, bottom;
    };
    Extent extent() const {
        Extent e{target.width, target.height, 0, 0};
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x)
                if (alphaAt(x, y) > 0) {
                    e.left = std::min(e.left, x);
                    e.top = std::min(e.top, y);
                    e.right = std::max(e.right, x + 1);
                    e.bottom = std::max(e.bottom, y + 1);
                }
        return e;
    }
    std::vector<uint32_t> pixels;
    platform::display::RasterTarget target;
};

}  // namespace testing_support
