/*
 * Drains a list of waiting controls on the ticks of the current engine's juggler, which adding a
 * control joins on demand. A flag marks a running pass, and only then can an added control go to
 * the delayed list. That list feeds the next pass once the running one ends.
 */
#include "toolkit/core/ValidationQueue.h"

#include <exception>
#include <utility>

#include "engine/animation/Juggler.h"
#include "engine/core/Engine.h"
#include "engine/display/DisplayObjectContainer.h"

namespace toolkit::core {

ValidationQueue::ValidationQueue() {
    mQueue.reserve(64);
    mDelayedQueue.reserve(64);
}

ValidationQueue::~ValidationQueue() = default;

void ValidationQueue::addControl(IToolkitControl* control, bool delayIfValidating) {
    if (!control) return;
    engine::core::Engine* current = engine::core::Engine::current();
    if (current && current != mEngine.get()) {
        detach();
        mEngine = current;
    }
    if (engine::core::Engine* engine = mEngine.get()) {
        engine::animation::Juggler* juggler = engine->juggler();
        if (juggler && !juggler->contains(this)) juggler->add(this);
    }

    const bool delayed = mIsValidating && delayIfValidating;
    auto& target = delayed ? mDelayedQueue : mQueue;
    const auto* container =
        dynamic_cast<const engine::display::DisplayObjectContainer*>(control->asDisplayObject());
    // With label and button queued, adding a panel that holds the button stops at index 1 and
    // gives label, panel, button.
    size_t index = 0;
    for (; index < target.size(); ++index) {
        IToolkitControl* queued = target[index].get();
        if (queued == control && !delayed) return;
        if (container && container->contains(queued->asDisplayObject())) break;
    }
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(index),
                  InterfaceRef<IToolkitControl>::fromInterface(control));
}

void ValidationQueue::advanceTime(double) {
    // Keeps the queue alive through the pass even if drawing drops the last outside reference;
    // declared before passEnd, so released after it.
    const platform::Ref<ValidationQueue> self(this);
    mIsValidating = true;
    // Ends the pass whether or not a control's drawing throws, so that the queue keeps working.
    struct PassEnd {
        ValidationQueue& queue;
        // Compared with the count at the end, so an exception already in flight when the pass
        // starts does not count as a failed drawing.
        int exceptions = std::uncaught_exceptions();
        ~PassEnd() { queue.endPass(std::uncaught_exceptions() > exceptions); }
    } passEnd{*this};
    while (!mQueue.empty()) {
        // Taken off the list before validating, so that a control invalidated by its own drawing
        // can be queued again.
        InterfaceRef<IToolkitControl> control = std::move(mQueue.front());
        mQueue.erase(mQueue.begin());
        control->validate();
    }
}

void ValidationQueue::endPass(bool failed) {
    if (failed) {
        // The rest of the main list and the delayed controls all wait for the next pass.
        for (auto& control : mDelayedQueue) mQueue.push_back(std::move(control));
        mDelayedQueue.clear();
    } else {
        // The main list is empty here, so the swap also empties the delayed one.
        std::swap(mQueue, mDelayedQueue);
    }
    mIsValidating = false;
}

void ValidationQueue::detach() {
    if (engine::core::Engine* engine = mEngine.get()) {
        if (engine::animation::Juggler* juggler = engine->juggler()) juggler->remove(this);
    }
    mEngine = nullptr;
}

}  // namespace toolkit::core
