#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "platform/Function.h"
#include "platform/MainLoop.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"

// Start-up to the first drawn frame, headless: the engine on a 640 x 960 native stage requests
// its GPU context, creates the root when it arrives, and draws its first frame at the next native
// frame (60 a second). Measured on the real clock, waits included, as a player would see it.

namespace {

class Root : public engine::display::Sprite {
public:
    Root() {
        for (int i = 0; i < 10; ++i) {
            auto quad = platform::make<engine::display::Quad>(60, 60, 0x336699 + i);
            quad->setX(i * 60);
            addChild(quad.get());
        }
    }
};

void StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        platform::MainLoop& loop = platform::MainLoop::current();
        loop.reset();
        auto nativeStage = platform::make<platform::display::Stage>(640, 960);
        auto engine = platform::make<engine::core::Engine>(
            engine::core::Engine::RootClass::of<Root>("Root"), nativeStage.get());
        bool drawn = false;
        nativeStage->addEventListener(platform::events::Event::ENTER_FRAME, [&] {
            if (engine->contextValid()) drawn = true;
        });
        engine->start();
        while (!drawn) loop.turn();

        state.PauseTiming();
        engine->dispose();
        loop.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
