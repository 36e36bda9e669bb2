#include "platform/display/DisplayObject.h"

#include "platform/MainLoop.h"

namespace platform::display {

DisplayObject::~DisplayObject() {
    if (mFrameListener) MainLoop::current().removeFrameListener(mFrameListener);
}

void DisplayObject::addEventListener(std::string_view type, Function listener, bool useCapture,
                                     int priority, bool useWeakReference) {
    EventDispatcher::addEventListener(type, std::move(listener), useCapture, priority,
                                      useWeakReference);
    if (type == events::Event::ENTER_FRAME) followFrames();
}

void DisplayObject::removeEventListener(std::string_view type, const Function& listener,
                                        bool useCapture) {
    EventDispatcher::removeEventListener(type, listener, useCapture);
    if (type == events::Event::ENTER_FRAME) followFrames();
}

void DisplayObject::followFrames() {
    bool wanted = hasEventListener(events::Event::ENTER_FRAME);
    if (wanted && !mFrameListener) {
        // Weak: the loop must not keep a display object alive that nobody else holds.
        mFrameListener = Function::weak(this, &DisplayObject::onNativeFrame);
        MainLoop::current().addFrameListener(mFrameListener);
    } else if (!wanted && mFrameListener) {
        MainLoop::current().removeFrameListener(mFrameListener);
        mFrameListener = nullptr;
    }
}

void DisplayObject::onNativeFrame() {
    // One event object serves every frame; it is made anew only when a listener kept it.
    if (!mFrameEvent || mFrameEvent->refCount() > 1) {
        mFrameEvent = make<events::Event>(events::Event::ENTER_FRAME);
    } else {
        *mFrameEvent = events::Event(events::Event::ENTER_FRAME);
    }
    dispatchEvent(mFrameEvent);
}

}  // namespace platform::display
