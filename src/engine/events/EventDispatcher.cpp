#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/events/Event.h"
#include "platform/Error.h"

namespace engine::events {

namespace {
using Chain = std::vector<platform::Ref<EventDispatcher>>;

// Emptied bubble chains, reused so that bubbling allocates nothing once warm; a nested bubbling
// dispatch takes a chain of its own.
std::vector<Chain>& bubbleChains() {
    static std::vector<Chain> chains;
    return chains;
}
}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Listeners go before the map does: one may own an object that removes another.
    auto listeners = std::move(mEventListeners);
}

EventDispatcher::Entry* EventDispatcher::findEntry(std::string_view type) const {
    if (!mEventListeners) return nullptr;
    for (Entry& e : *mEventListeners) {
        if (e.type == type) return &e;
    }
    return nullptr;
}

EventDispatcher::ListenerList& EventDispatcher::writableList(Entry& entry) {
    // A dispatch holds the list it walks; a change then goes to a copy so that walk is undisturbed.
    if (entry.listeners.use_count() > 1) {
        entry.listeners = std::make_shared<ListenerList>(*entry.listeners);
    }
    return *entry.listeners;
}

void EventDispatcher::addEventListener(std::string_view type, platform::Function listener) {
    if (!listener) return;
    if (listener.boundObject() == this) listener = listener.weakened();
    if (!mEventListeners) mEventListeners = std::make_unique<std::vector<Entry>>();
    Entry* entry = findEntry(type);
    if (!entry) {
        mEventListeners->push_back(
            Entry{std::string(type), std::make_shared<ListenerList>(1, std::move(listener))});
        return;
    }
    const ListenerList& list = *entry->listeners;
    if (std::find(list.begin(), list.end(), listener) != list.end()) return;
    writableList(*entry).push_back(std::move(listener));
}

void EventDispatcher::removeEventListener(std::string_view type,
                                          const platform::Function& listener) {
    Entry* entry = findEntry(type);
    if (!entry || entry->listeners->empty()) return;
    const ListenerList& current = *entry->listeners;
    if (std::find(current.begin(), current.end(), listener) == current.end()) return;
    ListenerList& list = writableList(*entry);
    auto it = std::find(list.begin(), list.end(), listener);
    // Released after the erase: the listener may own an object that changes this list.
    const platform::Function removed = std::move(*it);
    list.erase(it);
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    // What goes is released once the map is consistent again.
    if (type.empty() || !mEventListeners) {
        auto all = std::move(mEventListeners);
        return;
    }
    Entry* entry = findEntry(type);
    if (!entry) return;
    const std::shared_ptr<ListenerList> removed = std::move(entry->listeners);
    mEventListeners->erase(mEventListeners->begin() + (entry - mEventListeners->data()));
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    const Entry* entry = findEntry(type);
    return entry && !entry->listeners->empty();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) throw platform::NullReferenceError();
    if (!event->bubbles() && !findEntry(event->type())) return;
    // Listeners may remove or dispose this object or drop the event: both live until the end.
    const platform::Ref<EventDispatcher> keepAlive(this);
    const platform::Ref<Event> keepEvent(event);
    const platform::Ref<EventDispatcher> previousTarget(event->target());
    event->setTarget(this);
    if (event->bubbles()) {
        bubbleEvent(event);
    } else {
        invokeEvent(event);
    }
    if (previousTarget) event->setTarget(previousTarget);
}

bool EventDispatcher::invokeEvent(Event* event) {
    const Entry* entry = findEntry(event->type());
    if (!entry || entry->listeners->empty()) return false;
    const std::shared_ptr<const ListenerList> listeners = entry->listeners;
    event->setCurrentTarget(this);
    for (const platform::Function& listener : *listeners) {
        switch (listener.length()) {
            case 0:
                listener();
                break;
            case 1:
                listener(event);
                break;
            default:
                listener(event, event->data());
                break;
        }
        if (event->stopsImmediatePropagation()) return true;
    }
    return event->stopsPropagation();
}

void EventDispatcher::bubbleEvent(Event* event) {
    auto& chains = bubbleChains();
    Chain chain;
    if (!chains.empty()) {
        chain = std::move(chains.back());
        chains.pop_back();
    }
    struct GiveBack {
        std::vector<Chain>& chains;
        Chain& chain;
        ~GiveBack() {
            chain.clear();
            chains.push_back(std::move(chain));
        }
    } giveBack{chains, chain};
    // The chain is complete before any listener runs: moving objects in the tree does not
    // change who receives this event.
    for (EventDispatcher* element = this; element; element = element->bubbleParent()) {
        chain.emplace_back(element);
    }
    for (const platform::Ref<EventDispatcher>& element : chain) {
        if (element->invokeEvent(event)) break;
    }
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles,
                                        const platform::Value& data) {
    if (!bubbles && !hasEventListener(type)) return;
    const platform::Ref<Event> event = Event::fromPool(type, bubbles, data);
    dispatchEvent(event);
    Event::toPool(event);
}

}  // namespace engine::events
