#pragma once

#include <vector>

#include "engine/animation/IAnimatable.h"
#include "platform/Object.h"
#include "toolkit/core/IToolkitControl.h"
#include "toolkit/core/InterfaceRef.h"

namespace engine::core {
class Engine;
}

namespace toolkit::core {

// The one list of controls waiting to draw. It runs on the current engine's juggler and
// validates every queued control once a frame, containers before the controls inside them.
// Controls queued during a pass are handled in the same pass (the main list) or the next one
// (the delayed list, for controls that keep invalidating themselves while drawing).
class ValidationQueue : public platform::Object, public engine::animation::IAnimatable {
public:
    ValidationQueue();
    ~ValidationQueue() override;
    PLATFORM_CLASS_NAME("toolkit.core::ValidationQueue")

    bool isValidating() const { return mIsValidating; }
    // Joins the current engine's juggler (leaving a former engine's), then puts the control
    // into the main list, or into the delayed one during a pass when `delayIfValidating`: in
    // front of the first queued control that lies inside it, or at the end. A control already in
    // the main list is not added again.
    void addControl(IToolkitControl* control, bool delayIfValidating);
    // One validation pass; the time is not used. An error from a control's drawing leaves the
    // pass at once; the controls not reached wait for the next pass, with the delayed ones.
    void advanceTime(double time) override;

    // The main and the delayed list, for tests.
    const std::vector<InterfaceRef<IToolkitControl>>& queue() const { return mQueue; }
    const std::vector<InterfaceRef<IToolkitControl>>& delayedQueue() const { return mDelayedQueue; }
    // Leaves the juggler it runs on.
    void detach();

private:
    void endPass(bool failed);

    platform::WeakRef<engine::core::Engine> mEngine;
    bool mIsValidating = false;
    std::vector<InterfaceRef<IToolkitControl>> mDelayedQueue;
    std::vector<InterfaceRef<IToolkitControl>> mQueue;
};

}  // namespace toolkit::core
