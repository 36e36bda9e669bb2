/*
 * Builds a halo by blurring the layer's alpha channel into a mask, then recolours each pixel from
 * that mask. Repeated box blurs, rows first and columns second, approximate a smooth falloff.
 * margin() and apply() share the same radius and pass count, so the free border fits the spread.
 */
#include "platform/filters/GlowFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::filters {

namespace {

int passes(int32_t quality) {
    return std::clamp(quality, 1, 3);
}

int radius(double blur, double scale) {
    // The blur is a full width, so half of it is the reach to each side: blur 6 at scale 1 gives
    // radius 3, a window of 7 pixels.
    return std::max(0, static_cast<int>(std::lround(std::max(0.0, blur) * scale / 2)));
}

// One pass of a box blur of the given radius along a row or column of n values at `step`.
void boxBlur(float* data, int n, int step, int r, std::vector<float>& scratch) {
    if (r <= 0 || n <= 0) return;
    scratch.resize(n);
    float sum = 0;
    float inv = 1.0f / static_cast<float>(2 * r + 1);
    // Positions outside the line count as 0 but the divisor stays 2r + 1, so the mask fades
    // towards the edges. From here the window slides, one value leaving and one entering, which
    // makes the cost independent of the radius.
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? data[i * step] : 0;
    for (int i = 0; i < n; ++i) {
        // Results wait in scratch because the sliding sum still has to subtract the original
        // values.
        scratch[i] = sum * inv;
        int out = i - r, in = i + r + 1;
        if (out >= 0) sum -= data[out * step];
        if (in < n) sum += data[in * step];
    }
    for (int i = 0; i < n; ++i) data[i * step] = scratch[i];
}

}  // namespace

double GlowFilter::margin(double scale) const {
    // Each pass spreads by one radius: radius 3 with 3 passes reaches 9 pixels, plus 1 to spare.
    return std::max(radius(blurX, scale), radius(blurY, scale)) * passes(quality) + 1;
}

void GlowFilter::apply(const display::RasterTarget& layer, double scale) const {
    static std::vector<float> sMask;
    static std::vector<float> sLine;
    const int w = layer.width, h = layer.height;
    sMask.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = static_cast<float>(layer.at(x, y) >> 24);
            // An inner glow blurs the transparency instead, so the halo creeps in from the
            // object's edges.
            sMask[static_cast<size_t>(y) * w + x] = inner ? 255 - a : a;
        }
    int rx = radius(blurX, scale), ry = radius(blurY, scale);
    for (int p = 0; p < passes(quality); ++p) {
        for (int y = 0; y < h; ++y) boxBlur(&sMask[static_cast<size_t>(y) * w], w, 1, rx, sLine);
        for (int x = 0; x < w; ++x) boxBlur(&sMask[x], h, w, ry, sLine);
    }
    double opacity = std::clamp(alpha, 0.0, 1.0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t& px = layer.at(x, y);
            const uint32_t content = px;
            double contentA = (content >> 24) / 255.0;
            double glow =
                std::min(255.0, sMask[static_cast<size_t>(y) * w + x] * strength) * opacity / 255.0;
            display::RasterTarget one{&px, 1, 1, 1};
            auto a255 = [](double a) { return static_cast<uint32_t>(std::lround(a * 255)); };
            if (inner) {
                // Inside the object only; knockout keeps the halo alone.
                if (knockout) px = 0;
                one.blend(0, 0, color, a255(glow * contentA));
            } else {
                // The halo goes down first and the saved content is blended over it.
                px = 0;
                one.blend(0, 0, color, a255(knockout ? glow * (1 - contentA) : glow));
                if (!knockout) one.blend(0, 0, content & 0xFFFFFF, content >> 24);
            }
        }
    }
}

}  // namespace platform::filters
