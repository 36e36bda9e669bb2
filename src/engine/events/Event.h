#pragma once

#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/Value.h"

namespace engine::events {

class EventDispatcher;

// An engine event: a type text, a bubbling flag and an optional payload. Plain events are taken
// from a pool and returned after their dispatch (`fromPool`/`toPool`), so the frequent dispatches
// of the engine and the game allocate nothing once warm.
class Event : public platform::Object {
public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* FLATTEN = "flatten";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* GPU_CONTEXT_CREATE = "gpuContextCreate";
    static constexpr const char* ROOT_CREATED = "rootCreated";
    static constexpr const char* REMOVE_FROM_JUGGLER = "removeFromJuggler";
    static constexpr const char* TEXTURES_RESTORED = "texturesRestored";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* SELECT = "select";

    explicit Event(std::string type, bool bubbles = false, platform::Value data = nullptr);
    ~Event() override;
    PLATFORM_CLASS_NAME("engine.events::Event")

    void stopPropagation() { mStopsPropagation = true; }
    void stopImmediatePropagation() { mStopsPropagation = mStopsImmediatePropagation = true; }
    // [Event type="added" bubbles=false], with the class name of the actual event.
    std::string toString() const;

    bool bubbles() const { return mBubbles; }
    // The object the event was dispatched on; null once that object is gone.
    EventDispatcher* target() const { return mTarget.get(); }
    // The object whose listeners run at the moment.
    EventDispatcher* currentTarget() const { return mCurrentTarget.get(); }
    const std::string& type() const { return mType; }
    const platform::Value& data() const { return mData; }

    // For the dispatchers and the events package.
    void setTarget(EventDispatcher* value);
    void setCurrentTarget(EventDispatcher* value);
    void setData(platform::Value value) { mData = std::move(value); }
    bool stopsPropagation() const { return mStopsPropagation; }
    bool stopsImmediatePropagation() const { return mStopsImmediatePropagation; }

    // For the engine: re-arms the event for another dispatch and returns it.
    Event* reset(std::string_view type, bool bubbles = false, platform::Value data = nullptr);
    // A pooled event, reset to these values. Hand it back with `toPool` after its dispatch;
    // listeners must not keep it.
    static platform::Ref<Event> fromPool(std::string_view type, bool bubbles = false,
                                         platform::Value data = nullptr);
    static void toPool(Event* event);

private:
    platform::WeakRef<EventDispatcher> mTarget;
    platform::WeakRef<EventDispatcher> mCurrentTarget;
    std::string mType;
    bool mBubbles;
    bool mStopsPropagation = false;
    bool mStopsImmediatePropagation = false;
    platform::Value mData;
};

}  // namespace engine::events
