/*
 * Turns input reported by the host into event objects and queues them on the main loop as
 * closures. Mouse, wheel and touch events are dispatched on the stage itself, while keys and text
 * go to whichever object holds the focus when the closure runs. Focus changes bypass the queue and
 * dispatch their events at once.
 */
#include "platform/display/Stage.h"

#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TextEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/ui/Multitouch.h"

namespace platform::display {

namespace {

[[noreturn]] void refuse() {
    throw IllegalOperationError(
        "Error #2071: The Stage class does not implement this property "
        "or method.",
        2071);
}

}  // namespace

Stage::Stage(int32_t width, int32_t height)
    : mStageWidth(width), mStageHeight(height), mGpuStages{make<GpuStage>()} {}

void Stage::setColor(uint32_t color) {
    // Keeps the low 24 bits, so 0xFF336699 is stored as 0x336699.
    mColor = color & 0xFFFFFF;
    changed();
}

void Stage::setScaleMode(const std::string& mode) {
    // An unknown mode throws before the assignment, so the previous mode stays in force.
    if (mode != NO_SCALE && mode != SHOW_ALL && mode != EXACT_FIT && mode != NO_BORDER)
        throw ArgumentError("Error #2008: Parameter scaleMode must be one of the accepted values.",
                            2008);
    mScaleMode = mode;
}

double Stage::frameRate() const {
    return MainLoop::current().frameRate();
}

void Stage::setFrameRate(double fps) {
    // Written as a negation so that NaN is ignored along with zero and negative rates. Positive
    // rates are clamped: 5000 becomes 1000 and 0.001 becomes 0.01.
    if (!(fps > 0)) return;
    MainLoop::current().setFrameRate(std::clamp(fps, 0.01, 1000.0));
}

void Stage::setX(double) {
    refuse();
}
void Stage::setY(double) {
    refuse();
}
void Stage::setScaleX(double) {
    refuse();
}
void Stage::setScaleY(double) {
    refuse();
}
void Stage::setAlpha(double) {
    refuse();
}
void Stage::setVisible(bool) {
    refuse();
}

void Stage::deliver(Ref<events::Event> event) {
    // The closure holds its own reference, so the stage stays alive until the queued event has
    // run.
    Ref<Stage> self(this);
    MainLoop::current().post([self, event] { self->dispatchEvent(event.get()); });
}

void Stage::injectMouse(const std::string& type, double stageX, double stageY, bool buttonDown,
                        bool ctrlKey, bool shiftKey, bool altKey) {
    // The event's constructor takes ctrl, alt, shift, while this function takes ctrl, shift, alt;
    // keep the swap when changing either list.
    deliver(make<events::MouseEvent>(type, true, false, stageX, stageY, buttonDown, ctrlKey, altKey,
                                     shiftKey));
}

void Stage::injectMouseWheel(double stageX, double stageY, int32_t delta, bool buttonDown,
                             bool ctrlKey, bool shiftKey, bool altKey) {
    deliver(make<events::MouseEvent>(events::MouseEvent::MOUSE_WHEEL, true, false, stageX, stageY,
                                     buttonDown, ctrlKey, altKey, shiftKey, delta));
}

void Stage::injectMouseLeave() {
    deliver(make<events::Event>(events::Event::MOUSE_LEAVE));
}

void Stage::injectTouch(const std::string& type, int32_t touchPointID, double stageX, double stageY,
                        double pressure, double sizeX, double sizeY, bool isPrimaryTouchPoint) {
    if (ui::Multitouch::inputMode() != ui::Multitouch::TOUCH_POINT) return;
    deliver(make<events::TouchEvent>(type, true, false, touchPointID, isPrimaryTouchPoint, stageX,
                                     stageY, sizeX, sizeY, pressure));
}

void Stage::injectKey(const std::string& type, uint32_t keyCode, uint32_t charCode, bool ctrlKey,
                      bool shiftKey, bool altKey, uint32_t keyLocation) {
    deliverToFocus(make<events::KeyboardEvent>(type, true, true, charCode, keyCode, keyLocation,
                                               ctrlKey, altKey, shiftKey));
}

void Stage::injectText(const std::string& text) {
    if (text.empty()) return;
    deliverToFocus(make<events::TextEvent>(events::TextEvent::TEXT_INPUT, true, true, text));
}

void Stage::deliverToFocus(Ref<events::Event> event) {
    Ref<Stage> self(this);
    MainLoop::current().post([self, event] {
        // Read at delivery, so a focus change made by an earlier queued event redirects this one.
        // The Ref keeps the target alive even if a listener moves the focus.
        Ref<DisplayObject> target = self->mFocus;
        // Without a focus, or with one that is no longer on this stage, the stage receives the
        // event itself and no default action follows.
        if (!target || target->stage() != self.get()) {
            self->dispatchEvent(event.get());
            return;
        }
        // The target's built-in handling runs after its listeners, and only if none of them
        // prevented the default.
        if (target->dispatchEvent(event.get())) target->keyDefault(*event);
    });
}

void Stage::setFocus(DisplayObject* object) {
    if (object == this) object = nullptr;
    if (object == mFocus.get()) return;
    // Holds the old focus alive for its event, since the next assignment may drop the last other
    // reference.
    Ref<DisplayObject> old = mFocus;
    mFocus = Ref<DisplayObject>(object);
    // An editable text field shows its caret only with the focus.
    changed();
    if (old) old->dispatchEvent(make<events::FocusEvent>(events::FocusEvent::FOCUS_OUT).get());
    // A listener of the event above may have moved the focus again; the new object is told only if
    // it still has it.
    if (object && mFocus.get() == object)
        object->dispatchEvent(make<events::FocusEvent>(events::FocusEvent::FOCUS_IN).get());
}

// Walks from the focus up through its parents, so removing either the focus itself or a container
// around it clears the focus. The links between the two must still be intact when this is called.
void Stage::childLeft(DisplayObject* removed) {
    for (const DisplayObject* p = mFocus.get(); p; p = p->parent()) {
        if (p == removed) {
            setFocus(nullptr);
            return;
        }
    }
}

void Stage::injectResize(int32_t width, int32_t height) {
    Ref<Stage> self(this);
    MainLoop::current().post([self, width, height] {
        self->mStageWidth = width;
        self->mStageHeight = height;
        changed();
        self->dispatchEventType(events::Event::RESIZE);
    });
}

}  // namespace platform::display
