#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/FrameStats.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"

using namespace engine_test;
using engine::core::FrameStats;
using engine::display::Image;
using engine::display::Quad;
using engine::display::Sprite;
using engine::textures::Texture;
using platform::display::BitmapData;
using platform::geom::Rectangle;

namespace {

// Counts what the frames draw while it lives.
struct OpaqueDrawCounting {
    OpaqueDrawCounting() {
        FrameStats::reset();
        FrameStats::setEnabled(true);
    }
    ~OpaqueDrawCounting() { FrameStats::setEnabled(false); }
};

class OpaqueDrawTest : public EngineFixture {
protected:
    // 16 x 8: the left half opaque red, the right half half-transparent green.
    Ref<Texture> atlas() {
        auto bmp = make<BitmapData>(16, 8, true, 0);
        bmp->fillRect(Rectangle(0, 0, 8, 8), 0xFFFF0000);
        bmp->fillRect(Rectangle(8, 0, 8, 8), 0x8000FF00);
        return Texture::fromBitmapData(bmp, false);
    }
};

}  // namespace

// An image of a region draws opaque when every texel it samples is, a texel around it included
// (smoothing reads one beyond the region); the picture's own edge clamps.
TEST_F(OpaqueDrawTest, ARegionIsOpaqueWhenEveryTexelItSamplesIs) {
    auto whole = atlas();
    EXPECT_FALSE(make<Image>(whole)->drawsOpaque());
    const struct {
        Rectangle region;
        bool opaque;
    } cases[] = {
        {{0, 0, 4, 8}, true},   // at the picture's edge, a texel short of the green
        {{0, 0, 7, 8}, true},   // its smoothing reads the last red texel
        {{0, 0, 8, 8}, false},  // and here the first green one
        {{4, 0, 4, 8}, false},  // ends where the green starts
        {{8, 0, 8, 8}, false},  // the green itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.region.x) + " " + std::to_string(c.region.width));
        EXPECT_EQ(make<Image>(Texture::fromTexture(whole, c.region))->drawsOpaque(), c.opaque);
    }
    auto opaquePicture = Texture::fromBitmapData(make<BitmapData>(4, 4, false, 0xFF102030), false);
    EXPECT_TRUE(make<Image>(opaquePicture)->drawsOpaque()) << "a picture without alpha";
}

// Opaque quads are drawn without blending and show exactly what blending showed; anything
// faded or transparent is still blended.
TEST_F(OpaqueDrawTest, OpaqueQuadsAreDrawnWithoutBlending) {
    auto whole = atlas();
    auto red = make<Image>(Texture::fromTexture(whole, Rectangle(0, 0, 4, 8)));
    auto green = make<Image>(Texture::fromTexture(whole, Rectangle(8, 0, 8, 8)));
    auto solid = make<Quad>(4, 8, 0x0000FF);
    const struct {
        const char* name;
        Image* image;
        Quad* quad;
        double alpha;
        bool blended;
    } cases[] = {
        {"opaque region", red.get(), nullptr, 1.0, false},
        {"faded opaque region", red.get(), nullptr, 0.5, true},
        {"transparent region", green.get(), nullptr, 1.0, true},
        {"opaque colour", nullptr, solid.get(), 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::display::DisplayObject& object =
            c.image ? static_cast<engine::display::DisplayObject&>(*c.image) : *c.quad;
        object.setAlpha(c.alpha);
        OpaqueDrawCounting counting;
        renderFrame(object, 0xFFFFFF);
        const FrameStats& stats = FrameStats::current();
        EXPECT_EQ(stats.drawCalls, 1);
        EXPECT_DOUBLE_EQ(stats.filledPixels, object.width() * object.height());
        EXPECT_DOUBLE_EQ(stats.blendedPixels, c.blended ? stats.filledPixels : 0.0);
        object.setAlpha(1.0);
    }
    renderFrame(*red, 0xFFFFFF);
    EXPECT_EQ(pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(pixel(3, 7), 0xFFFF0000u);
    EXPECT_EQ(pixel(4, 1), 0xFFFFFFFFu);
}

// What a full-target opaque child covers is not drawn; anything that lets the target show
// through keeps the children below it.
TEST_F(OpaqueDrawTest, WhatAFullTargetOpaqueChildCoversIsNotDrawn) {
    auto cover = Texture::fromBitmapData(make<BitmapData>(W, H, false, 0xFF204080), false);
    const struct {
        const char* name;
        std::function<void(Image&, Sprite&)> change;
        int64_t draws;
    } cases[] = {
        {"opaque cover", [](Image&, Sprite&) {}, 1},
        {"faded", [](Image& image, Sprite&) { image.setAlpha(0.99); }, 2},
        {"short by a pixel", [](Image& image, Sprite&) { image.setX(1); }, 2},
        {"rotated", [](Image& image, Sprite&) { image.setRotation(0.01); }, 2},
        {"added", [](Image& image, Sprite&) { image.setBlendMode("add"); }, 2},
        {"under a clipped parent",
         [](Image&, Sprite& parent) {
             const Rectangle clip(0, 0, W, H);
             parent.setClipRect(&clip);
         },
         2},
        {"drawn in the mode none, faded",
         [](Image& image, Sprite&) {
             image.setBlendMode("none");
             image.setAlpha(0.5);
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = make<engine_test::Group>();
        auto below = make<Quad>(W, H, 0xFF0000);
        auto parent = make<Sprite>();
        auto image = make<Image>(cover);
        root->addChild(below);
        parent->addChild(image);
        root->addChild(parent);
        c.change(*image, *parent);
        OpaqueDrawCounting counting;
        renderFrame(*root);
        EXPECT_EQ(FrameStats::current().drawCalls, c.draws);
    }
    auto root = make<engine_test::Group>();
    root->addChild(make<Quad>(W, H, 0xFF0000));
    root->addChild(make<Image>(cover));
    renderFrame(*root);
    EXPECT_EQ(pixel(0, 0), 0xFF204080u);
    EXPECT_EQ(pixel(W - 1, H - 1), 0xFF204080u);
}

// The filled area of a quad is cut to the area a draw may fill.
TEST(FrameStatsTest, AQuadsAreaIsCutToTheDrawArea) {
    const Rectangle area(0, 0, 10, 10);
    const struct {
        const char* name;
        double x[4], y[4];
        double expected;
    } cases[] = {
        {"inside", {2, 6, 2, 6}, {2, 2, 5, 5}, 12},
        {"half outside", {-2, 2, -2, 2}, {0, 0, 4, 4}, 8},
        {"outside", {20, 30, 20, 30}, {0, 0, 5, 5}, 0},
        {"a diamond", {5, 8, 2, 5}, {2, 5, 5, 8}, 18},
        {"over everything", {-5, 15, -5, 15}, {-5, -5, 15, 15}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(FrameStats::clippedArea(c.x, c.y, area), c.expected, 1e-9);
    }
}
