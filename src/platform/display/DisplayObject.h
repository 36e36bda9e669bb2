#pragma once

#include <string_view>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/events/EventDispatcher.h"

namespace platform::display {

// The native display object. It dispatches "enterFrame" once a native frame while it has a
// listener for it, whether or not it is on a display list: it joins the loop's frame listeners
// with its first "enterFrame" listener and leaves with its last, so display objects are served
// in the order in which they started listening.
class DisplayObject : public events::EventDispatcher {
public:
    DisplayObject() = default;
    ~DisplayObject() override;
    PLATFORM_CLASS_NAME("platform.display::DisplayObject")

    void addEventListener(std::string_view type, Function listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    void removeEventListener(std::string_view type, const Function& listener,
                             bool useCapture = false) override;

private:
    void followFrames();
    void onNativeFrame();

    Function mFrameListener;
    Ref<events::Event> mFrameEvent;
};

}  // namespace platform::display
