#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace platform::events {

EventDispatcher::~EventDispatcher() {
    // Listeners go before the list does: one may own an object that removes another.
    auto listeners = std::exchange(mListeners, {});
}

void EventDispatcher::addEventListener(std::string_view type, Function listener, bool useCapture,
                                       int priority, bool useWeakReference) {
    if (!listener) return;
    for (const Entry& e : mListeners) {
        if (e.type == type && e.useCapture == useCapture && e.listener == listener) return;
    }
    if (useWeakReference || listener.boundObject() == this) listener = listener.weakened();
    auto at = std::find_if(mListeners.begin(), mListeners.end(),
                           [&](const Entry& e) { return e.priority < priority; });
    mListeners.insert(at, Entry{std::string(type), std::move(listener), priority, useCapture});
}

void EventDispatcher::removeEventListener(std::string_view type, const Function& listener,
                                          bool useCapture) {
    auto it = std::find_if(mListeners.begin(), mListeners.end(), [&](const Entry& e) {
        return e.type == type && e.useCapture == useCapture && e.listener == listener;
    });
    if (it == mListeners.end()) return;
    // Released after the erase: the listener may own an object that removes another listener.
    Function removed = std::move(it->listener);
    mListeners.erase(it);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::any_of(mListeners.begin(), mListeners.end(),
                       [&](const Entry& e) { return e.type == type; });
}

bool EventDispatcher::dispatchEvent(Event* event) {
    Ref<EventDispatcher> keepAlive(this);
    Ref<Event> keepEvent(event);
    event->mTarget = this;
    event->mCurrentTarget = this;
    // Snapshot buffers are reused per nesting depth, so a dispatch allocates nothing once warm.
    static std::deque<std::vector<Function>> sSnapshots;
    static size_t sDepth = 0;
    if (sDepth == sSnapshots.size()) sSnapshots.emplace_back();
    std::vector<Function>& snapshot = sSnapshots[sDepth];
    snapshot.clear();
    struct Depth {
        Depth() { ++sDepth; }
        // Cleared before the depth drops: releasing a listener may start another dispatch.
        ~Depth() {
            sSnapshots[sDepth - 1].clear();
            --sDepth;
        }
    } depth;
    for (const Entry& e : mListeners) {
        if (e.type == event->type() && !e.useCapture) snapshot.push_back(e.listener);
    }
    for (const Function& f : snapshot) {
        // A listener removed by an earlier one during this dispatch still runs, as the runtime
        // walks the list it started with.
        f(event);
        if (event->mStoppedNow) break;
    }
    return !event->isDefaultPrevented();
}

bool EventDispatcher::dispatchEventType(std::string type) {
    return dispatchEvent(make<Event>(std::move(type)));
}

}  // namespace platform::events
