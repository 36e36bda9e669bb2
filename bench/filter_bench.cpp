/*
 * Times whole frames of one moving quad drawn through a blur, a glow, a greyscale or a cached blur
 * filter, and counts their allocations and draw calls. Each benchmark hands run a function that
 * makes its filter; run builds a Scene around it, draws a few frames untimed and then measures.
 * The scene renders the engine's stage with a RenderSupport of its own instead of the engine's
 * frame loop, so frame has to set target and projection itself and flush the last batch before
 * presenting.
 */
#include <benchmark/benchmark.h>

#include "support/CountAllocations.h"

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/filters/BlurFilter.h"
#include "engine/filters/ColorMatrixFilter.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"

namespace {

using engine::core::Engine;
using engine::core::RenderSupport;
using platform::make;
using platform::Ref;

constexpr int kWidth = 256;
constexpr int kHeight = 256;

class Layer : public engine::display::DisplayObjectContainer {};

using MakeFilter = Ref<engine::filters::FragmentFilter> (*)();

// A headless context shared by an engine, and one 128 x 128 quad on its stage drawn through a
// filter each frame.
struct Scene {
    explicit Scene(MakeFilter makeFilter) {
        gpuStage = make<platform::display::GpuStage>();
        gpuStage->requestGpuContext("auto", "baseline");
        // The request is answered through the main loop, so posted work has to run before the next
        // line can use the context.
        platform::MainLoop::current().runPosted();
        gpuStage->gpuContext()->configureBackBuffer(kWidth, kHeight, 0, false);
        nativeStage = make<platform::display::Stage>(kWidth, kHeight);
        engineObject = make<Engine>(Engine::RootClass::of<Layer>("Layer"), nativeStage.get(),
                                    nullptr, gpuStage.get(), "auto", "baseline");
        while (!engineObject->context()) platform::MainLoop::current().turn();
        support = make<RenderSupport>();
        quad = make<engine::display::Quad>(128, 128, 0x3080C0);
        // (256 - 128) / 2 = 64 centres the quad in the back buffer.
        quad->setX(64);
        quad->setY(64);
        filter = makeFilter();
        quad->setFilter(filter);
        engineObject->stage()->addChild(quad);
    }
    ~Scene() {
        // What was made on the shared context goes first and the context last. The scene requested
        // that context through gpuStage, so it disposes of it itself.
        filter->dispose();
        support->dispose();
        engineObject->dispose();
        gpuStage->gpuContext()->dispose(false);
    }

    void frame(int step) {
        // x runs from 64 to 71 and starts again, so the right edge reaches 199 at most and the
        // quad stays inside the 256 pixels.
        quad->setX(64 + step % 8);
        support->nextFrame();
        support->setRenderTarget(nullptr);
        support->setOrthographicProjection(0, 0, kWidth, kHeight);
        RenderSupport::clear(0x000000, 1.0);
        engineObject->stage()->render(*support, 1.0);
        // Quads still waiting in the batch are drawn here; after present they would miss this
        // frame.
        support->finishQuadBatch();
        gpuStage->gpuContext()->present();
    }
    // Waits until the driver has drawn everything.
    void finish() { gpuStage->gpuContext()->drawToBitmapData(pixel); }

    Ref<platform::display::Stage> nativeStage;
    Ref<platform::display::GpuStage> gpuStage;
    Ref<platform::display::BitmapData> pixel = make<platform::display::BitmapData>(1, 1, true, 0);
    Ref<Engine> engineObject;
    Ref<RenderSupport> support;
    Ref<engine::display::Quad> quad;
    Ref<engine::filters::FragmentFilter> filter;
};

// A whole frame through the filter, the software driver's passes included.
void run(benchmark::State& state, MakeFilter makeFilter, bool cached) {
    Scene scene(makeFilter);
    // Set before the warm-up, so that the first cached drawing falls outside the measured frames.
    if (cached) scene.filter->cache();
    int step = 0;
    for (int i = 0; i < 3; ++i) scene.frame(step++);
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        // Only frame lies between the two readings. The wait in finish is part of the iteration's
        // time, but its allocations are not counted.
        const long before = gAllocations.load();
        scene.frame(step++);
        allocations += gAllocations.load() - before;
        ++frames;
        scene.finish();
    }
    state.counters["draw_calls"] = scene.support->drawCount();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}

Ref<engine::filters::FragmentFilter> blur() {
    return make<engine::filters::BlurFilter>(1, 1, 1);
}
Ref<engine::filters::FragmentFilter> glow() {
    return engine::filters::BlurFilter::createGlow();
}
Ref<engine::filters::FragmentFilter> greyscale() {
    auto filter = make<engine::filters::ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    return filter;
}

void BM_BlurredFrame(benchmark::State& state) {
    run(state, blur, false);
}
void BM_GlowFrame(benchmark::State& state) {
    run(state, glow, false);
}
void BM_GreyscaleFrame(benchmark::State& state) {
    run(state, greyscale, false);
}
// The same filter as in BM_BlurredFrame, so the difference between the two figures is what cache()
// changes.
void BM_CachedBlurFrame(benchmark::State& state) {
    run(state, blur, true);
}
BENCHMARK(BM_BlurredFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GreyscaleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedBlurFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
