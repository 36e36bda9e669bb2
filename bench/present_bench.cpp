#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/desktop/NativeWindow.h"
#include "platform/display/GpuStage.h"
#include "platform/gpu/GpuContext.h"

// Presenting a frame into a real window (run it under a display, e.g. a virtual one:
// tests/support/run-with-xvfb build/bench/bench/present_bench). The difference between a case
// with the picture and its twin without is what the engine's picture adds to a present.

namespace {

using platform::make;
using platform::Ref;
using platform::desktop::NativeWindow;

struct Presenter {
    bool inWindow = true;
    Ref<NativeWindow> window;
    platform::display::GpuStage* gpu = nullptr;
    platform::gpu::GpuContext* context = nullptr;
    std::string failure;

    ~Presenter() {
        if (window) window->close();
    }
};

// One window at a time, the size of the game's design area, its back buffer filling it: drawn
// straight into the window framebuffer, or a framebuffer object copied in at each present.
std::unique_ptr<Presenter> openPresenter(bool inWindow) {
    auto made = std::make_unique<Presenter>();
    made->inWindow = inWindow;
    if (NativeWindow::resolveMode(NativeWindow::Mode::Auto) != NativeWindow::Mode::Windowed) {
        made->failure = "no display";
        return made;
    }
    NativeWindow::Options o;
    o.mode = NativeWindow::Mode::Windowed;
    o.width = 640;
    o.height = 960;
    o.title = "Present benchmark";
    o.backBufferInWindow = inWindow;
    try {
        made->window = make<NativeWindow>(o);
    } catch (const platform::Error& e) {
        made->failure = e.message();
        return made;
    }
    auto& loop = platform::MainLoop::current();
    made->gpu = made->window->stage()->gpuStages().front().get();
    made->gpu->requestGpuContext("auto", "baseline");
    Presenter* p = made.get();
    uint32_t guard = loop.schedule(5000, 0, [&] { loop.quit(); });
    uint32_t poll = loop.schedule(0, 5, [&] {
        if (p->gpu->gpuContext()) loop.quit();
    });
    loop.run();
    loop.cancel(guard);
    loop.cancel(poll);
    made->context = made->gpu->gpuContext();
    if (!made->context) {
        made->failure = "no GPU context";
        return made;
    }
    made->context->configureBackBuffer(made->window->stage()->stageWidth(),
                                       made->window->stage()->stageHeight(), 0, false);
    return made;
}

Presenter& presenter(bool inWindow) {
    static std::unique_ptr<Presenter> current;
    if (!current || current->inWindow != inWindow) {
        current.reset();
        current = openPresenter(inWindow);
    }
    return *current;
}

// Clears the back buffer and presents it; without the picture the GpuStage is hidden, so the
// window is only cleared to the stage colour, given the (empty) overlay and swapped.
void run(benchmark::State& state, bool inWindow, bool withPicture) {
    Presenter& p = presenter(inWindow);
    if (!p.context) {
        state.SkipWithError(p.failure.c_str());
        return;
    }
    p.gpu->setVisible(withPicture);
    for (auto _ : state) {
        p.context->clear(0.2, 0.4, 0.6, 1);
        p.context->present();
    }
    p.gpu->setVisible(true);
}

// The back buffer drawn straight into the window framebuffer (what the program does).
void BM_PresentInWindowWithPicture(benchmark::State& state) {
    run(state, true, true);
}
void BM_PresentInWindowWithoutPicture(benchmark::State& state) {
    run(state, true, false);
}
// The back buffer as a framebuffer object, copied into the window at each present (what the
// program did before; still the way where the window has no depth and stencil).
void BM_PresentCopiedWithPicture(benchmark::State& state) {
    run(state, false, true);
}
void BM_PresentCopiedWithoutPicture(benchmark::State& state) {
    run(state, false, false);
}
BENCHMARK(BM_PresentInWindowWithPicture)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PresentInWindowWithoutPicture)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PresentCopiedWithPicture)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PresentCopiedWithoutPicture)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
