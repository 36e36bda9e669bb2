/*
 * Creates the stage and, in windowed mode, a WindowSurface that feeds and shows it; most later
 * calls forward to that surface or take a headless fallback when it is null. The surface is given
 * a raw pointer to the stage, so the stage is made first and the surface is dropped first.
 */
#include "platform/desktop/NativeWindow.h"

#include <cstdlib>

#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/desktop/WindowSurface.h"
#include "platform/system/System.h"

namespace platform::desktop {

namespace {

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        // A variable set to an empty string counts as no display.
        if (v && *v) return true;
    }
    return false;
}

}  // namespace

NativeWindow::Mode NativeWindow::resolveMode(Mode requested) {
    if (requested != Mode::Auto) return requested;
    return hasDisplay() ? Mode::Windowed : Mode::Headless;
}

NativeWindow::NativeWindow(const Options& options)
    : mStage(make<display::Stage>(options.width, options.height)) {
    system::System::returnLargeBlocksToSystem();
    Mode mode = resolveMode(options.mode);
    if (mode == Mode::Windowed) {
        try {
            mSurface = std::make_shared<WindowSurface>(mStage.get(), options.width, options.height,
                                                       options.title, options.backBufferInWindow);
            // Separate from construction, because weak_from_this() yields nothing until a
            // shared_ptr owns the surface.
            mSurface->attach();
        } catch (const Error& e) {
            mSurface.reset();
            // Only an explicit request for a window fails; Auto reports the reason and goes on
            // with a null surface.
            if (options.mode == Mode::Windowed) throw;
            reportLine(e.message() + "; running without a window.");
        }
    }
}

NativeWindow::~NativeWindow() {
    mSurface.reset();
}

void NativeWindow::resize(int32_t width, int32_t height) {
    if (mClosed) return;
    if (mSurface) {
        mSurface->resize(width, height);
    } else {
        // Without a window there is no size event to wait for, so the stage is told directly.
        mStage->injectResize(width, height);
    }
}

void NativeWindow::reportActive(bool active) {
    MainLoop::current().post([active] {
        // Looked up when the posted task runs, so an application object replaced in the meantime
        // gets the state.
        if (auto* app = NativeApplication::nativeApplication()) app->setActive(active);
    });
}

void NativeWindow::requestClose() {
    if (mSurface) mSurface->requestClose();
}

void NativeWindow::close() {
    if (mClosed) return;
    mClosed = true;
    mSurface.reset();
    MainLoop::current().quit();
}

uint64_t NativeWindow::nativeWindowId() const {
    return mSurface ? mSurface->nativeId() : 0;
}

void NativeWindow::setFrameCapture(bool on) {
    if (mSurface) mSurface->capture = on;
}

const std::vector<uint32_t>& NativeWindow::capturedFrame() const {
    static const std::vector<uint32_t> kNone;
    return mSurface ? mSurface->captured : kNone;
}

int32_t NativeWindow::capturedWidth() const {
    return mSurface ? mSurface->capturedWidth : 0;
}

int32_t NativeWindow::capturedHeight() const {
    return mSurface ? mSurface->capturedHeight : 0;
}

}  // namespace platform::desktop
