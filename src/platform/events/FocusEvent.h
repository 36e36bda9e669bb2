#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform::events {

// The keyboard focus moved: "focusOut" on the object that loses it, then "focusIn" on the one
// that gains it. Both bubble.
class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    explicit FocusEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    PLATFORM_CLASS_NAME("platform.events::FocusEvent")
};

}  // namespace platform::events
