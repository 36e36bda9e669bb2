/*
 * Packs the size into the event's data and reads it back on each call, so both getters follow the
 * data if it is replaced.
 */
#include "engine/events/ResizeEvent.h"

#include "platform/Convert.h"
#include "platform/Error.h"

namespace engine::events {

namespace {
// The checks run before `at`, so a missing key gives the platform's error.
int32_t coordinate(const platform::Value& data, const char* key) {
    if (!data.isJson() || !data.asJson()->is_object() || !data.asJson()->contains(key)) {
        throw platform::NullReferenceError();
    }
    return platform::toInt32(data.asJson()->at(key));
}
}  // namespace

ResizeEvent::ResizeEvent(std::string type, int32_t width, int32_t height, bool bubbles)
    : Event(std::move(type), bubbles, platform::Value::fromJson({{"x", width}, {"y", height}})) {}

int32_t ResizeEvent::width() const {
    return coordinate(data(), "x");
}

int32_t ResizeEvent::height() const {
    return coordinate(data(), "y");
}

}  // namespace engine::events
