#pragma once

#include <cstdint>
#include <string_view>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EnterFrameEvent.h"

namespace platform::display {
class BitmapData;
}

namespace engine::display {

// The root of the display tree. The engine gives it the logical screen size and the background
// colour, advances it every frame and renders it. It cannot be moved, scaled, rotated, skewed,
// resized or filtered, and every touch inside its area hits something: a child or the stage.
//
// The frame event goes to the objects that registered for it, in registration order, without
// walking the tree; one event object serves every frame.
class Stage : public DisplayObjectContainer {
public:
    Stage(int32_t width, int32_t height, uint32_t color = 0);
    ~Stage() override;
    PLATFORM_CLASS_NAME("engine.display::Stage")

    // Points on the right and bottom edges count as inside.
    DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false) override;
    void getChildEventListeners(DisplayObject* object, std::string_view eventType,
                                ChildList& listeners) override;
    bool isStage() const override { return true; }

    void advanceTime(double passedTime);
    // Renders the stage into the back buffer of the current engine's context and copies it into
    // `destination` (a new picture of the back buffer's size when null). Throws the
    // null-reference error without a current engine with a context.
    platform::Ref<platform::display::BitmapData> drawToBitmapData(
        platform::display::BitmapData* destination = nullptr, bool transparent = true);
    // An object registered twice receives the frame event twice; one removal removes one entry.
    void addEnterFrameListener(DisplayObject* listener) override;
    void removeEnterFrameListener(DisplayObject* listener) override;

    uint32_t color() const { return mColor; }
    void setColor(uint32_t value) { mColor = value; }
    // The logical size used by hit tests and the engine's projection; nothing is dispatched.
    int32_t stageWidth() const { return mWidth; }
    void setStageWidth(int32_t value) { mWidth = value; }
    int32_t stageHeight() const { return mHeight; }
    void setStageHeight(int32_t value) { mHeight = value; }

    // Each throws IllegalOperationError; nothing changes.
    void setWidth(double value) override;
    void setHeight(double value) override;
    void setX(double value) override;
    void setY(double value) override;
    void setScaleX(double value) override;
    void setScaleY(double value) override;
    void setRotation(double value) override;
    void setSkewX(double value) override;
    void setSkewY(double value) override;
    void setFilter(filters::FragmentFilter* value) override;

private:
    int32_t mWidth;
    int32_t mHeight;
    uint32_t mColor;
    platform::Ref<events::EnterFrameEvent> mEnterFrameEvent;
    ChildList mEnterFrameListeners;
};

}  // namespace engine::display
