#include <benchmark/benchmark.h>

#include "support/CountAllocations.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/QuadBatch.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureSmoothing.h"
#include "engine/utils/MatrixUtil.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuIndexBuffer.h"
#include "platform/gpu/GpuProgram.h"
#include "platform/gpu/GpuVertexBuffer.h"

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

// The processor time of the calling thread: on a machine shared with other work, time the
// thread spends waiting for a processor would otherwise count as the engine's.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor time of the whole process, the driver's threads included.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Time per image of the timed part, and the allocations of a frame.
void report(benchmark::State& state, int n, double seconds, long allocations, long frames) {
    state.counters["ns_per_image"] = frames ? seconds * 1e9 / frames / n : 0.0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}

// The engine's CPU cost of a frame: moving N images and batching them; the GPU's part runs
// outside the timing. Timed by hand with the thread's processor time: pausing the benchmark's
// timers costs more system calls a frame, which at 1,000 images weigh on the figure.
void BM_EngineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    int step = 0;
    scene.warm(step);
    long allocations = 0, frames = 0;
    double seconds = 0, gpuSeconds = 0;
    for (auto _ : state) {
        const long before = tAllocations;
        const double start = threadSeconds();
        scene.collect(step++);
        const double elapsed = threadSeconds() - start;
        allocations += tAllocations - before;
        ++frames;
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        const auto gpuStart = std::chrono::steady_clock::now();
        scene.draw();
        scene.finish();
        gpuSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - gpuStart).count();
    }
    report(state, n, seconds, allocations, frames);
    // The rest of the frame: the last batch's upload and draw, clearing, presenting, waiting
    // for the driver.
    state.counters["rest_us_per_frame"] = frames ? gpuSeconds * 1e6 / frames : 0.0;
    state.counters["draw_calls"] = scene.support->drawCount();
}
// At 20,000 images the first batch is full at 16,383 quads and is drawn while the rest are
// collected, so that figure holds one batch's upload and draw.
BENCHMARK(BM_EngineFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The peers' scene: an engine with its own headless context on a 640 x 960 stage, N moving
// 32 x 32 images of one texture.
struct StageScene {
    static constexpr int kStageWidth = 640;
    static constexpr int kStageHeight = 960;

    explicit StageScene(int n) {
        nativeStage = make<platform::display::Stage>(kStageWidth, kStageHeight);
        engineObject = make<Engine>(Engine::RootClass::of<Layer>("Layer"), nativeStage.get(),
                                    nullptr, nullptr, "auto", "baseline");
        while (!engineObject->root()) platform::MainLoop::current().turn();
        texture = engine::textures::Texture::fromBitmapData(
            make<platform::display::BitmapData>(32, 32, true, 0xFF3080C0), false);
        auto* layer = static_cast<Layer*>(engineObject->root());
        for (int i = 0; i < n; ++i) {
            auto image = make<Image>(texture);
            layer->addChild(image);
            images.push_back(image);
        }
    }
    ~StageScene() {
        texture->dispose();
        engineObject->dispose();
    }

    void move(int step) {
        for (size_t i = 0; i < images.size(); ++i) {
            images[i]->setX(static_cast<double>((i * 7 + step) % (kStageWidth - 32)));
            images[i]->setY(static_cast<double>((i * 13 + step) % (kStageHeight - 32)));
        }
    }
    // Waits until the driver has drawn everything.
    void finish() { engineObject->context()->drawToBitmapData(pixel); }

    Ref<platform::display::Stage> nativeStage;
    Ref<Engine> engineObject;
    Ref<platform::display::BitmapData> pixel = make<platform::display::BitmapData>(1, 1, true, 0);
    Ref<engine::textures::Texture> texture;
    std::vector<Ref<Image>> images;
};

// The engine's whole frame: moving N images, then advance, render (clear, batches, upload and
// draw) and present to the headless back buffer, until the driver has finished drawing. The
// GPU side is this figure less the CPU part of BM_EngineFrame.
void BM_WholeFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    StageScene scene(n);
    int step = 0;
    // The driver compiles variants of its programs during the first frames.
    for (int i = 0; i < 10; ++i) {
        scene.move(step++);
        scene.engineObject->nextFrame();
        scene.finish();
    }
    long allocations = 0, frames = 0;
    double moveSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    const double processStart = processSeconds();
    for (auto _ : state) {
        const long before = tAllocations;
        const auto moveStart = std::chrono::steady_clock::now();
        scene.move(step++);
        moveSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - moveStart).count();
        scene.engineObject->nextFrame();
        allocations += tAllocations - before;
        ++frames;
        scene.finish();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report(state, n, seconds, allocations, frames);
    // Processor time a frame of all threads (the rasteriser's too): on a shared machine the
    // steadier figure.
    state.counters["cpu_ms_per_frame"] =
        frames ? (processSeconds() - processStart) * 1e3 / static_cast<double>(frames) : 0.0;
    // Moving the images, before anything of the frame reaches the driver.
    state.counters["move_ms_per_frame"] =
        frames ? moveSeconds * 1e3 / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_WholeFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The same picture without the display tree: a vertex array of N 32 x 32 quads filled by hand
// every frame (x, y, u, v as floats), drawn as the engine's batches are drawn (the same
// program, texture, blending and draw calls, quads of at most MAX_NUM_QUADS a draw) on the
// same headless context. The figure the display tree's frame is held to.
void BM_HandFilledFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // 0: indexed triangles, one draw a buffer; 1: the same in draws of 170 quads (as the
    // engine draws its batches: the rasteriser fills each pair as a rectangle); 2: one
    // triangle strip a buffer, quads joined by repeated indices.
    // 3: the strip sampled without smoothing (the same pixels here, the images lying on whole
    // pixels at their own size): what smoothing costs the rasteriser.
    // 4: draws of 170 quads sampled without smoothing: the rasteriser's work of the display
    // tree's frame, whose sprites lie on whole pixels.
    // 5: 4 in buffers of as many quads as the engine's batches hold before they are drawn
    // (RenderSupport::handOverQuads), each handed to the driver after its draws, as the engine
    // hands them: the display tree's whole frame without the tree.
    const bool nearest = state.range(1) >= 3;
    const bool handedOver = state.range(1) == 5;
    const int shape = state.range(1) == 3 ? 2 : state.range(1) >= 4 ? 1 : int(state.range(1));
    StageScene scene(n);
    auto* context = scene.engineObject->context();
    using engine::core::RenderSupport;
    const int perDraw =
        handedOver ? RenderSupport::FLUSH_QUADS : engine::display::QuadBatch::MAX_NUM_QUADS;
    // The quads of the b-th buffer.
    auto bufferQuads = [&](int b) {
        return handedOver ? RenderSupport::handOverQuads(b) : perDraw;
    };
    auto* program =
        scene.engineObject
            ->registerProgramFromSource(nearest ? "bench.handFilledNearest" : "bench.handFilled",
                                        "m44 op, va0, vc1 \nmov v1, va2 \n",
                                        nearest ? "tex oc, v1, fs0 <2d,clamp,nearest,mipnone> \n"
                                                : "tex oc, v1, fs0 <2d,clamp,linear,mipnone> \n")
            .get();
    std::vector<platform::Ref<platform::gpu::GpuVertexBuffer>> buffers;
    std::vector<float> vertices(static_cast<size_t>(perDraw) * 16);
    std::vector<uint16_t> indices(static_cast<size_t>(perDraw) * 6);
    for (int q = 0; q < perDraw; ++q) {
        const auto v = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {
            v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 2)};
        std::copy(std::begin(quad), std::end(quad), indices.begin() + q * 6);
    }
    if (shape == 2) {
        for (int q = 0; q < perDraw; ++q) {
            const auto v = static_cast<uint16_t>(q * 4);
            const uint16_t quad[6] = {v,
                                      uint16_t(v + 1),
                                      uint16_t(v + 2),
                                      uint16_t(v + 3),
                                      uint16_t(v + 3),
                                      uint16_t(v + 4)};
            std::copy(std::begin(quad), std::end(quad), indices.begin() + q * 6);
        }
    }
    auto indexBuffer = context->createIndexBuffer(perDraw * 6);
    indexBuffer->uploadFromVector(std::span<const uint16_t>(indices), 0, perDraw * 6);
    for (int first = 0, b = 0; first < n; first += bufferQuads(b++))
        buffers.push_back(context->createVertexBuffer(perDraw * 4, 4, "dynamicDraw"));
    platform::geom::Matrix projection;
    projection.setTo(2.0 / StageScene::kStageWidth, 0, 0, -2.0 / StageScene::kStageHeight, -1, 1);
    const platform::geom::Matrix3D mvp = engine::utils::MatrixUtil::convertTo3D(projection);
    const double alpha[4] = {1, 1, 1, 1};
    auto frame = [&](int step) {
        context->clear(0, 0, 0, 1);
        // The picture is opaque: the engine draws it without blending too.
        context->setBlendFactors("one", "zero");
        context->setProgram(program);
        context->setProgramConstantsFromVector("vertex", 0, alpha, 1);
        context->setProgramConstantsFromMatrix("vertex", 1, mvp, true);
        context->setTextureAt(0, scene.texture->base());
        for (int first = 0, b = 0; first < n; first += bufferQuads(b), ++b) {
            const int count = std::min(bufferQuads(b), n - first);
            float* at = vertices.data();
            for (int i = first; i < first + count; ++i) {
                const auto x = static_cast<float>((i * 7 + step) % (StageScene::kStageWidth - 32));
                const auto y =
                    static_cast<float>((i * 13 + step) % (StageScene::kStageHeight - 32));
                const float quad[16] = {x, y,      0, 0, x + 32, y,      1, 0,
                                        x, y + 32, 0, 1, x + 32, y + 32, 1, 1};
                at = std::copy(std::begin(quad), std::end(quad), at);
            }
            buffers[b]->uploadFromVector(std::span<const float>(vertices), 0, count * 4);
            context->setVertexBufferAt(0, buffers[b], 0, "float2");
            context->setVertexBufferAt(2, buffers[b], 2, "float2");
            if (shape == 0) context->drawTriangles(indexBuffer, 0, count * 2);
            if (shape == 1) {
                for (int at = 0; at < count; at += 170)
                    context->drawTriangles(indexBuffer, at * 6, std::min(170, count - at) * 2);
            }
            if (shape == 2) context->drawTriangleStrip(indexBuffer, 0, count * 6 - 2);
            if (handedOver) context->flush();
        }
        context->setTextureAt(0, nullptr);
        context->setVertexBufferAt(0, nullptr);
        context->setVertexBufferAt(2, nullptr);
        context->present();
        scene.finish();
    };
    int step = 0;
    for (int i = 0; i < 10; ++i) frame(step++);
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    const double processStart = processSeconds();
    for (auto _ : state) {
        frame(step++);
        ++frames;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report(state, n, seconds, 0, frames);
    state.counters["cpu_ms_per_frame"] =
        frames ? (processSeconds() - processStart) * 1e3 / static_cast<double>(frames) : 0.0;
    for (auto& buffer : buffers) buffer->dispose();
    indexBuffer->dispose();
}
BENCHMARK(BM_HandFilledFrame)
    ->ArgsProduct({{1000, 10000, 20000}, {0, 1, 2, 3, 4, 5}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One picture over the whole 640 x 960 stage a frame, through the display tree: what a pixel
// costs the rasteriser by the order the picture and the back buffer are stored in (0: the
// driver's own, 1: blue, green, red, alpha) and how it is drawn (0: an opaque picture copied,
// drawn without blending; 1: a transparent one laid over the target; 2: the same tinted and
// faded; 3: an opaque one enlarged and smoothed).
void BM_FullScreenPicture(benchmark::State& state) {
    const bool bgra = state.range(0) == 1;
    const int mode = static_cast<int>(state.range(1));
    StageScene scene(0);
    auto* context = scene.engineObject->context();
    context->setBgraStorageForTesting(bgra);
    context->configureBackBuffer(StageScene::kStageWidth, StageScene::kStageHeight, 0, false);
    auto bitmap = make<platform::display::BitmapData>(StageScene::kStageWidth,
                                                      StageScene::kStageHeight, true, 0);
    for (int y = 0; y < StageScene::kStageHeight; ++y)
        for (int x = 0; x < StageScene::kStageWidth; ++x) {
            const uint32_t a = mode == 1 || mode == 2 ? uint32_t(128 + (x + y) % 128) : 255u;
            bitmap->setPixel32(x, y,
                               a << 24 | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 |
                                   uint32_t((x ^ y) % 256));
        }
    auto texture = engine::textures::Texture::fromBitmapData(bitmap, false);
    auto image = make<Image>(texture);
    if (mode == 2) {
        image->setColor(0xC0A080);
        image->setAlpha(0.8);
    }
    if (mode == 3) {
        image->setScaleX(1.25);
        image->setScaleY(1.25);
    }
    static_cast<Layer*>(scene.engineObject->root())->addChild(image);
    for (int i = 0; i < 10; ++i) {
        scene.engineObject->nextFrame();
        scene.finish();
    }
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    const double processStart = processSeconds();
    for (auto _ : state) {
        scene.engineObject->nextFrame();
        scene.finish();
        ++frames;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report(state, 1, seconds, 0, frames);
    state.counters["cpu_ms_per_frame"] =
        frames ? (processSeconds() - processStart) * 1e3 / static_cast<double>(frames) : 0.0;
    texture->dispose();
    context->setBgraStorageForTesting(true);
}
BENCHMARK(BM_FullScreenPicture)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A full-screen dimming layer (black at alpha 0.4) over an opaque full-screen picture, as a
// window's backdrop dims the page: what the layer costs by how it is drawn (0: no layer; 1: an
// untextured quad; 2: a 4 x 4 white picture tinted black and faded, enlarged without smoothing;
// 3: a full-size picture of the dimmed black, drawn at its size).
void BM_FullScreenDim(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    StageScene scene(0);
    auto* layer = static_cast<Layer*>(scene.engineObject->root());
    auto bitmap = make<platform::display::BitmapData>(StageScene::kStageWidth,
                                                      StageScene::kStageHeight, false, 0);
    for (int y = 0; y < StageScene::kStageHeight; ++y)
        for (int x = 0; x < StageScene::kStageWidth; ++x)
            bitmap->setPixel32(x, y,
                               0xFF000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 |
                                   uint32_t((x ^ y) % 256));
    auto texture = engine::textures::Texture::fromBitmapData(bitmap, false);
    layer->addChild(make<Image>(texture));
    Ref<engine::textures::Texture> dimTexture;
    if (mode == 1) {
        auto quad =
            make<engine::display::Quad>(StageScene::kStageWidth, StageScene::kStageHeight, 0, true);
        quad->setAlpha(0.4);
        layer->addChild(quad);
    } else if (mode == 2) {
        dimTexture = engine::textures::Texture::fromBitmapData(
            make<platform::display::BitmapData>(4, 4, true, 0xFFFFFFFF), false);
        auto image = make<Image>(dimTexture);
        image->setColor(0);
        image->setAlpha(0.4);
        image->setSmoothing(engine::textures::TextureSmoothing::NONE);
        image->setWidth(StageScene::kStageWidth);
        image->setHeight(StageScene::kStageHeight);
        layer->addChild(image);
    } else if (mode == 3) {
        dimTexture = engine::textures::Texture::fromBitmapData(
            make<platform::display::BitmapData>(StageScene::kStageWidth, StageScene::kStageHeight,
                                                true, 0x66000000),
            false);
        layer->addChild(make<Image>(dimTexture));
    }
    for (int i = 0; i < 10; ++i) {
        scene.engineObject->nextFrame();
        scene.finish();
    }
    long frames = 0;
    const double processStart = processSeconds();
    for (auto _ : state) {
        scene.engineObject->nextFrame();
        scene.finish();
        ++frames;
    }
    state.counters["cpu_ms_per_frame"] =
        frames ? (processSeconds() - processStart) * 1e3 / static_cast<double>(frames) : 0.0;
    texture->dispose();
    if (dimTexture) dimTexture->dispose();
}
BENCHMARK(BM_FullScreenDim)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
