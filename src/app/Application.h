#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/MemoryReport.h"
#include "engine/core/Engine.h"
#include "game/MainClass.h"
#include "platform/Object.h"
#include "platform/desktop/NativeWindow.h"
#include "platform/geom/Rectangle.h"

namespace platform::events {
class Event;
}

namespace app {

// The program: a window (or a headless stage) of the screen's size in which the main class
// (game::MainClass) sets up the engine with the root: a logical stage of the screen's aspect
// ratio that holds the 640 x 960 design area, at 60 frames a second. When the window changes
// size the logical stage is fitted into it by the "showAll" rule, centred and letterboxed.
class Application : public platform::Object {
public:
    static constexpr int32_t STAGE_WIDTH = 640;
    static constexpr int32_t STAGE_HEIGHT = 960;
    static constexpr uint32_t STAGE_COLOR = 0x1B2838;
    static constexpr uint32_t LETTERBOX_COLOR = 0x000000;
    static constexpr double FRAME_RATE = 60;

    struct Options {
        platform::desktop::NativeWindow::Mode mode = platform::desktop::NativeWindow::Mode::Auto;
        // Quit after this many frames (negative: when the window closes).
        long frames = -1;
        // Report the time from start-up to the first drawn frame.
        bool timing = false;
        // Report the window's pixels at its corners and centre when quitting.
        bool probe = false;
        // The window's (the screen's) size at start.
        int32_t width = STAGE_WIDTH;
        int32_t height = STAGE_HEIGHT;
        engine::core::Engine::RootClass rootClass;
        // The game server's address ("http://127.0.0.1:8000"); empty when none was given.
        std::string serverUrl;
        // "--memory-at" and "--popups-at": resident memory traced on given frames.
        platform::Ref<MemoryReport> memoryReport;
    };

    explicit Application(Options options);
    ~Application() override;
    PLATFORM_CLASS_NAME("app::Application")

    // Runs the loop until the window closes (or the frame count is reached).
    void run();

    // A stage's rectangle in a window of that size: as large as fits, centred, whole pixels.
    static platform::geom::Rectangle fitViewPort(double stageWidth, double stageHeight,
                                                 int32_t windowWidth, int32_t windowHeight);
    // "WxH" with both sides from 1 to 16384; no value otherwise.
    static std::optional<std::pair<int32_t, int32_t>> parseSize(const std::string& text);

private:
    void onResize(platform::events::Event* event);
    void onFrameDrawn(platform::events::Event* event);
    void reportProbes() const;

    Options mOptions;
    std::chrono::steady_clock::time_point mStart;
    platform::Ref<platform::desktop::NativeWindow> mWindow;
    platform::Ref<game::MainClass> mMain;
    platform::Ref<engine::core::Engine> mEngine;
    long mFrames = 0;
    long mFramesDrawn = 0;
    bool mFirstFrameReported = false;
};

}  // namespace app
