#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A container with a vector drawing of its own beneath its children.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() : mGraphics(make<Graphics>()) {}
    PLATFORM_CLASS_NAME("platform.display::Sprite")

    Graphics* graphics() const { return mGraphics.get(); }
    Box localBounds() const override;

protected:
    void rasterizeContent(const RasterTarget& target, const RasterTransform& t) const override;

private:
    Ref<Graphics> mGraphics;
};

}  // namespace platform::display
