#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/display/BlendMode.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/utils/SystemUtil.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"
#include "platform/ui/Multitouch.h"
#include "support/LoopFixture.h"

namespace engine_test {

// A root class the engine can make.
class TestRoot : public engine::display::Sprite {};

inline platform::Ref<engine::display::Quad> quadAt(double x, double y, double w, double h,
                                                   uint32_t colour) {
    auto quad = platform::make<engine::display::Quad>(w, h, colour);
    quad->setX(x);
    quad->setY(y);
    return quad;
}

// A native stage of the given size in native pixels, headless, and an engine on it that requests
// its own context: the whole path the application takes, driven by the manual clock.
class RunningEngineFixture : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        engine::core::Engine::resetForTesting();
        platform::desktop::NativeApplication::resetForTesting();
        engine::utils::SystemUtil::resetForTesting();
        platform::ui::Multitouch::setInputMode(platform::ui::Multitouch::NONE);
    }
    // The case's whole fixture again (the most derived one's TearDown and SetUp), for a table of
    // cases that each start from a fresh one.
    void restart() {
        TearDown();
        SetUp();
    }
    void TearDown() override {
        if (engineObject) engineObject->dispose();
        engineObject = nullptr;
        nativeStage = nullptr;
        engine::core::Engine::resetForTesting();
        engine::display::BlendMode::resetForTesting();
        platform::ui::Multitouch::setInputMode(platform::ui::Multitouch::NONE);
        LoopFixture::TearDown();
    }

    // Creates the engine (its stage black) and lets the context arrive; it is not started.
    void createEngine(int nativeWidth, int nativeHeight,
                      const platform::geom::Rectangle* viewPort = nullptr,
                      platform::Value profile = "baseline") {
        nativeStage = platform::make<platform::display::Stage>(nativeWidth, nativeHeight);
        engineObject = platform::make<engine::core::Engine>(
            engine::core::Engine::RootClass::of<TestRoot>("TestRoot"), nativeStage.get(), viewPort,
            nullptr, "auto", std::move(profile));
        engineObject->stage()->setColor(0x000000);
        loop().runPosted();
    }

    TestRoot* root() const { return static_cast<TestRoot*>(engineObject->root()); }
    platform::gpu::GpuContext* context() const { return engineObject->context(); }

    // The back buffer as the last frame left it. A test that reads it runs where the driver
    // draws: on the driver that only checks the calls (tests/CMakeLists.txt) there is nothing to
    // read, and a colour compared with whatever came back could pass by chance.
    platform::Ref<platform::display::BitmapData> backBuffer() const {
        if (context()->driverInfo().find("(NOOP)") != std::string::npos) {
            throw std::logic_error(
                "this test reads pixels: list its suite among the drawn ones in "
                "tests/CMakeLists.txt");
        }
        auto bitmap = platform::make<platform::display::BitmapData>(
            engineObject->backBufferWidth(), engineObject->backBufferHeight(), false);
        context()->drawToBitmapData(bitmap.get());
        return bitmap;
    }
    uint32_t colourAt(int x, int y) const { return backBuffer()->getPixel(x, y); }

    platform::Ref<platform::display::Stage> nativeStage;
    platform::Ref<engine::core::Engine> engineObject;
};

}  // namespace engine_test
