#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/OverlayCompositor.h"
#include "platform/display/Stage.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace platform::desktop {

// The SDL window behind a NativeWindow: its GL context, the translation of window events into
// native stage events, and presenting (back buffer blitted flipped at the GpuStage's place over
// the stage colour, the native overlay on top, then the swap).
class WindowSurface : public std::enable_shared_from_this<WindowSurface> {
public:
    // Throws Error when the window or its GL context cannot be made.
    WindowSurface(display::Stage* stage, int32_t width, int32_t height, const std::string& title,
                  bool backBufferInWindow = true);
    ~WindowSurface();
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    // Installs the loop's pump, the GPU device factory, the cursor and touch facts.
    void attach();
    void makeCurrent();
    // Framebuffer 0: the picture is in the window framebuffer already.
    void present(uint32_t framebuffer, int32_t width, int32_t height);
    // The window framebuffer's height when the GPU's back buffer is drawn into it (asked for, and
    // the window has depth and stencil), else -1.
    int32_t backBufferFramebufferHeight() const;
    void resize(int32_t width, int32_t height);
    void requestClose();
    // The X11 window id (0 elsewhere).
    uint64_t nativeId() const;
    void pump(double maxWaitMs);

    bool capture = false;
    std::vector<uint32_t> captured;
    int32_t capturedWidth = 0;
    int32_t capturedHeight = 0;

private:
    void handle(const SDL_Event& e);
    void drawableSize(int& w, int& h) const;
    // Window coordinates to stage pixels (they differ on high-density screens).
    double toStageX(double x) const;
    double toStageY(double y) const;
    int32_t touchId(int64_t finger, bool add);
    void showCursor(const std::string& name);
    void readBack(int w, int h);

    display::Stage* mStage;  // owns the window; outlives it
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    OverlayCompositor mCompositor;
    std::unordered_map<std::string, SDL_Cursor*> mCursors;
    std::unordered_map<int64_t, int32_t> mFingers;
    int64_t mPrimaryFinger = -1;
    int32_t mNextTouchId = 1;
    double mMouseX = 0;
    double mMouseY = 0;
    bool mBackBufferInWindow = false;
};

}  // namespace platform::desktop
