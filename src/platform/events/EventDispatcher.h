#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/events/Event.h"

namespace platform::events {

// The native event dispatcher. Listeners run in order of priority (higher first), then in the
// order they were added; a listener is not added twice; a dispatch walks the list it started
// with. A listener bound to the dispatcher itself does not keep it alive.
class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;
    PLATFORM_CLASS_NAME("platform.events::EventDispatcher")

    // Overridable so that a subclass can follow its listeners (the native display objects serve
    // "enterFrame" from the loop only while someone listens).
    virtual void addEventListener(std::string_view type, Function listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false);
    virtual void removeEventListener(std::string_view type, const Function& listener,
                                     bool useCapture = false);
    bool hasEventListener(std::string_view type) const;
    // Returns false when a listener called preventDefault.
    bool dispatchEvent(Event* event);
    // Dispatches a plain event of that type.
    bool dispatchEventType(std::string type);

private:
    struct Entry {
        std::string type;
        Function listener;
        int priority;
        bool useCapture;
    };
    std::vector<Entry> mListeners;
};

}  // namespace platform::events
