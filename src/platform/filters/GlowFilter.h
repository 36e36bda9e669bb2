#pragma once

#include <cstdint>

#include "platform/filters/BitmapFilter.h"

namespace platform::filters {

// A soft halo of one colour around (or, with `inner`, inside) the object's opaque pixels.
// `blurX`/`blurY` are the blur's extent in pixels, `strength` multiplies the halo's opacity,
// `quality` (1 ... 3) the number of box-blur passes; `knockout` leaves only the halo.
class GlowFilter : public BitmapFilter {
public:
    explicit GlowFilter(uint32_t color = 0xFF0000, double alpha = 1.0, double blurX = 6.0,
                        double blurY = 6.0, double strength = 2, int32_t quality = 1,
                        bool inner = false, bool knockout = false)
        : color(color & 0xFFFFFF),
          alpha(alpha),
          blurX(blurX),
          blurY(blurY),
          strength(strength),
          quality(quality),
          inner(inner),
          knockout(knockout) {}
    PLATFORM_CLASS_NAME("platform.filters::GlowFilter")

    uint32_t color;
    double alpha;
    double blurX;
    double blurY;
    double strength;
    int32_t quality;
    bool inner;
    bool knockout;

    double margin(double scale) const override;
    void apply(const display::RasterTarget& layer, double scale) const override;
};

}  // namespace platform::filters
