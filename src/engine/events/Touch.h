#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"

namespace engine::display {
class DisplayObject;
}

namespace engine::events {

class EventDispatcher;
class TouchEvent;

// One finger on the screen, or the mouse pointer: where it is and was in stage coordinates, the
// phase of its life, the object it started on (its target) with that object's ancestors, and the
// number of quick taps it completes. The touch processor writes touches; listeners read them.
class Touch : public platform::Object {
public:
    using Chain = std::vector<platform::Ref<EventDispatcher>>;

    explicit Touch(int32_t id);
    ~Touch() override;
    PLATFORM_CLASS_NAME("engine.events::Touch")

    // The position in the coordinates of `space` (which must not be null).
    platform::geom::Point getLocation(const display::DisplayObject* space,
                                      platform::geom::Point* resultPoint = nullptr) const;
    platform::geom::Point getPreviousLocation(const display::DisplayObject* space,
                                              platform::geom::Point* resultPoint = nullptr) const;
    // The current minus the previous position, both in `space`.
    platform::geom::Point getMovement(const display::DisplayObject* space,
                                      platform::geom::Point* resultPoint = nullptr) const;
    // True for the target and each of its ancestors at the time the target was set.
    bool isTouching(const display::DisplayObject* target) const;
    std::string toString() const;
    // A copy with its own bubble chain.
    platform::Ref<Touch> clone() const;

    int32_t id() const { return mID; }
    double previousGlobalX() const { return mPreviousGlobalX; }
    double previousGlobalY() const { return mPreviousGlobalY; }
    double globalX() const { return mGlobalX; }
    // The old position becomes the previous one (the first position is both).
    void setGlobalX(double value);
    double globalY() const { return mGlobalY; }
    void setGlobalY(double value);
    int32_t tapCount() const { return mTapCount; }
    void setTapCount(int32_t value) { mTapCount = value; }
    const std::string& phase() const { return mPhase; }
    void setPhase(std::string_view value) { mPhase.assign(value); }
    display::DisplayObject* target() const;
    // A different target rebuilds the bubble chain from the tree as it is now.
    void setTarget(display::DisplayObject* value);
    double timestamp() const { return mTimestamp; }
    void setTimestamp(double value) { mTimestamp = value; }
    double pressure() const { return mPressure; }
    void setPressure(double value) { mPressure = value; }
    double width() const { return mWidth; }
    void setWidth(double value) { mWidth = value; }
    double height() const { return mHeight; }
    void setHeight(double value) { mHeight = value; }
    // An ended touch that the player did not end (the application went to the background):
    // listeners must not take it as a release.
    bool cancelled() const { return mCancelled; }
    void setCancelled(bool value) { mCancelled = value; }

    // For the events package: sends the event along the bubble chain (nothing without target).
    void dispatchEvent(TouchEvent* event) const;
    // For the events package: a copy of the chain.
    Chain bubbleChain() const { return mBubbleChain; }

private:
    void updateBubbleChain();
    platform::geom::Point locationOf(double x, double y, const display::DisplayObject* space,
                                     platform::geom::Point* resultPoint) const;

    int32_t mID;
    double mGlobalX;
    double mGlobalY;
    double mPreviousGlobalX;
    double mPreviousGlobalY;
    int32_t mTapCount = 0;
    std::string mPhase;
    platform::Ref<display::DisplayObject> mTarget;
    double mTimestamp;
    double mPressure = 1.0;
    double mWidth = 1.0;
    double mHeight = 1.0;
    bool mCancelled = false;
    Chain mBubbleChain;
};

}  // namespace engine::events
