#include <benchmark/benchmark.h>

#include "support/CountAllocations.h"

#include <vector>

#include "platform/display/RasterTarget.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

namespace {

using platform::make;
using platform::Ref;
using platform::display::RasterTarget;
using platform::display::RasterTransform;

// The fatal panel: a wrapped, centred text field with a background, as the engine shows it.
Ref<platform::text::TextField> panel(const std::string& text) {
    auto tf = make<platform::text::TextField>();
    platform::text::TextFormat f("Verdana", 12, 0xFFFFFF, {}, {}, {}, "center");
    tf->setDefaultTextFormat(&f);
    tf->setWordWrap(true);
    tf->setWidth(480);
    tf->setAutoSize("center");
    tf->setBackground(true);
    tf->setBackgroundColor(0x440000);
    tf->setText(text);
    return tf;
}

const char* kText =
    "Fatal error: The application lost the device context! 设备上下文丢失，请重新启动游戏。";

// Setting the text: decoding, layout with word wrap, auto-size (glyphs come from the cache).
void BM_TextFieldLayout(benchmark::State& state) {
    auto tf = panel(kText);
    for (auto _ : state) {
        tf->setText(kText);
        benchmark::DoNotOptimize(tf->height());
    }
}
BENCHMARK(BM_TextFieldLayout);

// Rasterising the whole overlay of a 1080 x 1920 window: the panel scaled to the viewport and
// two touch-marker rings, into a cleared buffer (what the window does when the overlay changed).
void BM_OverlayRasterize(benchmark::State& state) {
    auto root = make<platform::display::Sprite>();
    auto tf = panel(kText);
    tf->setX(80);
    tf->setY(440);
    root->addChild(tf);
    for (int i = 0; i < 2; ++i) {
        auto ring = make<platform::display::Shape>();
        ring->graphics()->lineStyle(1.5, 0xFFFFFF);
        ring->graphics()->beginFill(0xFFFFFF, 0.4);
        ring->graphics()->drawCircle(0, 0, 12);
        ring->setX(200 + 200 * i);
        ring->setY(300);
        root->addChild(ring);
    }
    root->setScaleX(1080.0 / 640);
    root->setScaleY(1080.0 / 640);
    std::vector<uint32_t> pixels(1080 * 1920);
    RasterTarget target{pixels.data(), 1080, 1920, 1080};
    long before = gAllocations.load();
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        root->rasterize(target, RasterTransform{});
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["allocs/frame"] =
        double(gAllocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_OverlayRasterize)->Unit(benchmark::kMillisecond);

}  // namespace
