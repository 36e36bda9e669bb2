/*
 * Runs the root of the display tree: it sends out the frame event, answers hit tests for the whole
 * logical area and renders itself into a bitmap on request. Each frame the single event object is
 * re-armed and broadcast, and the listener lookup then supplies the registered objects instead of
 * searching the tree. Hit tests and the bitmap projection share the logical width and height,
 * while inherited setters for position, size, scale, rotation, skew and filter throw.
 */
#include "engine/display/Stage.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "platform/Error.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/GpuContext.h"

namespace engine::display {

Stage::Stage(int32_t width, int32_t height, uint32_t color)
    : mWidth(width),
      mHeight(height),
      mColor(color),
      mEnterFrameEvent(platform::make<events::EnterFrameEvent>(events::Event::ENTER_FRAME, 0.0)) {}

Stage::~Stage() = default;

void Stage::advanceTime(double passedTime) {
    // Resetting also clears the target and the stop flags, so a listener that stopped the event in
    // one frame does not affect the next.
    mEnterFrameEvent->reset(events::Event::ENTER_FRAME, false, passedTime);
    broadcastEvent(mEnterFrameEvent.get());
}

DisplayObject* Stage::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // With a width of 320, x = 320 is still inside and x = 320.5 is outside.
    if (localPoint.x < 0 || localPoint.x > mWidth || localPoint.y < 0 || localPoint.y > mHeight) {
        return nullptr;
    }
    DisplayObject* target = DisplayObjectContainer::hitTest(localPoint, forTouch);
    return target ? target : this;
}

platform::Ref<platform::display::BitmapData> Stage::drawToBitmapData(
    platform::display::BitmapData* destination, bool transparent) {
    core::Engine* engine = core::Engine::current();
    platform::gpu::GpuContext* context = engine ? engine->context() : nullptr;
    // Checked before anything is created or drawn, so a failed call leaves the destination
    // untouched.
    if (!context) throw platform::NullReferenceError();

    platform::Ref<platform::display::BitmapData> result(destination);
    if (!result) {
        result = platform::make<platform::display::BitmapData>(
            engine->backBufferWidth(), engine->backBufferHeight(), transparent);
    }

    const platform::gpu::GpuContext::BackBufferDrawn drawn(context);
    // The support lives only for this call; its batches hold GPU buffers.
    auto support = platform::make<core::RenderSupport>();
    // Declared after the support and therefore destroyed before it, so the support is disposed
    // while still alive, also when rendering throws.
    struct DisposeAtEnd {
        core::RenderSupport* support;
        ~DisposeAtEnd() { support->dispose(); }
    } disposeAtEnd{support.get()};

    support->setRenderTarget(nullptr);
    // The projection spans the logical stage size, whereas a newly made picture has the back
    // buffer's size; the two may differ.
    support->setOrthographicProjection(0, 0, mWidth, mHeight);
    if (transparent) {
        core::RenderSupport::clear(0, 0.0);
    } else {
        core::RenderSupport::clear(mColor, 1.0);
    }
    render(*support, 1.0);
    // Quads still waiting in the last batch would otherwise be absent from the copy.
    support->finishQuadBatch();
    // The copy has to precede present, after which the back buffer's contents can no longer be
    // relied on.
    context->drawToBitmapData(result.get());
    context->present();
    return result;
}

void Stage::addEnterFrameListener(DisplayObject* listener) {
    mEnterFrameListeners.emplace_back(listener);
}

void Stage::removeEnterFrameListener(DisplayObject* listener) {
    auto it = std::find_if(mEnterFrameListeners.begin(), mEnterFrameListeners.end(),
                           [listener](const auto& entry) { return entry.get() == listener; });
    if (it != mEnterFrameListeners.end()) mEnterFrameListeners.erase(it);
}

void Stage::getChildEventListeners(DisplayObject* object, std::string_view eventType,
                                   ChildList& listeners) {
    // Only a lookup that starts at the stage takes this shortcut; other objects and event types
    // use the container's search. Entries are appended, so whatever the list already holds stays.
    if (eventType == events::Event::ENTER_FRAME && object == this) {
        listeners.insert(listeners.end(), mEnterFrameListeners.begin(), mEnterFrameListeners.end());
    } else {
        DisplayObjectContainer::getChildEventListeners(object, eventType, listeners);
    }
}

// Throws even for an unchanged value; the logical size is changed through setStageWidth and
// setStageHeight.
void Stage::setWidth(double) {
    throw platform::IllegalOperationError("Cannot set width of stage");
}

void Stage::setHeight(double) {
    throw platform::IllegalOperationError("Cannot set height of stage");
}

void Stage::setX(double) {
    throw platform::IllegalOperationError("Cannot set x-coordinate of stage");
}

void Stage::setY(double) {
    throw platform::IllegalOperationError("Cannot set y-coordinate of stage");
}

void Stage::setScaleX(double) {
    throw platform::IllegalOperationError("Cannot scale stage");
}

void Stage::setScaleY(double) {
    throw platform::IllegalOperationError("Cannot scale stage");
}

void Stage::setRotation(double) {
    throw platform::IllegalOperationError("Cannot rotate stage");
}

void Stage::setSkewX(double) {
    throw platform::IllegalOperationError("Cannot skew stage");
}

void Stage::setSkewY(double) {
    throw platform::IllegalOperationError("Cannot skew stage");
}

void Stage::setFilter(filters::FragmentFilter*) {
    throw platform::IllegalOperationError("Cannot add filter to stage. Add it to 'root' instead!");
}

}  // namespace engine::display
