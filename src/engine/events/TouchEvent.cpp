/*
 * Answers which of the carried touches concern an object, and delivers the event along bubble
 * chains. The queries read the shared list at the time of the call, so they see the touches'
 * present phases and targets. One event is meant for several `dispatch` calls, one per chain, and
 * the record of visited objects lasts through all of them.
 */
#include "engine/events/TouchEvent.h"

#include <algorithm>

#include "engine/display/DisplayObject.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchPhase.h"
#include "platform/Error.h"

namespace engine::events {

namespace {
bool matches(const Touch& touch, const display::DisplayObject* target, std::string_view phase) {
    return touch.isTouching(target) && (phase.empty() || touch.phase() == phase);
}
}  // namespace

TouchEvent::TouchEvent(std::string type, platform::Ref<TouchList> touches, bool shiftKey,
                       bool ctrlKey, bool bubbles)
    : Event(std::move(type), bubbles, touches), mShiftKey(shiftKey), mCtrlKey(ctrlKey) {
    if (!touches) throw platform::NullReferenceError();
    // A touch that was never stamped holds NaN, which fails the comparison and is passed over:
    // NaN, 2.5 and 1.0 give 2.5.
    for (const platform::Ref<Touch>& touch : *touches) {
        if (touch->timestamp() > mTimestamp) mTimestamp = touch->timestamp();
    }
}

TouchEvent::~TouchEvent() = default;

const TouchList& TouchEvent::list() const {
    const auto* touches = data().as<TouchList>();
    if (!touches) throw platform::NullReferenceError();
    return *touches;
}

TouchEvent::Touches& TouchEvent::getTouches(const display::DisplayObject* target,
                                            std::string_view phase, Touches& result) const {
    for (const platform::Ref<Touch>& touch : list()) {
        if (matches(*touch, target, phase)) result.push_back(touch);
    }
    return result;
}

TouchEvent::Touches TouchEvent::getTouches(const display::DisplayObject* target,
                                           std::string_view phase) const {
    Touches result;
    getTouches(target, phase, result);
    return result;
}

Touch* TouchEvent::getTouch(const display::DisplayObject* target, std::string_view phase,
                            int32_t id) const {
    // The pointer returned is borrowed from the list; the caller must take its own reference to
    // keep the touch longer.
    for (const platform::Ref<Touch>& touch : list()) {
        if (matches(*touch, target, phase) && (id < 0 || touch->id() == id)) return touch;
    }
    return nullptr;
}

bool TouchEvent::interactsWith(const display::DisplayObject* target) const {
    const TouchList& touches = list();
    return std::any_of(touches.begin(), touches.end(), [&](const platform::Ref<Touch>& touch) {
        return touch->isTouching(target) && touch->phase() != TouchPhase::ENDED;
    });
}

// With the chains [A, P, S] and [B, P, S], the first call reaches A, P and S, the second only B.
// The target is the first object of the chain for the length of the call, then the earlier one
// returns.
void TouchEvent::dispatch(const Touch::Chain& chain) {
    if (chain.empty()) return;
    // A listener may drop the last other reference to the event while it is still being delivered.
    const platform::Ref<TouchEvent> keepAlive(this);
    const size_t count = bubbles() ? chain.size() : 1;
    const platform::Ref<EventDispatcher> previousTarget(target());
    setTarget(chain[0]);
    // Listeners may change the tree and so the chain: it is read by index, within its length.
    for (size_t i = 0; i < count && i < chain.size(); ++i) {
        const platform::Ref<EventDispatcher> element = chain[i];
        if (std::find(mVisitedObjects.begin(), mVisitedObjects.end(), element) !=
            mVisitedObjects.end()) {
            continue;
        }
        const bool stop = element->invokeEvent(this);
        mVisitedObjects.push_back(element);
        // Objects further up are not marked as visited, so another chain can still bring them the
        // event.
        if (stop) break;
    }
    setTarget(previousTarget);
}

TouchEvent::Touches TouchEvent::touches() const {
    const TouchList& touches = list();
    return Touches(touches.begin(), touches.end());
}

}  // namespace engine::events
