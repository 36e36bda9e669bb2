#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform::events {

// Native mouse input on the stage: the pointer's position in stage pixels, the left button and
// the modifier keys at the moment of the event.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        double stageX = 0, double stageY = 0, bool buttonDown = false,
                        bool ctrlKey = false, bool altKey = false, bool shiftKey = false,
                        int32_t delta = 0)
        : Event(std::move(type), bubbles, cancelable),
          mStageX(stageX),
          mStageY(stageY),
          mButtonDown(buttonDown),
          mCtrlKey(ctrlKey),
          mAltKey(altKey),
          mShiftKey(shiftKey),
          mDelta(delta) {}
    PLATFORM_CLASS_NAME("platform.events::MouseEvent")

    double stageX() const { return mStageX; }
    double stageY() const { return mStageY; }
    // The native overlay has no transformed targets of its own, so local equals stage.
    double localX() const { return mStageX; }
    double localY() const { return mStageY; }
    bool buttonDown() const { return mButtonDown; }
    bool ctrlKey() const { return mCtrlKey; }
    bool altKey() const { return mAltKey; }
    bool shiftKey() const { return mShiftKey; }
    // Lines scrolled by a wheel event: positive away from the user.
    int32_t delta() const { return mDelta; }

private:
    double mStageX;
    double mStageY;
    bool mButtonDown;
    bool mCtrlKey;
    bool mAltKey;
    bool mShiftKey;
    int32_t mDelta;
};

}  // namespace platform::events
