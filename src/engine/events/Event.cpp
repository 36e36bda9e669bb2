/*
 * Implements the event's state and the shared pool that recycles plain events. Taking one reuses
 * the most recently returned event, or makes a new one when the pool is empty; returning it drops
 * its references but leaves type and flags for the next reset to overwrite.
 */
#include "engine/events/Event.h"

#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/utils/formatString.h"

namespace engine::events {

namespace {
std::vector<platform::Ref<Event>>& eventPool() {
    static std::vector<platform::Ref<Event>> pool;
    return pool;
}
}  // namespace

Event::Event(std::string type, bool bubbles, platform::Value data)
    : mType(std::move(type)), mBubbles(bubbles), mData(std::move(data)) {}

Event::~Event() = default;

std::string Event::toString() const {
    std::string name = className();
    const size_t cut = name.rfind("::");
    // For "engine.events::Event" the separator is at 13, so 15 characters go and "Event" remains;
    // a name without one stays whole.
    if (cut != std::string::npos) name.erase(0, cut + 2);
    return utils::formatString("[{0} type=\"{1}\" bubbles={2}]", name, mType, mBubbles);
}

void Event::setTarget(EventDispatcher* value) {
    if (value != mTarget.get()) mTarget = platform::WeakRef<EventDispatcher>(value);
}

void Event::setCurrentTarget(EventDispatcher* value) {
    if (value != mCurrentTarget.get()) mCurrentTarget = platform::WeakRef<EventDispatcher>(value);
}

Event* Event::reset(std::string_view type, bool bubbles, platform::Value data) {
    mType.assign(type);
    mBubbles = bubbles;
    mData = std::move(data);
    setTarget(nullptr);
    setCurrentTarget(nullptr);
    // Without this, a reused event stopped in its last dispatch would end the next one after its
    // first listener.
    mStopsPropagation = mStopsImmediatePropagation = false;
    return this;
}

platform::Ref<Event> Event::fromPool(std::string_view type, bool bubbles, platform::Value data) {
    auto& pool = eventPool();
    if (pool.empty()) return platform::make<Event>(std::string(type), bubbles, std::move(data));
    platform::Ref<Event> event = std::move(pool.back());
    pool.pop_back();
    event->reset(type, bubbles, std::move(data));
    return event;
}

void Event::toPool(Event* event) {
    // An idle event in the pool must not keep its last payload alive.
    event->setData(nullptr);
    event->setTarget(nullptr);
    event->setCurrentTarget(nullptr);
    eventPool().emplace_back(event);
}

}  // namespace engine::events
