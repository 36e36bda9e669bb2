#include "app/Application.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/display/Stage.h"
#include "engine/utils/RectangleUtil.h"
#include "engine/utils/ScaleMode.h"
#include "game/Global.h"
#include "game/managers/SoundManager.h"
#include "platform/Function.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/gpu/GpuContext.h"

namespace app {

Application::Application(Options options)
    : mOptions(std::move(options)), mStart(std::chrono::steady_clock::now()) {
    game::Global::mainClass = this;
    platform::desktop::NativeWindow::Options windowOptions;
    windowOptions.mode = mOptions.mode;
    windowOptions.width = STAGE_WIDTH;
    windowOptions.height = STAGE_HEIGHT;
    mWindow = platform::make<platform::desktop::NativeWindow>(windowOptions);
    mWindow->setFrameCapture(mOptions.probe);

    platform::display::Stage* nativeStage = mWindow->stage();
    nativeStage->setColor(LETTERBOX_COLOR);
    nativeStage->setFrameRate(FRAME_RATE);
    platform::dialogs::NativeDialog::setStage(nativeStage);
    const platform::geom::Rectangle viewPort =
        fitViewPort(nativeStage->stageWidth(), nativeStage->stageHeight());
    mEngine = platform::make<engine::core::Engine>(mOptions.rootClass, nativeStage, &viewPort);
    mEngine->setStageSize(STAGE_WIDTH, STAGE_HEIGHT);
    mEngine->stage()->setColor(STAGE_COLOR);

    // After the engine's own frame listener: the frame has been drawn when this runs.
    nativeStage->addEventListener(platform::events::Event::ENTER_FRAME,
                                  platform::Function::weak(this, &Application::onFrameDrawn));
    nativeStage->addEventListener(platform::events::Event::RESIZE,
                                  platform::Function::weak(this, &Application::onResize));
    mEngine->start();
    mEngine->setShowStats(true);

    // The music pauses while the application is in the background and resumes where it stopped.
    if (auto* native = platform::desktop::NativeApplication::nativeApplication()) {
        native->addEventListener(platform::events::Event::DEACTIVATE,
                                 platform::Function(&game::managers::SoundManager::stop));
        native->addEventListener(platform::events::Event::ACTIVATE,
                                 platform::Function(&game::managers::SoundManager::play));
    }
}

Application::~Application() {
    if (game::Global::mainClass == this) game::Global::mainClass = nullptr;
    if (auto* native = platform::desktop::NativeApplication::nativeApplication()) {
        native->removeEventListener(platform::events::Event::DEACTIVATE,
                                    platform::Function(&game::managers::SoundManager::stop));
        native->removeEventListener(platform::events::Event::ACTIVATE,
                                    platform::Function(&game::managers::SoundManager::play));
    }
    if (mEngine) mEngine->dispose();
    if (mWindow) mWindow->close();
}

platform::geom::Rectangle Application::fitViewPort(int32_t windowWidth, int32_t windowHeight) {
    const platform::geom::Rectangle fitted = engine::utils::RectangleUtil::fit(
        platform::geom::Rectangle(0, 0, STAGE_WIDTH, STAGE_HEIGHT),
        platform::geom::Rectangle(0, 0, windowWidth, windowHeight),
        engine::utils::ScaleMode::SHOW_ALL);
    return platform::geom::Rectangle(std::floor(fitted.x), std::floor(fitted.y),
                                     std::floor(fitted.width), std::floor(fitted.height));
}

void Application::run() {
    platform::MainLoop::current().run();
    if (mOptions.probe) reportProbes();
}

void Application::onResize(platform::events::Event*) {
    const platform::display::Stage* nativeStage = mWindow->stage();
    const platform::geom::Rectangle viewPort =
        fitViewPort(nativeStage->stageWidth(), nativeStage->stageHeight());
    mEngine->setViewPort(viewPort);
    platform::trace("viewport " + std::to_string(int(viewPort.x)) + " " +
                    std::to_string(int(viewPort.y)) + " " + std::to_string(int(viewPort.width)) +
                    " " + std::to_string(int(viewPort.height)));
}

void Application::onFrameDrawn(platform::events::Event*) {
    if (!mEngine->contextValid()) return;
    if (mOptions.timing && !mFirstFrameReported) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart)
                .count();
        char line[96];
        std::snprintf(line, sizeof line, "first frame drawn %.1f ms after start-up", ms);
        platform::trace(line);
    }
    mFirstFrameReported = true;
    if (mOptions.frames >= 0 && ++mFrames >= mOptions.frames) platform::MainLoop::current().quit();
}

void Application::reportProbes() const {
    const auto& pixels = mWindow->capturedFrame();
    const int32_t width = mWindow->capturedWidth();
    const int32_t height = mWindow->capturedHeight();
    if (pixels.empty() || width < 1 || height < 1) return;
    const std::pair<int32_t, int32_t> points[] = {
        {0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}, {width / 2, height / 2}};
    for (const auto& [x, y] : points) {
        char line[64];
        std::snprintf(line, sizeof line, "probe %d %d %06X", x, y,
                      pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu);
        platform::trace(line);
    }
}

}  // namespace app
