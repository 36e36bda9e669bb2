/*
 * Carries one key press or release, with its codes and modifier states, to listeners. Everything
 * is fixed at construction except the default-prevented flag, which starts false and, once set, is
 * not cleared by any method here.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/events/Event.h"

namespace engine::events {

// A key went down or up. It never bubbles; its data is the key code.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_UP = "keyUp";
    static constexpr const char* KEY_DOWN = "keyDown";

    // The three modifier flags come in the order control, alt, shift. They are neighbouring bools,
    // so swapped arguments still compile.
    explicit KeyboardEvent(std::string type, uint32_t charCode = 0, uint32_t keyCode = 0,
                           uint32_t keyLocation = 0, bool ctrlKey = false, bool altKey = false,
                           bool shiftKey = false);
    PLATFORM_CLASS_NAME("engine.events::KeyboardEvent")

    void preventDefault() { mIsDefaultPrevented = true; }
    bool isDefaultPrevented() const { return mIsDefaultPrevented; }
    uint32_t charCode() const { return mCharCode; }
    uint32_t keyCode() const { return mKeyCode; }
    uint32_t keyLocation() const { return mKeyLocation; }
    bool altKey() const { return mAltKey; }
    bool ctrlKey() const { return mCtrlKey; }
    bool shiftKey() const { return mShiftKey; }

private:
    uint32_t mCharCode;
    uint32_t mKeyCode;
    uint32_t mKeyLocation;
    bool mAltKey;
    bool mCtrlKey;
    bool mShiftKey;
    bool mIsDefaultPrevented = false;
};

}  // namespace engine::events
