#include <benchmark/benchmark.h>

#include "support/CountAllocations.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/textures/Texture.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"

namespace {

using engine::core::Engine;
using engine::core::RenderSupport;
using engine::display::Image;
using platform::make;
using platform::Ref;

constexpr int kWidth = 256;
constexpr int kHeight = 256;

class Layer : public engine::display::DisplayObjectContainer {};

// A headless context on a GpuStage, shared by an engine, and N images of one 8 x 8 texture.
struct Scene {
    explicit Scene(int n) {
        gpuStage = make<platform::display::GpuStage>();
        gpuStage->requestGpuContext("auto", "baseline");
        platform::MainLoop::current().runPosted();
        gpuStage->gpuContext()->configureBackBuffer(kWidth, kHeight, 0, false);
        nativeStage = make<platform::display::Stage>(kWidth, kHeight);
        engineObject = make<Engine>(Engine::RootClass::of<Layer>("Layer"), nativeStage.get(),
                                    nullptr, gpuStage.get(), "auto", "baseline");
        // A shared context is taken up on a 1 ms timer.
        while (!engineObject->context()) platform::MainLoop::current().turn();
        support = make<RenderSupport>();
        texture = engine::textures::Texture::fromBitmapData(
            make<platform::display::BitmapData>(8, 8, true, 0xFF3080C0), false);
        layer = make<Layer>();
        for (int i = 0; i < n; ++i) {
            auto image = make<Image>(texture);
            layer->addChild(image);
            images.push_back(image);
        }
    }
    ~Scene() {
        support->dispose();
        engineObject->dispose();
        gpuStage->gpuContext()->dispose(false);
    }

    // Fills batches, buffers and programs once, so that the frames measured are steady ones.
    void warm(int& step) {
        for (int i = 0; i < 3; ++i) {
            collect(step++);
            draw();
        }
    }

    // The engine's part of a frame: moves every image and collects the layer into batches
    // as the engine draws its stage (with one texture, nothing reaches the GPU yet).
    [[gnu::noinline]] void collect(int step) {
        for (size_t i = 0; i < images.size(); ++i) {
            images[i]->setX(static_cast<double>((i * 7 + step) % kWidth));
            images[i]->setY(static_cast<double>((i * 13 + step) % kHeight));
        }
        support->nextFrame();
        support->setRenderTarget(nullptr);
        support->setOrthographicProjection(0, 0, kWidth, kHeight);
        layer->render(*support, 1.0);
    }
    // The GPU's part: clear, the last batch's upload and draw, present.
    void draw() {
        RenderSupport::clear(0x000000, 1.0);
        support->finishQuadBatch();
        gpuStage->gpuContext()->present();
    }

    // Waits until the driver has drawn everything, so that its threads leave the timed part alone.
    void finish() { gpuStage->gpuContext()->drawToBitmapData(pixel); }

    Ref<platform::display::Stage> nativeStage;
    Ref<platform::display::GpuStage> gpuStage;
    Ref<platform::display::BitmapData> pixel = make<platform::display::BitmapData>(1, 1, true, 0);
    Ref<Engine> engineObject;
    Ref<RenderSupport> support;
    Ref<engine::textures::Texture> texture;
    Ref<Layer> layer;
    std::vector<Ref<Image>> images;
};

void report(benchmark::State& state, int n, const Scene& scene, long allocations, long frames) {
    state.counters["ns_per_image"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.counters["draw_calls"] = scene.support->drawCount();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}

// The engine's CPU cost of a frame: moving N images and batching them; the GPU's part runs
// outside the timing.
void BM_EngineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    int step = 0;
    scene.warm(step);
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        scene.collect(step++);
        allocations += gAllocations.load() - before;
        ++frames;
        state.PauseTiming();
        scene.draw();
        scene.finish();
        state.ResumeTiming();
    }
    report(state, n, scene, allocations, frames);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The whole frame, the headless software driver's clear, upload, draw and present included.
void BM_WholeFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    int step = 0;
    scene.warm(step);
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        scene.collect(step++);
        scene.draw();
        allocations += gAllocations.load() - before;
        ++frames;
    }
    report(state, n, scene, allocations, frames);
}
BENCHMARK(BM_WholeFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
