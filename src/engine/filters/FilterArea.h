#pragma once

#include "platform/geom/Rectangle.h"

namespace engine::filters {

// The stage area a filter draws an object into, and the texture area around it whose pixel
// size is a power of two of at least MIN_TEXTURE_SIZE.
struct FilterArea {
    static constexpr int MIN_TEXTURE_SIZE = 64;

    // Grows `bounds` by the margins on every side and sets `textureArea` to start at its top
    // left, extended to the right and bottom to whole powers of two of pixels at `scale` pixels
    // a point (a fraction of a pixel beyond a power of two is cut away). An empty `bounds` is
    // left as it is, and so is `textureArea`: returns false.
    static bool fit(platform::geom::Rectangle& bounds, double marginX, double marginY, double scale,
                    platform::geom::Rectangle& textureArea);
};

}  // namespace engine::filters
