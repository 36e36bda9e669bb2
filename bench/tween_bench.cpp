#include <benchmark/benchmark.h>

#include "support/CountAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObject.h"
#include "platform/Object.h"

namespace {

// A display object that draws nothing: the tweens write its x and alpha through the display
// object's own property table and virtual setters.
class Target : public engine::display::DisplayObject {};

constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60.0;

// 1,000 endless tweens of x and alpha with an easing transition, advanced one frame per iteration.
void BM_RunningTweens(benchmark::State& state) {
    auto juggler = platform::make<engine::animation::Juggler>();
    std::vector<platform::Ref<Target>> targets;
    for (int i = 0; i < kTweens; ++i) {
        auto target = platform::make<Target>();
        juggler->tween(target, 0.5 + i % 7 * 0.1,
                       {{"x", 100 + i},
                        {"alpha", 0},
                        {"transition", "easeInOut"},
                        {"repeatCount", 0},
                        {"reverse", true}});
        targets.push_back(target);
    }
    juggler->advanceTime(kFrame);

    const long before = gAllocations.load();
    for (auto _ : state) juggler->advanceTime(kFrame);
    const long allocations = gAllocations.load() - before;

    state.counters["tween_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunningTweens);

// Short pooled tweens that finish and are made again through the juggler in their completion
// callbacks, so that the pool and the list keeping are part of the cost.
void BM_PooledTweenChurn(benchmark::State& state) {
    auto juggler = platform::make<engine::animation::Juggler>();
    std::vector<platform::Ref<Target>> targets;
    std::function<void(Target*)> start = [&](Target* target) {
        juggler->tween(target, 0.1,
                       {{"x", 50}, {"onComplete", [&start, target] { start(target); }}});
    };
    for (int i = 0; i < kTweens; ++i) {
        targets.push_back(platform::make<Target>());
        start(targets.back());
    }
    for (auto _ : state) juggler->advanceTime(kFrame);
    state.counters["tween_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PooledTweenChurn);

}  // namespace

