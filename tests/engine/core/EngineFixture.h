#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObjectContainer.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"
#include "support/LoopFixture.h"

namespace engine_test {

using platform::make;
using platform::Ref;

// A container that can be made directly.
class Group : public engine::display::DisplayObjectContainer {};

// A headless GPU context on a GpuStage, an engine sharing it with a W x H back buffer (one
// pixel a point), and a render support with the projection of the whole back buffer.
class EngineFixture : public testing_support::LoopFixture {
protected:
public:
    static constexpr int W = 32;
    static constexpr int H = 16;

protected:
    void SetUp() override {
        LoopFixture::SetUp();
        engine::core::Engine::resetForTesting();
        gpuStage = make<platform::display::GpuStage>();
        gpuStage->requestGpuContext("auto", "baseline");
        loop().runPosted();
        ASSERT_NE(gpuStage->gpuContext(), nullptr);
        context = gpuStage->gpuContext();
        context->configureBackBuffer(W, H, 0, false);
        startEngine("baseline");
        support = make<engine::core::RenderSupport>();
        support->setOrthographicProjection(0, 0, W, H);
    }
    void TearDown() override {
        if (support) support->dispose();
        support = nullptr;
        stopEngine();
        if (context) context->dispose(false);
        context = nullptr;
        gpuStage = nullptr;
        nativeStage = nullptr;
        engine::core::Engine::resetForTesting();
        engine::display::BlendMode::resetForTesting();
        LoopFixture::TearDown();
    }

    // A new engine object sharing the GpuStage's context (the old one is disposed), on a native
    // stage of the back buffer's size; a shared context is taken up on a 1 ms timer. A sharing
    // engine takes the context's own profile, so another profile needs a new context.
    void startEngine(const std::string& profile,
                     const platform::geom::Rectangle* viewPort = nullptr) {
        stopEngine();
        if (context->profile() != profile) {
            const int32_t width = context->backBufferWidth();
            const int32_t height = context->backBufferHeight();
            context->dispose(false);
            gpuStage->requestGpuContext("auto", profile);
            loop().runPosted();
            context = gpuStage->gpuContext();
            context->configureBackBuffer(width, height, 0, false);
        }
        nativeStage = make<platform::display::Stage>(context->backBufferWidth(),
                                                     context->backBufferHeight());
        engineObject =
            make<engine::core::Engine>(engine::core::Engine::RootClass::of<Group>("Group"),
                                       nativeStage, viewPort, gpuStage, "auto", profile);
        loop().advance(1);
    }
    void stopEngine() {
        if (engineObject) engineObject->dispose();
        engineObject = nullptr;
    }

    // Clears to opaque `background`, draws the object as the engine draws its stage, and
    // finishes the last batch.
    void renderFrame(engine::display::DisplayObject& object, uint32_t background = 0x000000) {
        support->nextFrame();
        support->setRenderTarget(nullptr);
        engine::core::RenderSupport::clear(background, 1.0);
        support->pushMatrix();
        support->transformMatrix(object);
        object.render(*support, 1.0);
        support->popMatrix();
        support->finishQuadBatch();
    }

    // The back buffer's pixel as 0xAARRGGBB with straight alpha.
    uint32_t pixel(int x, int y) {
        auto bmp = make<platform::display::BitmapData>(W, H, true, 0);
        context->drawToBitmapData(bmp);
        return bmp->getPixel32(x, y);
    }
    // The back buffer's pixel as stored, 0xAARRGGBB with premultiplied colour bytes.
    uint32_t rawPixel(int x, int y) {
        auto opaque = make<platform::display::BitmapData>(W, H, false);
        context->drawToBitmapData(opaque);
        return (pixel(x, y) & 0xFF000000u) | (opaque->getPixel32(x, y) & 0xFFFFFF);
    }
    // The back buffer's colour 0xRRGGBB of every pixel, row by row from the top.
    std::vector<uint32_t> colours() {
        auto bmp = make<platform::display::BitmapData>(W, H, false);
        context->drawToBitmapData(bmp);
        std::vector<uint32_t> out = bmp->getVector(bmp->rect());
        for (uint32_t& p : out) p &= 0xFFFFFF;
        return out;
    }
    // Rows of the back buffer as text: '#' where the colour is `on`, '.' for black, '?' else.
    std::string picture(uint32_t on, int width = W, int height = H) {
        const std::vector<uint32_t> all = colours();
        std::string s;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = all[y * W + x];
                s += p == on ? '#' : p == 0 ? '.' : '?';
            }
            s += '\n';
        }
        return s;
    }

    Ref<platform::display::Stage> nativeStage;
    Ref<platform::display::GpuStage> gpuStage;
    Ref<platform::gpu::GpuContext> context;
    Ref<engine::core::Engine> engineObject;
    Ref<engine::core::RenderSupport> support;
};

// Channels of a colour 0xAARRGGBB, for comparisons within a tolerance.
inline std::array<int, 4> argb(uint32_t c) {
    return {int(c >> 24), int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
}

// Whether two colours 0xAARRGGBB differ by at most `tolerance` in each channel.
inline ::testing::AssertionResult colourNear(uint32_t actual, uint32_t expected,
                                             int tolerance = 2) {
    const auto a = argb(actual);
    const auto e = argb(expected);
    for (int i = 0; i < 4; ++i) {
        if (std::abs(a[i] - e[i]) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "%08X is not near %08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine_test
