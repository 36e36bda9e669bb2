/*
 * Draws a picture into a raster target under a scale and a translation. It walks the covered
 * target pixels and maps each centre back into the picture, so enlarging leaves no holes and
 * shrinking skips texels.
 */
#include "platform/display/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

Bitmap::Bitmap(BitmapData* bitmapData, std::string pixelSnapping, bool smoothing)
    : mBitmapData(bitmapData), mPixelSnapping(std::move(pixelSnapping)), mSmoothing(smoothing) {}

void Bitmap::setBitmapData(BitmapData* bitmapData) {
    mBitmapData = bitmapData;
    changed();
}

void Bitmap::setSmoothing(bool v) {
    mSmoothing = v;
    changed();
}

Box Bitmap::localBounds() const {
    // The disposed check must come first, since width() and height() throw on a disposed picture.
    if (!mBitmapData || mBitmapData->disposed()) return {};
    return Box{0, 0, static_cast<double>(mBitmapData->width()),
               static_cast<double>(mBitmapData->height())};
}

void Bitmap::rasterizeContent(const RasterTarget& target, const RasterTransform& t) const {
    if (!mBitmapData || mBitmapData->disposed() || t.scaleX == 0 || t.scaleY == 0) return;
    const int sw = mBitmapData->width(), sh = mBitmapData->height();
    std::span<const uint32_t> src = mBitmapData->pixels();
    // A negative scale swaps the mapped edges, so they are sorted before being limited to the
    // target.
    double l = std::min(t.mapX(0), t.mapX(sw)), r = std::max(t.mapX(0), t.mapX(sw));
    double top = std::min(t.mapY(0), t.mapY(sh)), b = std::max(t.mapY(0), t.mapY(sh));
    int x0 = std::max(0, static_cast<int>(std::floor(l)));
    int x1 = std::min(target.width, static_cast<int>(std::ceil(r)));
    int y0 = std::max(0, static_cast<int>(std::floor(top)));
    int y1 = std::min(target.height, static_cast<int>(std::ceil(b)));
    auto texel = [&](int x, int y) {
        return src[static_cast<size_t>(std::clamp(y, 0, sh - 1)) * sw + std::clamp(x, 0, sw - 1)];
    };
    for (int y = y0; y < y1; ++y) {
        // Inverse mapping of the pixel centre. With scale 2 and offset 10, target pixel 13 gives
        // (13.5 - 10) / 2 = 1.75, which is texel 1.
        double v = (y + 0.5 - t.ty) / t.scaleY;
        if (v < 0 || v >= sh) continue;
        for (int x = x0; x < x1; ++x) {
            double u = (x + 0.5 - t.tx) / t.scaleX;
            if (u < 0 || u >= sw) continue;
            uint32_t p;
            if (mSmoothing) {
                // Bilinear, weighting colours by their alpha.
                double fu = u - 0.5, fv = v - 0.5;
                // Texel centres lie at halves: u = 1.75 gives fu = 1.25, so texel 1 weighs 0.75
                // and texel 2 weighs 0.25. At the borders texel() repeats the edge pixel.
                int iu = static_cast<int>(std::floor(fu)), iv = static_cast<int>(std::floor(fv));
                double du = fu - iu, dv = fv - iv;
                double acc[4] = {0, 0, 0, 0};
                for (int k = 0; k < 4; ++k) {
                    uint32_t q = texel(iu + (k & 1), iv + (k >> 1));
                    double w = ((k & 1) ? du : 1 - du) * ((k >> 1) ? dv : 1 - dv);
                    double a = (q >> 24) * w;
                    acc[0] += a;
                    acc[1] += ((q >> 16) & 0xFF) * a;
                    acc[2] += ((q >> 8) & 0xFF) * a;
                    acc[3] += (q & 0xFF) * a;
                }
                // Nothing visible was sampled, and the division by the summed alpha below needs a
                // value above zero.
                if (acc[0] <= 0) continue;
                // Dividing by the summed alpha restores the straight colour: opaque red mixed
                // equally with a clear texel stays full red at alpha 128.
                auto ch = [&](double c) { return static_cast<uint32_t>(std::lround(c / acc[0])); };
                p = (static_cast<uint32_t>(std::lround(acc[0])) << 24) | (ch(acc[1]) << 16) |
                    (ch(acc[2]) << 8) | ch(acc[3]);
            } else {
                p = texel(static_cast<int>(u), static_cast<int>(v));
            }
            target.blend(x, y, p & 0xFFFFFF,
                         static_cast<uint32_t>(std::lround((p >> 24) * std::min(t.alpha, 1.0))));
        }
    }
}

}  // namespace platform::display
