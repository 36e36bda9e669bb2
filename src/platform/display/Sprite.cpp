/*
 * Combines a sprite's own drawing with its children, for bounds and for rasterizing.
 */
#include "platform/display/Sprite.h"

namespace platform::display {

Box Sprite::localBounds() const {
    return mGraphics->bounds().unite(DisplayObjectContainer::localBounds());
}

void Sprite::rasterizeContent(const RasterTarget& target, const RasterTransform& t) const {
    // Drawn first so the children cover it.
    mGraphics->rasterize(target, t);
    rasterizeChildren(target, t);
}

}  // namespace platform::display
