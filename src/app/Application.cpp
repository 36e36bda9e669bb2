/*
 * Sets up a window, the main class on its native stage and the engine, then leaves control to the
 * main loop. From there the work comes in through two listeners on the native stage: a resize fits
 * the logical stage into the window again, and a drawn frame feeds the reports and the frame
 * limit, which can quit the loop. Once the loop has returned, the captured frame is sampled if
 * probes were asked for. The window must outlive the engine, which draws on its stage.
 */
#include "app/Application.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/FrameReport.h"

#include "engine/display/Stage.h"
#include "engine/utils/RectangleUtil.h"
#include "engine/utils/ScaleMode.h"
#include "platform/Function.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/gpu/GpuContext.h"

namespace app {

// The start time is taken before the window and the engine exist, so the reported first-frame time
// includes making both.
Application::Application(Options options)
    : mOptions(std::move(options)), mStart(std::chrono::steady_clock::now()) {
    platform::desktop::NativeWindow::Options windowOptions;
    windowOptions.mode = mOptions.mode;
    windowOptions.width = mOptions.width;
    windowOptions.height = mOptions.height;
    mWindow = platform::make<platform::desktop::NativeWindow>(windowOptions);
    // Capture has to be on while the loop runs, because reportProbes reads the captured frame
    // after it has ended.
    mWindow->setFrameCapture(mOptions.probe);

    platform::display::Stage* nativeStage = mWindow->stage();
    platform::dialogs::NativeDialog::setStage(nativeStage);
    // On the desktop the window is the application's screen.
    nativeStage->setFullScreenSize(nativeStage->stageWidth(), nativeStage->stageHeight());
    mMain = platform::make<game::MainClass>(nativeStage, mOptions.rootClass);
    // A reference of its own, so that the destructor can let go of mMain and still dispose the
    // engine.
    mEngine = mMain->engine();
    nativeStage->setColor(LETTERBOX_COLOR);
    mEngine->stage()->setColor(STAGE_COLOR);

    // After the engine's own frame listener: the frame has been drawn when this runs.
    nativeStage->addEventListener(platform::events::Event::ENTER_FRAME,
                                  platform::Function::weak(this, &Application::onFrameDrawn));
    nativeStage->addEventListener(platform::events::Event::RESIZE,
                                  platform::Function::weak(this, &Application::onResize));
}

// The order is the reverse of the set-up: main class, engine, window. The engine is disposed while
// the window whose stage it was given is still open.
Application::~Application() {
    mMain = nullptr;
    if (mEngine) mEngine->dispose();
    if (mWindow) mWindow->close();
}

// Splits at the first x: "640x960" gives 640 and 960. "x960" and "640x" fail the position test,
// and "1x2x3" fails because the second part, "2x3", is not all digits.
std::optional<std::pair<int32_t, int32_t>> Application::parseSize(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    const auto side = [](const std::string& digits) -> std::optional<int32_t> {
        // At most five digits keep the value at or below 99999, so the sum cannot overflow before
        // the range test. Leading zeros count as digits: "00640" is 640, "000640" is refused.
        if (digits.empty() || digits.size() > 5) return std::nullopt;
        int32_t value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 16384) return std::nullopt;
        return value;
    };
    const auto width = side(text.substr(0, x));
    const auto height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return std::make_pair(*width, *height);
}

platform::geom::Rectangle Application::fitViewPort(double stageWidth, double stageHeight,
                                                   int32_t windowWidth, int32_t windowHeight) {
    // For a stage of 640 x 960 in a window of 1001 x 960 the height limits the scale to 1, which
    // leaves 361 pixels of width and puts x at 180.5, floored to 180 below.
    const platform::geom::Rectangle fitted = engine::utils::RectangleUtil::fit(
        platform::geom::Rectangle(0, 0, stageWidth, stageHeight),
        platform::geom::Rectangle(0, 0, windowWidth, windowHeight),
        engine::utils::ScaleMode::SHOW_ALL);
    // Position and size are both rounded down, so the right and bottom edges cannot move past
    // those of the fitted rectangle.
    return platform::geom::Rectangle(std::floor(fitted.x), std::floor(fitted.y),
                                     std::floor(fitted.width), std::floor(fitted.height));
}

void Application::run() {
    platform::MainLoop::current().run();
    if (mOptions.probe) reportProbes();
}

void Application::onResize(platform::events::Event*) {
    const platform::display::Stage* nativeStage = mWindow->stage();
    // The logical size comes from the main class, not from STAGE_WIDTH and STAGE_HEIGHT, since its
    // aspect ratio may differ from theirs.
    const platform::geom::Rectangle viewPort =
        fitViewPort(mMain->logical().width, mMain->logical().height, nativeStage->stageWidth(),
                    nativeStage->stageHeight());
    mEngine->setViewPort(viewPort);
    platform::testTrace(
        "viewport " + std::to_string(int(viewPort.x)) + " " + std::to_string(int(viewPort.y)) +
        " " + std::to_string(int(viewPort.width)) + " " + std::to_string(int(viewPort.height)));
}

void Application::onFrameDrawn(platform::events::Event*) {
    // Frames without a valid context count neither as the first frame nor towards the frame limit.
    if (!mEngine->contextValid()) return;
    if (mOptions.timing && !mFirstFrameReported) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart)
                .count();
        char line[96];
        std::snprintf(line, sizeof line, "first frame drawn %.1f ms after start-up", ms);
        platform::reportLine(line);
    }
    if (!mFirstFrameReported) {
        // Recorded once: how the driver's choice of texture storage came out.
        const auto* context = mEngine->context();
        platform::trace("GPU " + context->driverInfo() + ", block-compressed pictures " +
                        std::string(context->blockStorage()));
    }
    // Set after both blocks above, because each of them tests it.
    mFirstFrameReported = true;
    // This count starts at 1 and is kept apart from mFrames, as each advances only while its own
    // option is set.
    if (mOptions.memoryReport) mOptions.memoryReport->frameDrawn(++mFramesDrawn);
    if (FrameReport::mode == FrameReport::Mode::Login) FrameReport::loginFrameDrawn();
    // A negative limit ends the test before mFrames is touched. Limits of 0 and 1 both quit on the
    // first drawn frame.
    if (mOptions.frames >= 0 && ++mFrames >= mOptions.frames) platform::MainLoop::current().quit();
}

void Application::reportProbes() const {
    const auto& pixels = mWindow->capturedFrame();
    const int32_t width = mWindow->capturedWidth();
    const int32_t height = mWindow->capturedHeight();
    // Without a captured frame there is nothing to sample, and no probe line is written.
    if (pixels.empty() || width < 1 || height < 1) return;
    // The last column and row are width - 1 and height - 1. At 640 x 960 the centre is (320, 480),
    // which is index 480 * 640 + 320 = 307520 in the row-by-row pixels.
    const std::pair<int32_t, int32_t> points[] = {
        {0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}, {width / 2, height / 2}};
    for (const auto& [x, y] : points) {
        char line[64];
        // The mask drops the top byte, so that six hex digits are printed.
        std::snprintf(line, sizeof line, "probe %d %d %06X", x, y,
                      pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu);
        platform::testTrace(line);
    }
}

}  // namespace app
