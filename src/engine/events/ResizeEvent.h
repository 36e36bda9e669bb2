#pragma once

#include <cstdint>
#include <string>

#include "engine/events/Event.h"

namespace engine::events {

// The stage's size changed. The new size travels as the event's data, a point given as
// dynamic data {"x": width, "y": height}.
class ResizeEvent : public Event {
public:
    static constexpr const char* RESIZE = "resize";

    ResizeEvent(std::string type, int32_t width, int32_t height, bool bubbles = false);
    PLATFORM_CLASS_NAME("engine.events::ResizeEvent")

    // Throw the null-reference error when the data is no longer a point.
    int32_t width() const;
    int32_t height() const;
};

}  // namespace engine::events
