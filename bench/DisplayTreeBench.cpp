/*
 * Measures three walks over a display tree: an event bubbling up a chain of containers, a
 * broadcast from one container to its children, and a hit test that finds nothing. Each benchmark
 * builds its tree before the timed loop, notes gAllocations just ahead of that loop, and then has
 * reportAllocations turn the difference into a figure per iteration. The listeners count into a
 * local variable of the benchmark, held by reference, so it has to outlive the tree.
 */
#include <benchmark/benchmark.h>

#include "support/CountAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/utils/MatrixUtil.h"
#include "platform/Function.h"


namespace {

using engine::display::DisplayObject;
using engine::display::DisplayObjectContainer;
using platform::make;
using platform::Ref;

class Node : public DisplayObjectContainer {};

// Only the corner follows the matrix; the box stays 10 x 10 under rotation or scale. `result` is
// left unused, the rectangle being returned by value.
class Leaf : public DisplayObject {
public:
    platform::geom::Rectangle getBounds(const DisplayObject* targetSpace,
                                        platform::geom::Rectangle* result) const override {
        const auto p =
            engine::utils::MatrixUtil::transformCoords(getTransformationMatrix(targetSpace), 0, 0);
        return {p.x, p.y, 10, 10};
    }
};

// A chain of `depth` containers with a leaf at the bottom; every level listens.
Ref<Node> makeChain(int depth, Ref<Leaf>& leaf, long& calls) {
    auto top = make<Node>();
    DisplayObjectContainer* at = top;
    for (int i = 0; i < depth; ++i) {
        auto next = make<Node>();
        next->addEventListener("ping", platform::Function([&calls] { ++calls; }));
        at->addChild(next);
        at = next;
    }
    leaf = make<Leaf>();
    at->addChild(leaf);
    return top;
}

void reportAllocations(benchmark::State& state, long before) {
    // 500 allocations over 1,000 iterations give 0.5. `before` must be read after set-up, or
    // building the tree would count too.
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                           static_cast<double>(state.iterations()));
}

void BM_BubblingDispatch(benchmark::State& state) {
    long calls = 0;
    Ref<Leaf> leaf;
    auto top = makeChain(static_cast<int>(state.range(0)), leaf, calls);
    // Keeps what only a first dispatch allocates out of the count.
    leaf->dispatchEventWith("ping", true);
    const long before = gAllocations.load();
    for (auto _ : state) leaf->dispatchEventWith("ping", true, 1.5);
    reportAllocations(state, before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_BubblingDispatch)->Arg(4)->Arg(16);

void BM_Broadcast(benchmark::State& state) {
    auto top = make<Node>();
    long calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto child = make<Leaf>();
        child->addEventListener("tick", platform::Function([&calls] { ++calls; }));
        top->addChild(child);
    }
    top->broadcastEventWith("tick");
    const long before = gAllocations.load();
    for (auto _ : state) top->broadcastEventWith("tick", 0.016);
    reportAllocations(state, before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Broadcast)->Arg(100)->Arg(1000);

void BM_HitTest(benchmark::State& state) {
    auto top = make<Node>();
    for (int i = 0; i < state.range(0); ++i) {
        auto child = make<Leaf>();
        child->setX(i * 12.0);
        child->setRotation(0.1 * i);
        top->addChild(child);
    }
    const long before = gAllocations.load();
    // The leaves' boxes have no negative coordinates, so this point misses them all and no hit can
    // cut the search short.
    for (auto _ : state) benchmark::DoNotOptimize(top->hitTest({-50, -50}, true));
    reportAllocations(state, before);
}
BENCHMARK(BM_HitTest)->Arg(100);

}  // namespace
