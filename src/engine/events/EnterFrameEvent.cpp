/*
 * Stores the passed time as the event's general data and converts it back to a number on each
 * read.
 */
#include "engine/events/EnterFrameEvent.h"

#include "platform/Convert.h"

namespace engine::events {

EnterFrameEvent::EnterFrameEvent(std::string type, double passedTime, bool bubbles)
    : Event(std::move(type), bubbles, passedTime) {}

double EnterFrameEvent::passedTime() const {
    return platform::toNumber(data());
}

}  // namespace engine::events
