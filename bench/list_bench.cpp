/*
 * Measures what a frame costs while a long list scrolls, slowly or by a whole row at a time. Scene
 * builds the engine, the records and the list, whose factories make the row renderers and their
 * labels when the list asks for them. Its frame method moves the scroll position, advances the
 * engine by a sixtieth of a second and renders. The scroll function runs warm-up frames, then
 * times frame alone, with the wait for the driver taken out, and reports allocations and the
 * number of active renderers.
 */
#include <benchmark/benchmark.h>

#include "support/CountAllocations.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/text/BitmapFont.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/controls/text/BitmapFontTextRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/text/BitmapFontTextFormat.h"

namespace {

using engine::core::Engine;
using platform::make;
using platform::Ref;
using platform::Value;
using toolkit::controls::List;
using toolkit::controls::renderers::DefaultListItemRenderer;
using toolkit::controls::text::BitmapFontTextRenderer;

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kRows = 1000;
// Both the height of a row's skin and the distance of the fast throw, which must agree for that
// benchmark to move exactly one row a frame.
constexpr double kRowHeight = 80;

class Root : public engine::display::Sprite {};

// A headless engine whose stage holds one full-screen list of 1,000 records, each row a default
// renderer with a 640 x 80 skin, a label in the mini font and an icon the record carries (as the
// game's rows do): twelve rows fill the screen.
struct Scene {
    Scene() {
        gpuStage = make<platform::display::GpuStage>();
        gpuStage->requestGpuContext("auto", "baseline");
        platform::MainLoop::current().runPosted();
        gpuStage->gpuContext()->configureBackBuffer(kWidth, kHeight, 0, false);
        nativeStage = make<platform::display::Stage>(kWidth, kHeight);
        engineObject = make<Engine>(Engine::RootClass::of<Root>("Root"), nativeStage.get(), nullptr,
                                    gpuStage.get(), "auto", "baseline");
        while (!engineObject->context()) platform::MainLoop::current().turn();
        font = make<engine::text::BitmapFont>();
        format = make<toolkit::text::BitmapFontTextFormat>(font.get(), 16);

        std::vector<Value> items;
        for (int i = 0; i < kRows; ++i) {
            auto record = make<platform::DynamicObject>();
            record->set("label", "Row " + std::to_string(i));
            // Each record owns its icon, so a renderer that takes a new record also has to swap
            // the icon it shows. The colours run from 0xFF8000 to 0xFF83E7 (i = 999), so red never
            // changes.
            record->set("icon", make<engine::display::Quad>(60, 60, 0xFF8000 + i));
            items.emplace_back(record);
        }
        data = make<toolkit::data::ListCollection>(platform::arrayValue(std::move(items)));
        list = make<List>();
        list->setSize(kWidth, kHeight);
        // Both factories capture `this` and read `format` when they are called, which can be after
        // this constructor has returned. The scene must therefore stay at its address, with its
        // format alive, as long as the list may ask for renderers.
        list->setItemRendererFactory([this] {
            auto renderer = make<DefaultListItemRenderer>();
            // Every renderer gets a skin of its own. The Ref made here ends with the statement, so
            // from then on the renderer has to hold the skin.
            renderer->setDefaultSkin(
                make<engine::display::Quad>(kWidth, kRowHeight, 0x202040).get());
            renderer->setLabelFactory([this] {
                auto label = make<BitmapFontTextRenderer>();
                label->setTextFormat(format.get());
                return toolkit::core::InterfaceRef<toolkit::core::ITextRenderer>(label);
            });
            renderer->setHorizontalAlign("left");
            renderer->setPaddingLeft(20);
            renderer->setGap(20);
            return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
                renderer);
        });
        // Given after the factory, so that rows for these records are made by it and not by a
        // default one.
        list->setDataProvider(data.get());
        // The cast holds because the engine was given RootClass::of<Root>.
        static_cast<Root*>(engineObject->root())->addChild(list.get());
    }
    ~Scene() {
        // The scene lets go of its list before the engine is disposed of; the shared context goes
        // last.
        list = nullptr;
        engineObject->dispose();
        gpuStage->gpuContext()->dispose(false);
    }

    // Scrolls by `distance`, back to the top at the end, validates and draws.
    void frame(double distance) {
        double next = list->verticalScrollPosition() + distance;
        // The end itself is still shown; only a step past it returns to 0, dropping the excess.
        // With rows edge to edge the end is 1,000 * 80 - 960 = 79,040, which steps of 80 reach
        // exactly after 988 frames, and the next one wraps.
        if (next > list->maxVerticalScrollPosition()) next = 0;
        list->setVerticalScrollPosition(next);
        engineObject->advanceTime(1.0 / 60);
        engineObject->render();
    }
    // Reading back a single pixel is enough to wait until the driver has drawn everything.
    void finish() { gpuStage->gpuContext()->drawToBitmapData(pixel); }

    Ref<platform::display::GpuStage> gpuStage;
    Ref<platform::display::Stage> nativeStage;
    Ref<Engine> engineObject;
    Ref<engine::text::BitmapFont> font;
    Ref<toolkit::text::BitmapFontTextFormat> format;
    Ref<toolkit::data::ListCollection> data;
    Ref<List> list;
    Ref<platform::display::BitmapData> pixel = make<platform::display::BitmapData>(1, 1, true, 0);
};

void scroll(benchmark::State& state, double distance) {
    Scene scene;
    // Thirty frames cover 210 units at 7 a frame, more than two rows, and thirty rows at 80, so
    // rows have already changed hands before counting begins.
    for (int i = 0; i < 30; ++i) scene.frame(distance);
    scene.finish();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long before = tAllocations;
        scene.frame(distance);
        allocations += tAllocations - before;
        ++frames;
        // The wait stays out of the measured time, yet is made every frame so that the driver's
        // work does not run on into the next one.
        state.PauseTiming();
        scene.finish();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    state.counters["renderers"] =
        static_cast<double>(scene.list->dataViewPortForTesting()->activeRenderers().size());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}

// A slow drag: 7 units a frame, a row changes hands every eleven or twelve frames.
void BM_ScrollListSlowly(benchmark::State& state) {
    scroll(state, 7);
}
BENCHMARK(BM_ScrollListSlowly)->Unit(benchmark::kMicrosecond);

// A fast throw: a whole row a frame, so one renderer takes a new record every frame.
void BM_ScrollListARowAFrame(benchmark::State& state) {
    scroll(state, kRowHeight);
}
BENCHMARK(BM_ScrollListARowAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
