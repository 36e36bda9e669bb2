/*
 * Opens an SDL window with an OpenGL 3.3 core context and joins it to the stage, the main loop and
 * the GPU stages. attach() has to follow construction, once a shared_ptr owns the object, since
 * the callbacks it installs reach the surface through weak pointers. From then on the loop calls
 * pump(), which passes events to handle() to be converted to stage pixels and injected. In the
 * other direction present() puts the stage colour, the GPU picture and the overlay into the window
 * and swaps. It shares one GL context with the GPU devices, so it puts framebuffer bindings,
 * viewport and clear colour back.
 */
#include "platform/desktop/WindowSurface.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/desktop/KeyMap.h"
#include "platform/desktop/NativeWindow.h"
#include "platform/desktop/WindowGpuDevice.h"
#include "platform/display/GpuStage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/system/FramePhases.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/Multitouch.h"

namespace platform::desktop {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw Error("Cannot open a window: " + what + " (" + SDL_GetError() + ")");
}

}  // namespace

WindowSurface::WindowSurface(display::Stage* stage, int32_t width, int32_t height,
                             const std::string& title, bool backBufferInWindow)
    : mStage(stage) {
    // Only a driver that shows a window will do; SDL would otherwise fall back to drawing
    // off screen when the display cannot be reached.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The hint has to be set before the video subsystem starts; SDL tries the listed drivers in
    // order.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("no video");
    // Attributes apply to windows and contexts created after them, so they come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window has no depth or stencil buffer: a back buffer that asks for none is the
    // window's own framebuffer, one that asks for them is a framebuffer object copied in. A
    // software renderer draws a framebuffer without them in a far cheaper way (about 25 ms a
    // frame of the main page's CPU time instead of 43).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // A window taller or wider than the screen's usable area is scaled down to fit it.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leaves a margin of 40 by 60 and keeps the proportions: 640 x 960 on a usable area of
        // 1000 x 540 gives min(1, 1.5, 0.5), so 320 x 480. An area smaller than the margin gives a
        // fit of 0 or less, and the requested size stays.
        double fit = std::min({1.0, (usable.w - 40.0) / width, (usable.h - 60.0) / height});
        if (fit > 0 && fit < 1) {
            width = std::max(1, static_cast<int32_t>(width * fit));
            height = std::max(1, static_cast<int32_t>(height * fit));
        }
    }
    mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow) {
        // The destructor does not run when the constructor throws, so each failure path undoes by
        // hand what succeeded before it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        fail("no window");
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) {
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        fail("no OpenGL 3.3 core context");
    }
    // The main loop paces frames itself.
    SDL_GL_SetSwapInterval(0);
    mBackBufferInWindow = backBufferInWindow;
}

int32_t WindowSurface::backBufferFramebufferHeight() const {
    // -1 says that the back buffer is not the window's own framebuffer. Otherwise the height is
    // asked for on each call, so it follows a resize.
    if (!mBackBufferInWindow) return -1;
    int w = 0, h = 0;
    drawableSize(w, h);
    return h;
}

WindowSurface::~WindowSurface() {
    // Undoes what attach() set up before anything is freed, so that neither the loop nor the mouse
    // keeps a callback of this window.
    MainLoop::current().setPump(nullptr);
    ui::Mouse::setDevice({});
    ui::Multitouch::setDeviceTouchPoints(0);
    if (mContext) {
        // Deleting the overlay's GL objects needs their context current, and the context has to go
        // before its window.
        SDL_GL_MakeCurrent(mWindow, mContext);
        mCompositor.release();
        SDL_GL_DeleteContext(mContext);
    }
    for (auto& [name, cursor] : mCursors) SDL_FreeCursor(cursor);
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowSurface::attach() {
    std::weak_ptr<WindowSurface> weak = weak_from_this();
    MainLoop::current().setPump([weak](double maxWaitMs) {
        // The lock keeps the surface alive until this pump returns, even if an event handler drops
        // the window's reference to it.
        if (auto self = weak.lock()) self->pump(maxWaitMs);
    });
    ui::Mouse::setDevice(
        {true,
         [weak](const std::string& name) {
             if (auto self = weak.lock()) self->showCursor(name);
         },
         [](bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }});
    // SDL tells the number of touch devices, not of touch points, so one device or more counts as
    // ten points.
    ui::Multitouch::setDeviceTouchPoints(SDL_GetNumTouchDevices() > 0 ? 10 : 0);
    for (const auto& gpuStage : mStage->gpuStages()) {
        gpuStage->setDeviceFactory([weak] { return std::make_unique<WindowGpuDevice>(weak); });
    }
    int w = 0, h = 0;
    drawableSize(w, h);
    // The window may have been scaled down to the screen, or have more pixels than window units,
    // so the stage takes the drawable's size instead of the requested one.
    if (w != mStage->stageWidth() || h != mStage->stageHeight()) mStage->injectResize(w, h);
}

void WindowSurface::makeCurrent() {
    if (SDL_GL_GetCurrentContext() != mContext) SDL_GL_MakeCurrent(mWindow, mContext);
}

void WindowSurface::drawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
}

