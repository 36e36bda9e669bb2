#pragma once

#include "platform/events/EventDispatcher.h"

namespace platform::desktop {

// The application object: dispatches "activate" when the application comes to the foreground
// and "deactivate" when it leaves it. The window reports these through setActive.
class NativeApplication : public events::EventDispatcher {
public:
    PLATFORM_CLASS_NAME("platform.desktop::NativeApplication")

    // The one application object, or nullptr on a runtime without one (only tests make such a
    // runtime, with resetForTesting(false)).
    static NativeApplication* nativeApplication();

    bool isActive() const { return mActive; }
    // Dispatches "activate" or "deactivate" when the state changes.
    void setActive(bool active);

    // Replaces the application object by a fresh one without listeners, or by none.
    static void resetForTesting(bool present = true);

private:
    NativeApplication() = default;

    bool mActive = true;
};

}  // namespace platform::desktop
