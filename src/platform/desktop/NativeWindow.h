#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/display/Stage.h"

namespace platform::desktop {

class WindowSurface;

// The program's window and native stage. Two modes on one code path: a real window (resizable,
// OpenGL 3.3 core, window input reported to the stage, the GPU back buffer and the native
// overlay presented into it), or headless (no window; the stage has the size the host gives it
// and GPU contexts are made without a surface). While the window is open the main loop waits
// for window events between turns; closing the window quits the loop.
class NativeWindow : public Object {
public:
    enum class Mode { Auto, Windowed, Headless };
    struct Options {
        Mode mode = Mode::Auto;
        // The client area; a window larger than the screen is scaled down to fit it.
        int32_t width = 640;
        int32_t height = 960;
        std::string title = "Card Battle";
        // The GPU's back buffer is drawn straight into the window's framebuffer (presenting
        // copies nothing); off, it is a framebuffer object copied in at each present.
        bool backBufferInWindow = true;
    };

    // Auto means headless where there is no display (neither DISPLAY nor WAYLAND_DISPLAY set).
    static Mode resolveMode(Mode requested);

    // Windowed mode throws Error when no window can be opened; Auto falls back to headless.
    explicit NativeWindow(const Options& options);
    ~NativeWindow() override;
    PLATFORM_CLASS_NAME("platform.desktop::NativeWindow")

    // Reports the application coming to the foreground (focus gained, window restored) or
    // leaving it (focus lost, minimised): NativeApplication changes its state, dispatching
    // "activate" or "deactivate", on a later turn of the main loop.
    static void reportActive(bool active);

    bool headless() const { return mSurface == nullptr; }
    display::Stage* stage() const { return mStage.get(); }

    // Asks for a new client size; the stage reports it with "resize" when it takes effect.
    void resize(int32_t width, int32_t height);
    // What the user does to close the window (windowed mode): the window reports it through
    // its event queue, and the loop quits when it handles it.
    void requestClose();
    // Closes the window and quits the main loop; safe to call twice.
    void close();
    bool closed() const { return mClosed; }

    // The window system's id of the window (X11), for tools that drive or capture it; 0 when
    // headless or unknown.
    uint64_t nativeWindowId() const;

    // Keeps a copy of each presented picture (windowed mode; for tests and screenshots).
    void setFrameCapture(bool on);
    // The last captured picture as 0xAARRGGBB pixels, top row first, and its size.
    const std::vector<uint32_t>& capturedFrame() const;
    int32_t capturedWidth() const;
    int32_t capturedHeight() const;

private:
    Ref<display::Stage> mStage;
    std::shared_ptr<WindowSurface> mSurface;
    bool mClosed = false;
};

}  // namespace platform::desktop
