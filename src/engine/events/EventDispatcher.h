#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace engine::events {

class Event;

// Sends events to listeners registered per event type, in the order they were added. A listener
// is never held twice (callbacks compare by identity) and may declare no parameter, one (the
// event) or two (the event and its data). A dispatch walks the list it started with: listeners
// added meanwhile wait for the next dispatch, removed ones that were not reached still run.
// A listener bound to the dispatcher itself does not keep it alive.
class EventDispatcher : public platform::Object {
public:
    EventDispatcher();
    ~EventDispatcher() override;
    PLATFORM_CLASS_NAME("engine.events::EventDispatcher")

    // A null listener is ignored.
    virtual void addEventListener(std::string_view type, platform::Function listener);
    virtual void removeEventListener(std::string_view type, const platform::Function& listener);
    // Without a type (or with an empty one) the listeners of every type go.
    virtual void removeEventListeners(std::string_view type = {});
    // A bubbling event dispatched by a display object climbs its parent chain.
    virtual void dispatchEvent(Event* event);
    // Sends a pooled event; does nothing for a non-bubbling type that nobody here listens to.
    void dispatchEventWith(std::string_view type, bool bubbles = false,
                           const platform::Value& data = nullptr);
    bool hasEventListener(std::string_view type) const;

    // For the events package: calls this object's listeners for the event; true when the
    // propagation is to stop.
    bool invokeEvent(Event* event);
    // For the events package: delivers the event to this object and each of its ancestors.
    void bubbleEvent(Event* event);

protected:
    // The next object up the display tree; none outside it.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }

private:
    // Replaced rather than changed while a dispatch walks it (see `writableList`).
    using ListenerList = std::vector<platform::Function>;
    struct Entry {
        std::string type;
        std::shared_ptr<ListenerList> listeners;
    };
    Entry* findEntry(std::string_view type) const;
    static ListenerList& writableList(Entry& entry);

    std::unique_ptr<std::vector<Entry>> mEventListeners;
};

}  // namespace engine::events
