#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/textures/Texture.h"

using namespace engine_test;
using engine::display::Image;
using engine::display::Quad;
using engine::textures::Texture;
using platform::display::BitmapData;
using platform::geom::Rectangle;

namespace {

using DrawTest = EngineFixture;

// A 4 x 2 picture: red, green, blue, white on the top row, black-ish greys below.
Ref<BitmapData> stripes() {
    auto bmp = make<BitmapData>(4, 2, true, 0);
    const uint32_t top[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int x = 0; x < 4; ++x) {
        bmp->setPixel32(x, 0, top[x]);
        bmp->setPixel32(x, 1, 0xFF404040);
    }
    return bmp;
}

}  // namespace

TEST_F(DrawTest, AQuadFillsItsRectangleWithItsColour) {
    auto quad = make<Quad>(4, 3, 0xFF8000);
    quad->setX(2);
    quad->setY(1);
    renderFrame(*quad);
    EXPECT_EQ(picture(0xFF8000, 8, 5),
              "........\n"
              "..####..\n"
              "..####..\n"
              "..####..\n"
              "........\n");
    EXPECT_EQ(support->drawCount(), 1);
}

TEST_F(DrawTest, AnImageShowsItsTextureTopRowUp) {
    auto texture = Texture::fromBitmapData(stripes(), false);
    auto image = make<Image>(texture);
    image->setSmoothing("none");
    image->setX(1);
    image->setY(1);
    renderFrame(*image);
    EXPECT_EQ(pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(pixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(pixel(3, 1), 0xFF0000FFu);
    EXPECT_EQ(pixel(4, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(1, 2), 0xFF404040u);
    EXPECT_EQ(pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(pixel(5, 1), 0xFF000000u);
    EXPECT_EQ(pixel(1, 3), 0xFF000000u);
}

namespace {

// An 8 x 8 picture of four 4 x 4 squares: red, green (top); blue, white (bottom).
Ref<BitmapData> quarters() {
    auto bmp = make<BitmapData>(8, 8, true, 0);
    bmp->fillRect(Rectangle(0, 0, 4, 4), 0xFFFF0000);
    bmp->fillRect(Rectangle(4, 0, 4, 4), 0xFF00FF00);
    bmp->fillRect(Rectangle(0, 4, 4, 4), 0xFF0000FF);
    bmp->fillRect(Rectangle(4, 4, 4, 4), 0xFFFFFFFF);
    return bmp;
}

}  // namespace

TEST_F(DrawTest, SubTexturesShowTheirRegion) {
    auto atlas = Texture::fromBitmapData(quarters(), false);
    // The right half (green over white), stored rotated: shown 8 wide and 4 high. Texture
    // coordinate (0, 0) is the region's top right corner and (0, 1) its top left, so the
    // region's green top lands on the left and its white bottom on the right.
    auto rotated = Texture::fromTexture(atlas, Rectangle(4, 0, 4, 8), std::nullopt, true);
    auto image = make<Image>(rotated);
    image->setSmoothing("none");
    renderFrame(*image);
    EXPECT_EQ(image->width(), 8);
    EXPECT_EQ(image->height(), 4);
    EXPECT_EQ(picture(0x00FF00, 9, 5),
              "####????.\n"
              "####????.\n"
              "####????.\n"
              "####????.\n"
              ".........\n");
    EXPECT_EQ(pixel(7, 3), 0xFFFFFFFFu);

    // The bottom half, then its right half: the white square.
    auto bottom = Texture::fromTexture(atlas, Rectangle(0, 4, 8, 4));
    auto white = Texture::fromTexture(bottom, Rectangle(4, 0, 4, 4));
    auto nested = make<Image>(white);
    nested->setSmoothing("none");
    renderFrame(*nested, 0x808080);
    EXPECT_EQ(picture(0xFFFFFF, 5, 5),
              "####?\n"
              "####?\n"
              "####?\n"
              "####?\n"
              "?????\n");
}

TEST_F(DrawTest, AFrameMovesTheQuad) {
    auto atlas = Texture::fromBitmapData(quarters(), false);
    // The red square, trimmed out of a 10 x 8 picture in which it sits 3 in and 2 down.
    auto framed = Texture::fromTexture(atlas, Rectangle(0, 0, 4, 4), Rectangle(-3, -2, 10, 8));
    auto image = make<Image>(framed);
    image->setSmoothing("none");
    EXPECT_EQ(image->width(), 10);
    EXPECT_EQ(image->height(), 8);
    renderFrame(*image);
    EXPECT_EQ(picture(0xFF0000, 10, 8),
              "..........\n"
              "..........\n"
              "...####...\n"
              "...####...\n"
              "...####...\n"
              "...####...\n"
              "..........\n"
              "..........\n");
}

TEST_F(DrawTest, ATreeOfImagesTakesOneDrawCallPerRunOfEqualState) {
    // Two textures, each cut into two regions: regions of one texture share a batch.
    auto first = Texture::fromBitmapData(quarters(), false);
    auto second = Texture::fromBitmapData(quarters(), false);
    Ref<Texture> regions[] = {
        Texture::fromTexture(first, Rectangle(0, 0, 4, 4)),
        Texture::fromTexture(first, Rectangle(4, 4, 4, 4)),
        Texture::fromTexture(second, Rectangle(0, 0, 4, 4)),
        Texture::fromTexture(second, Rectangle(4, 0, 4, 4)),
    };
    auto tree = make<engine_test::Group>();
    uint32_t seed = 12345;
    int expected = 0;
    int previousTexture = -1;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int region = (seed >> 16) % 4;
        auto image = make<Image>(regions[region]);
        image->setX(i % W);
        image->setY((i / W) % H);
        tree->addChild(image);
        if (region / 2 != previousTexture) ++expected;
        previousTexture = region / 2;
    }
    renderFrame(*tree);
    EXPECT_GT(expected, 100);
    EXPECT_EQ(support->drawCount(), expected);

    // The same images from one texture: one draw call.
    for (int i = 0; i < tree->numChildren(); ++i) {
        static_cast<Image*>(tree->getChildAt(i))->setTexture(regions[i % 2]);
    }
    renderFrame(*tree);
    EXPECT_EQ(support->drawCount(), 1);
}

TEST_F(DrawTest, ContainersPassAlphaAndBlendModeToTheirChildren) {
    // Grey quads over a grey background: "add" brightens, "normal" covers, alpha halves.
    auto outer = make<engine_test::Group>();
    outer->setBlendMode("add");
    auto inner = make<engine_test::Group>();
    inner->setX(4);
    outer->addChild(inner);
    auto inherits = make<Quad>(2, 2, 0x404040);  // "auto": the nearest mode set above, "add"
    inner->addChild(inherits);
    auto covers = make<Quad>(2, 2, 0x404040);
    covers->setBlendMode("normal");
    covers->setX(2);
    inner->addChild(covers);
    auto hidden = make<Quad>(2, 2, 0xFFFFFF);
    hidden->setVisible(false);
    inner->addChild(hidden);
    auto faded = make<Quad>(2, 2, 0xFFFFFF);
    faded->setX(8);
    outer->addChild(faded);
    outer->setAlpha(0.5);

    auto stage = make<engine_test::Group>();
    stage->addChild(outer);
    renderFrame(*stage, 0x404040);
    // Half of 0x40 added, half of 0x40 over half of the background, half of white added.
    EXPECT_TRUE(colourNear(rawPixel(4, 0), 0xFF606060, 2));
    EXPECT_TRUE(colourNear(rawPixel(6, 0), 0xFF404040, 2));
    EXPECT_TRUE(colourNear(rawPixel(8, 0), 0xFFBFBFBF, 2));
    EXPECT_EQ(support->blendMode(), "normal");
    EXPECT_EQ(support->drawCount(), 3);
}
