#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/EngineFixture.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TreeDoubles.h"

namespace filter_test {

using engine_test::colourNear;
using platform::make;
using platform::Ref;

// The engine fixture with a W x H back buffer and stage (one pixel a point): filters draw only
// what is on the stage.
class FilterFixture : public engine_test::EngineFixture {
public:
    static constexpr int W = 64;
    static constexpr int H = 64;

protected:
    void SetUp() override {
        EngineFixture::SetUp();
        context->configureBackBuffer(W, H, 0, false);
        startEngine("baseline");
        support->setOrthographicProjection(0, 0, W, H);
        stage = engineObject->stage();
    }
    void TearDown() override {
        stage = nullptr;
        EngineFixture::TearDown();
    }

    // A quad of that colour and size, placed at (x, y) on the stage.
    Ref<engine::display::Quad> addQuad(double x, double y, double width, double height,
                                       uint32_t color) {
        auto quad = make<engine::display::Quad>(width, height, color);
        quad->setX(x);
        quad->setY(y);
        stage->addChild(quad);
        return quad;
    }

    // Clears to opaque `background` and draws the stage as the engine does.
    void renderStage(uint32_t background = 0x000000) { renderFrame(*stage, background); }

    // The back buffer's colour 0xRRGGBB at a pixel.
    uint32_t colour(int x, int y) {
        auto bmp = make<platform::display::BitmapData>(W, H, false);
        context->drawToBitmapData(bmp);
        return bmp->getPixel32(x, y) & 0xFFFFFF;
    }
    // Rows [y0, y1) of columns [x0, x1) as text: '#' where the colour is `on`, '.' for
    // black, '?' for anything else.
    std::string picture(uint32_t on, int x0, int y0, int x1, int y1) {
        auto bmp = make<platform::display::BitmapData>(W, H, false);
        context->drawToBitmapData(bmp);
        std::string s;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = bmp->getPixel32(x, y) & 0xFFFFFF;
                s += p == on ? '#' : p == 0 ? '.' : '?';
            }
            s += '\n';
        }
        return s;
    }

    Ref<engine::display::Stage> stage;
};

// Channels of 0xRRGGBB.
inline std::array<int, 3> rgb(uint32_t c) {
    const auto channels = engine_test::argb(c);
    return {channels[1], channels[2], channels[3]};
}

}  // namespace filter_test
