#include "engine/filters/FilterArea.h"

#include <climits>
#include <cstdint>

#include "engine/utils/getNextPowerOfTwo.h"

namespace engine::filters {

namespace {

// Truncated toward zero; sizes no int holds (or NaN) become the largest int, which has no power
// of two above it, so that they fail with RangeError instead of converting out of range.
int32_t toPixels(double value) {
    return value < 2147483647.0 ? static_cast<int32_t>(value) : INT32_MAX;
}

}  // namespace

bool FilterArea::fit(platform::geom::Rectangle& bounds, double marginX, double marginY,
                     double scale, platform::geom::Rectangle& textureArea) {
    if (bounds.isEmpty()) return false;
    bounds.x -= marginX;
    bounds.width += 2 * marginX;
    bounds.y -= marginY;
    bounds.height += 2 * marginY;

    const int32_t minSize = toPixels(MIN_TEXTURE_SIZE / scale);
    const double minWidth = bounds.width > minSize ? bounds.width : minSize;
    const double minHeight = bounds.height > minSize ? bounds.height : minSize;
    textureArea.setTo(bounds.x, bounds.y,
                      utils::getNextPowerOfTwo(toPixels(minWidth * scale)) / scale,
                      utils::getNextPowerOfTwo(toPixels(minHeight * scale)) / scale);
    return true;
}

}  // namespace engine::filters
