/*
 * Keeps one lazily created application object and a presence flag in function-local statics; the
 * object is made on the first request, and a change of its active state becomes one event.
 */
#include "platform/desktop/NativeApplication.h"

namespace platform::desktop {

namespace {

Ref<NativeApplication>& nativeApplicationInstance() {
    static Ref<NativeApplication> app;
    return app;
}

bool& present() {
    static bool value = true;
    return value;
}

}  // namespace

NativeApplication* NativeApplication::nativeApplication() {
    Ref<NativeApplication>& app = nativeApplicationInstance();
    if (!app && present()) app = Ref<NativeApplication>::adopt(new NativeApplication());
    return app.get();
}

void NativeApplication::setActive(bool active) {
    // A repeated report, such as window restored followed by focus gained, dispatches nothing.
    if (active == mActive) return;
    mActive = active;
    dispatchEventType(active ? events::Event::ACTIVATE : events::Event::DEACTIVATE);
}

void NativeApplication::resetForTesting(bool isPresent) {
    nativeApplicationInstance().reset();
    present() = isPresent;
}

}  // namespace platform::desktop
