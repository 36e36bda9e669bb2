#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Error.h"
#include "platform/Function.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/desktop/NativeWindow.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"

namespace {

constexpr int kStageWidth = 640;
constexpr int kStageHeight = 960;
constexpr uint32_t kStageColor = 0x1B2838;

struct Arguments {
    platform::desktop::NativeWindow::Mode mode = platform::desktop::NativeWindow::Mode::Auto;
    long frames = -1;  // quit after this many frames (-1: run until the window closes)
    bool timing = false;
};

Arguments parse(int argc, char** argv) {
    using Mode = platform::desktop::NativeWindow::Mode;
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") a.mode = Mode::Headless;
        if (arg == "--window") a.mode = Mode::Windowed;
        if (arg == "--timing") a.timing = true;
        if (arg == "--frames" && i + 1 < argc) a.frames = std::strtol(argv[++i], nullptr, 10);
    }
    return a;
}

// Until the engine draws the game, the application's 640 x 960 stage is shown as its colour,
// fitted into the window with its proportions kept and the rest of the window left in the
// native stage's colour.
class Placeholder : public platform::Object {
public:
    Placeholder(platform::desktop::NativeWindow& window, const Arguments& args)
        : mWindow(window), mArgs(args), mStart(std::chrono::steady_clock::now()) {
        auto* stage = window.stage();
        stage->setColor(0x000000);
        stage->setFrameRate(60);
        mGpu = stage->gpuStages().front().get();
        mGpu->addEventListener("gpuContextCreate",
                               platform::Function::bind(this, &Placeholder::onContext));
        mGpu->addEventListener("error", platform::Function::bind(this, &Placeholder::onError));
        stage->addEventListener("enterFrame",
                                platform::Function::bind(this, &Placeholder::onFrame));
        mGpu->requestGpuContext("auto", "baseline");
    }

private:
    void onContext() { mConfigured = {0, 0}; }
    void onError() { platform::trace("No GPU context: showing nothing."); }
    void onFrame() {
        auto* context = mGpu->gpuContext();
        if (context && context->driverInfo() != platform::gpu::GpuContext::DISPOSED) draw(*context);
        if (mArgs.frames >= 0 && ++mFrames >= mArgs.frames) mWindow.close();
    }
    void draw(platform::gpu::GpuContext& context) {
        auto* stage = mWindow.stage();
        double scale = std::min(double(stage->stageWidth()) / kStageWidth,
                                double(stage->stageHeight()) / kStageHeight);
        int w = std::max(32, int(kStageWidth * scale)), h = std::max(32, int(kStageHeight * scale));
        mGpu->setX(std::floor((stage->stageWidth() - w) / 2.0));
        mGpu->setY(std::floor((stage->stageHeight() - h) / 2.0));
        if (mConfigured != std::pair{w, h}) {
            context.configureBackBuffer(w, h, 0, false);
            mConfigured = {w, h};
        }
        context.clear(((kStageColor >> 16) & 0xFF) / 255.0, ((kStageColor >> 8) & 0xFF) / 255.0,
                      (kStageColor & 0xFF) / 255.0, 1.0);
        context.present();
        if (mArgs.timing && !mPresented) {
            auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart)
                    .count();
            platform::trace("first frame presented after " + std::to_string(ms) + " ms");
        }
        mPresented = true;
    }

    platform::desktop::NativeWindow& mWindow;
    Arguments mArgs;
    std::chrono::steady_clock::time_point mStart;
    platform::display::GpuStage* mGpu = nullptr;
    std::pair<int, int> mConfigured{0, 0};
    long mFrames = 0;
    bool mPresented = false;
};

}  // namespace

int main(int argc, char** argv) {
    Arguments args = parse(argc, argv);
    try {
        platform::desktop::NativeWindow::Options options;
        options.mode = args.mode;
        options.width = kStageWidth;
        options.height = kStageHeight;
        auto window = platform::make<platform::desktop::NativeWindow>(options);
        auto placeholder = platform::make<Placeholder>(*window, args);
        platform::MainLoop::current().run();
        window->close();
    } catch (const platform::Error& e) {
        platform::trace(e.toString());
        return 1;
    }
    return 0;
}
