#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform::events {

// Text the user entered (a typed character or a composition the input method committed),
// delivered to the object with the keyboard focus. Cancelable: a prevented default keeps the
// text out of an editable field.
class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";

    explicit TextEvent(std::string type, bool bubbles = true, bool cancelable = true,
                       std::string text = "")
        : Event(std::move(type), bubbles, cancelable), mText(std::move(text)) {}
    PLATFORM_CLASS_NAME("platform.events::TextEvent")

    const std::string& text() const { return mText; }

private:
    std::string mText;
};

}  // namespace platform::events
