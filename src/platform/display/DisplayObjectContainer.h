#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A native display object with children, drawn in order (the last on top).
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;
    PLATFORM_CLASS_NAME("platform.display::DisplayObjectContainer")

    int32_t numChildren() const { return static_cast<int32_t>(mChildren.size()); }
    // Adds on top; a child of another container leaves that one first.
    DisplayObject* addChild(DisplayObject* child);
    // An index outside 0 ... numChildren throws RangeError; adding the container to itself or
    // to one of its descendants throws ArgumentError.
    DisplayObject* addChildAt(DisplayObject* child, int32_t index);
    // A non-child throws ArgumentError. The removed child is handed back to the caller.
    Ref<DisplayObject> removeChild(DisplayObject* child);
    Ref<DisplayObject> removeChildAt(int32_t index);
    DisplayObject* getChildAt(int32_t index) const;
    int32_t getChildIndex(const DisplayObject* child) const;
    bool contains(const DisplayObject* object) const;

    Box localBounds() const override;

protected:
    void rasterizeContent(const RasterTarget& target, const RasterTransform& t) const override;
    void rasterizeChildren(const RasterTarget& target, const RasterTransform& t) const;

private:
    std::vector<Ref<DisplayObject>> mChildren;
};

}  // namespace platform::display
