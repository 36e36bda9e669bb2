#pragma once

#include <string>

#include "engine/events/Event.h"

namespace engine::events {

// The frame event; the seconds since the previous frame travel as its data.
class EnterFrameEvent : public Event {
public:
    static constexpr const char* ENTER_FRAME = "enterFrame";

    EnterFrameEvent(std::string type, double passedTime, bool bubbles = false);
    PLATFORM_CLASS_NAME("engine.events::EnterFrameEvent")

    double passedTime() const;
};

}  // namespace engine::events
