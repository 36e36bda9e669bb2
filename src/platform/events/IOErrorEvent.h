#pragma once

#include <string>

#include "platform/events/ErrorEvent.h"

namespace platform::events {

// A load that failed: the text names the error and the URL.
class IOErrorEvent : public ErrorEvent {
public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                          std::string text = "", int errorID = 0)
        : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), errorID) {}
    PLATFORM_CLASS_NAME("platform.events::IOErrorEvent")
};

}  // namespace platform::events
