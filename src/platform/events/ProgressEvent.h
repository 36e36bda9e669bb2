#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform::events {

// How much of a load has arrived; bytesTotal is 0 while the size is unknown.
class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false,
                           double bytesLoaded = 0, double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable),
          mBytesLoaded(bytesLoaded),
          mBytesTotal(bytesTotal) {}
    PLATFORM_CLASS_NAME("platform.events::ProgressEvent")

    double bytesLoaded() const { return mBytesLoaded; }
    double bytesTotal() const { return mBytesTotal; }

private:
    double mBytesLoaded;
    double mBytesTotal;
};

}  // namespace platform::events