double WindowSurface::toStageX(double x) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    SDL_GL_GetDrawableSize(mWindow, &dw, &dh);
    // From window units to drawable pixels: in a window 640 units wide with a drawable of 1280
    // pixels, x = 100 becomes 200. A width of 0 passes x through instead of dividing by it.
    return ww > 0 ? x * dw / ww : x;
}

double WindowSurface::toStageY(double y) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    SDL_GL_GetDrawableSize(mWindow, &dw, &dh);
    return wh > 0 ? y * dh / wh : y;
}

uint64_t WindowSurface::nativeId() const {
    SDL_SysWMinfo info;
    // SDL checks the version to learn which layout of the structure the caller was built with, so
    // it is filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(mWindow, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    // The preprocessor test makes sure the x11 member exists; this one makes sure the running
    // driver filled it, since the same program can run on Wayland.
    if (info.subsystem == SDL_SYSWM_X11) return static_cast<uint64_t>(info.info.x11.window);
#endif
    return 0;
}

void WindowSurface::requestClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(mWindow);
    SDL_PushEvent(&e);
}

void WindowSurface::resize(int32_t width, int32_t height) {
    // Sizes below 1 are raised to 1. The stage hears of the change through the size event that
    // handle() turns into injectResize().
    SDL_SetWindowSize(mWindow, std::max(1, width), std::max(1, height));
}

void WindowSurface::pump(double maxWaitMs) {
    SDL_Event e;
    // Whole milliseconds, at most one second: 16.7 waits up to 16, while 0.4 or a negative value
    // becomes 0 and only polls. Rounding down keeps the wait within maxWaitMs.
    int wait = static_cast<int>(std::clamp(std::floor(maxWaitMs), 0.0, 1000.0));
    bool got = wait > 0 ? SDL_WaitEventTimeout(&e, wait) : SDL_PollEvent(&e);
    // Only the first event is waited for; the rest of the queue is drained without blocking, so a
    // burst of input is handled in one call.
    while (got) {
        handle(e);
        got = SDL_PollEvent(&e);
    }
}

