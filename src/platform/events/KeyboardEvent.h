#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform::events {

// Native key input. Key events are cancelable so that a receiver can keep the host from acting
// on a key (the engine forwards a prevented default here).
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = true,
                           uint32_t charCode = 0, uint32_t keyCode = 0, uint32_t keyLocation = 0,
                           bool ctrlKey = false, bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable),
          mCharCode(charCode),
          mKeyCode(keyCode),
          mKeyLocation(keyLocation),
          mCtrlKey(ctrlKey),
          mAltKey(altKey),
          mShiftKey(shiftKey) {}
    PLATFORM_CLASS_NAME("platform.events::KeyboardEvent")

    // The character the key produces (0 for none), as a UTF-16 code unit.
    uint32_t charCode() const { return mCharCode; }
    // The runtime's key code: 65 for A, 13 Enter, 16 Shift, 17 Control, 27 Escape.
    uint32_t keyCode() const { return mKeyCode; }
    // 0 standard, 1 left, 2 right, 3 numeric keypad.
    uint32_t keyLocation() const { return mKeyLocation; }
    bool ctrlKey() const { return mCtrlKey; }
    bool altKey() const { return mAltKey; }
    bool shiftKey() const { return mShiftKey; }

private:
    uint32_t mCharCode;
    uint32_t mKeyCode;
    uint32_t mKeyLocation;
    bool mCtrlKey;
    bool mAltKey;
    bool mShiftKey;
};

}  // namespace platform::events
