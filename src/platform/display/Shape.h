/*
 * Shows one vector drawing: the constructor makes the Graphics, callers draw into it through the
 * pointer they are given, and both the bounds and the pixels are taken from that same object.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A native display object that shows a vector drawing.
class Shape : public DisplayObject {
public:
    Shape() : mGraphics(make<Graphics>()) {}
    ~Shape() override;
    PLATFORM_CLASS_NAME("platform.display::Shape")

    Graphics* graphics() const { return mGraphics.get(); }
    Box localBounds() const override { return mGraphics->bounds(); }

protected:
    void rasterizeContent(const RasterTarget& target, const RasterTransform& t) const override {
        mGraphics->rasterize(target, t);
    }

private:
    Ref<Graphics> mGraphics;
};

}  // namespace platform::display