void WindowSurface::handle(const SDL_Event& e) {
    using events::KeyboardEvent;
    using events::MouseEvent;
    using events::TouchEvent;
    const SDL_Keymod mods = SDL_GetModState();
    // The GUI key counts as control.
    const bool ctrl = mods & (KMOD_CTRL | KMOD_GUI), shift = mods & KMOD_SHIFT,
               alt = mods & KMOD_ALT;
    switch (e.type) {
        case SDL_QUIT:
            MainLoop::current().quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    MainLoop::current().quit();
                    break;
                // Sent for resizes by the user and by SDL_SetWindowSize alike. The event's own
                // size is in window units, so the drawable is asked for pixels.
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    drawableSize(w, h);
                    mStage->injectResize(w, h);
                    break;
                }
                case SDL_WINDOWEVENT_LEAVE:
                    mStage->injectMouseLeave();
                    break;
                // Both events can arrive for one change; NativeApplication::setActive ignores the
                // second.
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    NativeWindow::reportActive(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    NativeWindow::reportActive(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            // Kept as well as injected, because the wheel case reports at the last stored pointer
            // position.
            mMouseX = toStageX(e.motion.x);
            mMouseY = toStageY(e.motion.y);
            mStage->injectMouse(MouseEvent::MOUSE_MOVE, mMouseX, mMouseY,
                                e.motion.state & SDL_BUTTON_LMASK, ctrl, shift, alt);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mMouseX = toStageX(e.button.x);
            mMouseY = toStageY(e.button.y);
            mStage->injectMouse(
                e.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP,
                mMouseX, mMouseY, e.type == SDL_MOUSEBUTTONDOWN, ctrl, shift, alt);
            break;
        case SDL_MOUSEWHEEL: {
            // Three lines per wheel step. A flipped wheel delivers the opposite sign, which -3
            // turns back: y = 1 gives 3 lines normally and -3 when flipped.
            int32_t lines = e.wheel.y * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -3 : 3);
            mStage->injectMouseWheel(mMouseX, mMouseY, lines,
                                     SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK, ctrl,
                                     shift, alt);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            drawableSize(w, h);
            const SDL_TouchFingerEvent& f = e.tfinger;
            bool began = e.type == SDL_FINGERDOWN;
            // A finger that goes down while no other is known is the primary one until it lifts.
            // If it lifts while others stay down, none of them takes over; the next primary finger
            // comes after all have lifted.
            if (began && mFingers.empty()) mPrimaryFinger = f.fingerId;
            int32_t id = touchId(f.fingerId, began);
            // A move or lift of a finger whose start was not seen has no id and is dropped.
            if (id == 0) break;
            const char* type = began                        ? TouchEvent::TOUCH_BEGIN
                               : e.type == SDL_FINGERMOTION ? TouchEvent::TOUCH_MOVE
                                                            : TouchEvent::TOUCH_END;
            // SDL gives finger positions as fractions of the window: x = 0.5 on a drawable 800
            // pixels wide is 400.
            mStage->injectTouch(type, id, f.x * w, f.y * h, f.pressure, 1, 1,
                                f.fingerId == mPrimaryFinger);
            // Forgotten only after the event is injected, so the end still carries the finger's id
            // and primary flag.
            if (e.type == SDL_FINGERUP) {
                mFingers.erase(f.fingerId);
                if (f.fingerId == mPrimaryFinger) mPrimaryFinger = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int32_t sym = e.key.keysym.sym;
            // Key events carry codes only; the text a key produces arrives separately as
            // SDL_TEXTINPUT.
            mStage->injectKey(
                e.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP,
                KeyMap::keyCode(sym), KeyMap::charCode(sym, shift), ctrl, shift, alt,
                KeyMap::keyLocation(sym));
            break;
        }
        case SDL_TEXTINPUT:
            // Typed characters and compositions the input method committed, as UTF-8.
            mStage->injectText(e.text.text);
            break;
        default:
            break;
    }
}

// Gives each finger a small id for as long as it is down. With add set, an unknown finger takes
// the next number, which the counter does not hand out again after the lift; without it the answer
// is 0, which handle() takes as a finger to ignore.
int32_t WindowSurface::touchId(int64_t finger, bool add) {
    auto it = mFingers.find(finger);
    if (it != mFingers.end()) return it->second;
    if (!add) return 0;
    int32_t id = mNextTouchId++;
    mFingers.emplace(finger, id);
    return id;
}

void WindowSurface::showCursor(const std::string& name) {
    SDL_SystemCursor kind = name == ui::Mouse::IBEAM ? SDL_SYSTEM_CURSOR_IBEAM
                            : (name == ui::Mouse::HAND || name == ui::Mouse::BUTTON)
                                ? SDL_SYSTEM_CURSOR_HAND
                                : SDL_SYSTEM_CURSOR_ARROW;
    // One cursor is made per name and kept until the destructor frees it. A failed creation is
    // stored as null, so it is not tried again and the current cursor stays.
    auto it = mCursors.find(name);
    if (it == mCursors.end()) it = mCursors.emplace(name, SDL_CreateSystemCursor(kind)).first;
    if (it->second) SDL_SetCursor(it->second);
}

void WindowSurface::present(uint32_t framebuffer, int32_t width, int32_t height) {
    using system::FramePhases;
    makeCurrent();
    if (FramePhases::on()) {
        // Measured apart: the swap would otherwise wait for the rasteriser itself.
        FramePhases::Scope timed(FramePhases::RasterWait);
        glFinish();
    }
    FramePhases::Scope overlay(FramePhases::Overlay);
    int w = 0, h = 0;
    drawableSize(w, h);
    // The GPU devices draw through this same context, so the state changed below is saved here and
    // put back after the swap.
    GLint drawFb = 0, readFb = 0, viewport[4];
    GLfloat clear[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFb);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFb);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The overlay is drawn without the engine's depth test.
    GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    GLint scissorBox[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // Around the GPU picture the window shows the stage colour. A software renderer pays for
    // every pixel it touches, so only the bars the picture leaves are cleared, and the picture
    // is copied once.
    uint32_t c = mStage->color();
    // The stage colour is 0xRRGGBB: 0xFF8000 gives about 1, 0.5 and 0, with alpha fixed at 1.
    glClearColor(((c >> 16) & 0xFF) / 255.f, ((c >> 8) & 0xFF) / 255.f, (c & 0xFF) / 255.f, 1.f);
    const auto& stages = mStage->gpuStages();
    // Framebuffer 0: the picture was drawn into the window already; only the bars are cleared.
    if (!stages.empty() && stages.front()->visible()) {
        int x = static_cast<int>(std::lround(stages.front()->x()));
        int y = static_cast<int>(std::lround(stages.front()->y()));
        // The picture's rows in the window's bottom-up rows.
        const int bottom = h - y - height;
        const int top = h - y;
        glEnable(GL_SCISSOR_TEST);
        auto clearBar = [&](int left, int lower, int right, int upper) {
            // A picture that is larger than the window or partly outside it gives edges beyond the
            // window. Clamping them, and skipping bars that vanish, also keeps negative sizes from
            // glScissor, where they are a GL error.
            left = std::clamp(left, 0, w);
            right = std::clamp(right, 0, w);
            lower = std::clamp(lower, 0, h);
            upper = std::clamp(upper, 0, h);
            if (right <= left || upper <= lower) return;
            glScissor(left, lower, right - left, upper - lower);
            glClear(GL_COLOR_BUFFER_BIT);
        };
        // In a 1000 x 800 window, a 900 x 600 picture at (40, 50) has bottom = 150 and top = 750.
        // That leaves 150 rows below, 50 above, 40 columns on the left and 60 on the right; the
        // side bars span only the picture's rows, so no pixel is cleared twice.
        clearBar(0, 0, w, bottom);
        clearBar(0, top, w, h);
        clearBar(0, bottom, x, top);
        clearBar(x + width, bottom, w, top);
        // The scissor test clips blits as well as clears, and the last bar's box would cut the
        // picture.
        glDisable(GL_SCISSOR_TEST);
        if (framebuffer != 0) {
            // With the numbers above, source rows 0 to 600 go to window rows 750 down to 150,
            // which turns the picture over without scaling it.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
            // The back buffer holds its top row first; the window's first row is its bottom.
            glBlitFramebuffer(0, 0, width, height, x, h - y, x + width, h - y - height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    } else {
        // With no visible GPU stage the whole window takes the stage colour, and the test must be
        // off for the clear to reach all of it.
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    mCompositor.draw(*mStage, w, h);
    // Read after the overlay, so the copy includes it, and before the swap, after which the back
    // buffer's contents are undefined.
    if (capture) readBack(w, h);
    // Ended by hand so that the swap is timed as its own phase and not as part of the overlay.
    overlay.end();
    {
        FramePhases::Scope timed(FramePhases::Swap);
        SDL_GL_SwapWindow(mWindow);
    }

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFb);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFb);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    // Both tests are off by now, so only one that was on before needs switching back.
    if (scissor) glEnable(GL_SCISSOR_TEST);
    if (depthTest) glEnable(GL_DEPTH_TEST);
}

void WindowSurface::readBack(int w, int h) {
    captured.resize(static_cast<size_t>(w) * h);
    capturedWidth = w;
    capturedHeight = h;
    // The blit may have left the picture's framebuffer bound for reading; present() restores the
    // caller's binding afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // This packed format puts alpha in the top byte of each word and blue in the lowest, which
    // gives 0xAARRGGBB.
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, captured.data());
    // GL returns the bottom row first, so rows are swapped in pairs up to the middle: with h = 5,
    // rows 0 and 1 trade places with 4 and 3, and row 2 stays.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(captured.begin() + static_cast<ptrdiff_t>(y) * w,
                         captured.begin() + static_cast<ptrdiff_t>(y + 1) * w,
                         captured.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w);
}

}  // namespace platform::desktop
