#include <benchmark/benchmark.h>

#include "support/CountAllocations.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/display/Sprite.h"
#include "engine/text/BitmapFont.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"
#include "toolkit/controls/text/BitmapFontTextRenderer.h"
#include "toolkit/text/BitmapFontTextFormat.h"

namespace {

using engine::core::Engine;
using platform::make;
using platform::Ref;
using toolkit::controls::text::BitmapFontTextRenderer;
using toolkit::text::BitmapFontTextFormat;

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kLabels = 100;

class Root : public engine::display::Sprite {};

// A headless engine whose stage holds 100 labels of 20 characters in the mini font at twice its
// size: even ones plain, odd ones centred and wrapped (the line-buffer path).
struct Scene {
    Scene() {
        gpuStage = make<platform::display::GpuStage>();
        gpuStage->requestGpuContext("auto", "baseline");
        platform::MainLoop::current().runPosted();
        gpuStage->gpuContext()->configureBackBuffer(kWidth, kHeight, 0, false);
        nativeStage = make<platform::display::Stage>(kWidth, kHeight);
        engineObject = make<Engine>(Engine::RootClass::of<Root>("Root"), nativeStage.get(), nullptr,
                                    gpuStage.get(), "auto", "baseline");
        // A shared context is taken up on a 1 ms timer.
        while (!engineObject->context()) platform::MainLoop::current().turn();
        font = make<engine::text::BitmapFont>();
        plain = make<BitmapFontTextFormat>(font.get(), 16);
        centred = make<BitmapFontTextFormat>(font.get(), 16, 0xFFFF00, "center");
        for (int i = 0; i < kLabels; ++i) {
            auto label = make<BitmapFontTextRenderer>();
            label->setTextFormat(i % 2 ? centred.get() : plain.get());
            label->setWordWrap(i % 2 == 1);
            label->setText("Label " + std::to_string(1000 + i) + " of a list");  // 20
            label->setX(i % 2 * 320);
            label->setY(i / 2 * 18.5);
            static_cast<Root*>(engineObject->root())->addChild(label.get());
            labels.push_back(label);
        }
    }
    ~Scene() {
        engineObject->dispose();
        gpuStage->gpuContext()->dispose(false);
    }

    // Every label is laid out again (its width changes), validated and drawn.
    void frame(int step) {
        const double width = step % 2 ? 300 : 301;
        for (const auto& label : labels) label->setWidth(width);
        engineObject->advanceTime(1.0 / 60);
        engineObject->render();
    }
    void finish() { gpuStage->gpuContext()->drawToBitmapData(pixel); }

    Ref<platform::display::GpuStage> gpuStage;
    Ref<platform::display::Stage> nativeStage;
    Ref<Engine> engineObject;
    Ref<engine::text::BitmapFont> font;
    Ref<BitmapFontTextFormat> plain;
    Ref<BitmapFontTextFormat> centred;
    std::vector<Ref<BitmapFontTextRenderer>> labels;
    Ref<platform::display::BitmapData> pixel = make<platform::display::BitmapData>(1, 1, true, 0);
};

// Laying out and drawing 100 labels a frame; the driver's share of the drawing is in the time.
void BM_LayOutAndDrawLabels(benchmark::State& state) {
    Scene scene;
    int step = 0;
    for (int i = 0; i < 4; ++i) scene.frame(step++);
    scene.finish();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        scene.frame(step++);
        allocations += gAllocations.load() - before;
        ++frames;
        state.PauseTiming();
        scene.finish();
        state.ResumeTiming();
    }
    state.counters["labels"] = kLabels;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}
BENCHMARK(BM_LayOutAndDrawLabels)->Unit(benchmark::kMicrosecond);

// The same with a new text in every label each frame: the strings handed to setText are copied
// by the caller, the renderer itself adds nothing.
void BM_ChangeTextOfLabels(benchmark::State& state) {
    Scene scene;
    std::vector<std::string> texts[2];
    for (int i = 0; i < kLabels; ++i) {
        texts[0].push_back("Label " + std::to_string(2000 + i) + " of a list");
        texts[1].push_back("Label " + std::to_string(3000 + i) + " of a list");
    }
    int step = 0;
    auto frame = [&] {
        const auto& next = texts[step++ % 2];
        for (int i = 0; i < kLabels; ++i) scene.labels[i]->setText(next[i]);
        scene.engineObject->advanceTime(1.0 / 60);
        scene.engineObject->render();
    };
    for (int i = 0; i < 4; ++i) frame();
    scene.finish();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        frame();
        allocations += gAllocations.load() - before;
        ++frames;
        state.PauseTiming();
        scene.finish();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}
BENCHMARK(BM_ChangeTextOfLabels)->Unit(benchmark::kMicrosecond);

}  // namespace
