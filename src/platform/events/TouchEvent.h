#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform::events {

// Native touch input on the stage, one event per finger and change. Delivered only while
// ui::Multitouch's input mode is "touchPoint".
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";

    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        int32_t touchPointID = 0, bool isPrimaryTouchPoint = false,
                        double stageX = 0, double stageY = 0, double sizeX = 0, double sizeY = 0,
                        double pressure = 0)
        : Event(std::move(type), bubbles, cancelable),
          mTouchPointID(touchPointID),
          mPrimary(isPrimaryTouchPoint),
          mStageX(stageX),
          mStageY(stageY),
          mSizeX(sizeX),
          mSizeY(sizeY),
          mPressure(pressure) {}
    PLATFORM_CLASS_NAME("platform.events::TouchEvent")

    int32_t touchPointID() const { return mTouchPointID; }
    // The first finger down while no other was; on devices with a mouse its input also arrives
    // as mouse events.
    bool isPrimaryTouchPoint() const { return mPrimary; }
    double stageX() const { return mStageX; }
    double stageY() const { return mStageY; }
    double sizeX() const { return mSizeX; }
    double sizeY() const { return mSizeY; }
    double pressure() const { return mPressure; }

private:
    int32_t mTouchPointID;
    bool mPrimary;
    double mStageX;
    double mStageY;
    double mSizeX;
    double mSizeY;
    double mPressure;
};

}  // namespace platform::events
