#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform::events {

// An event that reports a failure of an asynchronous operation (a GPU context request, a load),
// with the error's text and number.
class ErrorEvent : public Event {
public:
    static constexpr const char* ERROR = "error";

    explicit ErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                        std::string text = "", int errorID = 0)
        : Event(std::move(type), bubbles, cancelable), mText(std::move(text)), mErrorID(errorID) {}
    PLATFORM_CLASS_NAME("platform.events::ErrorEvent")

    const std::string& text() const { return mText; }
    int errorID() const { return mErrorID; }

private:
    std::string mText;
    int mErrorID;
};

}  // namespace platform::events
