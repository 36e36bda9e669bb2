/*
 * Holds what listeners learn about an event and what they answer. EventDispatcher, a friend, fills
 * in the targets when a dispatch starts, checks after each listener whether to stop, and returns
 * the negated default-prevented flag to the sender.
 */
#pragma once

#include <string>

#include "platform/Object.h"

namespace platform::events {

class EventDispatcher;

// A native event: timers, loaders, the native stage, the application's life cycle.
class Event : public Object {
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* GPU_CONTEXT_CREATE = "gpuContextCreate";
    static constexpr const char* TEXTURE_READY = "textureReady";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : mType(std::move(type)), mBubbles(bubbles), mCancelable(cancelable) {}
    PLATFORM_CLASS_NAME("platform.events::Event")

    const std::string& type() const { return mType; }
    bool bubbles() const { return mBubbles; }
    bool cancelable() const { return mCancelable; }
    EventDispatcher* target() const { return mTarget; }
    EventDispatcher* currentTarget() const { return mCurrentTarget; }

    void stopPropagation() { mStopped = true; }
    // The dispatcher tests the second flag after each listener, so the current one finishes and
    // the remaining ones are skipped.
    void stopImmediatePropagation() { mStopped = mStoppedNow = true; }
    void preventDefault() {
        // Ignored for events that are not cancelable, so their dispatch still returns true.
        if (mCancelable) mDefaultPrevented = true;
    }
    bool isDefaultPrevented() const { return mDefaultPrevented; }

private:
    friend class EventDispatcher;
    std::string mType;
    bool mBubbles;
    bool mCancelable;
    bool mStopped = false;
    bool mStoppedNow = false;
    bool mDefaultPrevented = false;
    // Neither pointer owns its object: the dispatcher keeps itself alive only until its dispatch
    // returns.
    EventDispatcher* mTarget = nullptr;
    EventDispatcher* mCurrentTarget = nullptr;
};

}  // namespace platform::events
