#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/core/FrameStats.h"
#include "engine/core/RenderSupport.h"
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

// Every image drawn while it lives, so that the draws count the batches: the cover search
// leaves out images that opaque ones above them hide.
struct EveryImageDrawn {
    EveryImageDrawn() { engine::core::RenderSupport::setOpaqueShortcuts(false); }
    ~EveryImageDrawn() { engine::core::RenderSupport::setOpaqueShortcuts(true); }
};

// The draws of one run of n quads of equal state: its batch is drawn at each hand-over.
int drawsOfOneRun(int n) {
    int draws = 0;
    for (int handOver = 0; n > 0; ++handOver, ++draws)
        n -= engine::core::RenderSupport::handOverQuads(handOver);
    return draws;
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
    const EveryImageDrawn everyImage;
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

    // The same images from one texture: one batch, drawn in parts at the frame's hand-overs
    // (256 quads, then 512, then the rest).
    for (int i = 0; i < tree->numChildren(); ++i) {
        static_cast<Image*>(tree->getChildAt(i))->setTexture(regions[i % 2]);
    }
    renderFrame(*tree);
    EXPECT_EQ(support->drawCount(), drawsOfOneRun(1000));
    EXPECT_EQ(drawsOfOneRun(1000), 3);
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

// A long frame is drawn in batches handed to the driver as they fill (the first of
// FIRST_FLUSH_QUADS quads, each next twice as long up to FLUSH_QUADS): no quad is lost or
// reordered at the seams, on the short path for images or the general one.
TEST_F(DrawTest, AFrameOfThousandsOfQuadsIsDrawnInOrderAcrossTheHandOvers) {
    using engine::core::RenderSupport;
    constexpr int kCount = RenderSupport::FIRST_FLUSH_QUADS + 2 * RenderSupport::FLUSH_QUADS + 500;
    const uint32_t palette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    auto stripe = Texture::fromBitmapData(stripes(), false);
    Ref<Texture> regions[4];
    for (int c = 0; c < 4; ++c) regions[c] = Texture::fromTexture(stripe, Rectangle(c, 0, 1, 1));
    for (const bool images : {true, false}) {
        SCOPED_TRACE(images ? "images" : "tinted quads");
        auto tree = make<engine_test::Group>();
        // Each pixel is drawn ten times over: the last quad on it shows.
        std::vector<uint32_t> expected(W * H);
        for (int i = 0; i < kCount; ++i) {
            const int colour = (i * 7 + i / (W * H)) % 4;
            Ref<engine::display::DisplayObject> quad;
            if (images)
                quad = make<Image>(regions[colour]);
            else
                quad = make<Quad>(1, 1, palette[colour]);
            quad->setX(i % W);
            quad->setY((i / W) % H);
            tree->addChild(quad);
            expected[size_t(i % (W * H))] = palette[colour];
        }
        {
            const EveryImageDrawn everyImage;
            renderFrame(*tree);
            EXPECT_EQ(support->drawCount(), drawsOfOneRun(kCount));
            EXPECT_EQ(colours(), expected);
        }
        // The images hidden under later ones left out.
        renderFrame(*tree);
        EXPECT_EQ(colours(), expected);
    }
}

namespace {

// A picture whose texels differ in colour and opacity, so that every layer of a pile of
// images shows in the blended result.
Ref<BitmapData> translucentNoise(int width, int height, uint32_t seed) {
    auto bmp = make<BitmapData>(width, height, true, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            bmp->setPixel32(x, y, 0x40000000u | ((seed >> 8) & 0x7FFFFFFFu));
        }
    }
    return bmp;
}

// Every quad of every case is drawn with the short path for untinted images and without it.
class ImageShortcutTest : public EngineFixture {
protected:
    void TearDown() override {
        engine::core::RenderSupport::setImageShortcut(true);
        EngineFixture::TearDown();
    }

    struct Drawn {
        std::vector<uint32_t> pixels;
        engine::core::FrameStats stats;
    };
    Drawn draw(engine::display::DisplayObject& scene, bool shortcut) {
        engine::core::RenderSupport::setImageShortcut(shortcut);
        engine::core::FrameStats::reset();
        engine::core::FrameStats::setEnabled(true);
        renderFrame(scene);
        engine::core::FrameStats::setEnabled(false);
        Drawn drawn{colours(), engine::core::FrameStats::current()};
        engine::core::RenderSupport::setImageShortcut(true);
        return drawn;
    }
    void expectSameDrawing(engine::display::DisplayObject& scene) {
        // The rasteriser's first draws of a program take its general path: compared once settled.
        draw(scene, false);
        const Drawn reference = draw(scene, false);
        const Drawn fast = draw(scene, true);
        int wrong = 0;
        for (size_t i = 0; i < reference.pixels.size(); ++i)
            if (reference.pixels[i] != fast.pixels[i]) ++wrong;
        EXPECT_EQ(wrong, 0) << "pixels differ with the image shortcut on";
        EXPECT_EQ(fast.stats.drawCalls, reference.stats.drawCalls);
        EXPECT_EQ(fast.stats.quads, reference.stats.quads);
        EXPECT_EQ(fast.stats.filledPixels, reference.stats.filledPixels);
        EXPECT_EQ(fast.stats.blendedPixels, reference.stats.blendedPixels);
        EXPECT_EQ(fast.stats.smoothedPixels, reference.stats.smoothedPixels);
    }
};

}  // namespace

TEST_F(ImageShortcutTest, DrawsEveryKindOfImageAsTheGeneralPathDoes) {
    auto texture = Texture::fromBitmapData(translucentNoise(16, 16, 7), false);
    auto other = Texture::fromBitmapData(translucentNoise(8, 8, 9), false);
    // Tiling and mipmaps keep a texture's images smoothed.
    auto tiled = Texture::fromBitmapData(translucentNoise(8, 8, 11), false, false, 1, "bgra", true);
    auto mipMapped = Texture::fromBitmapData(translucentNoise(8, 8, 13), true);
    Ref<Texture> textures[] = {
        texture,
        Texture::fromTexture(texture, Rectangle(2, 3, 7, 5)),
        // Trimmed and rotated regions move and turn the drawn vertices.
        Texture::fromTexture(texture, Rectangle(4, 4, 6, 6), Rectangle(-1, -2, 9, 9)),
        Texture::fromTexture(texture, Rectangle(1, 1, 5, 8), std::nullopt, true),
        other,
        tiled,
        mipMapped,
    };
    struct Case {
        const char* name;
        // Out of 16: how often an image is of another texture, tinted, faded, turned or
        // scaled, set off whole pixels, of another blend mode or smoothing.
        int otherTexture, tinted, faded, turned, offPixels, blendMode, smoothing;
    };
    const Case cases[] = {
        {"one texture on whole pixels", 0, 0, 0, 0, 0, 0, 0},
        {"regions of one texture", 0, 0, 0, 0, 0, 0, 0},
        {"off whole pixels, turned and scaled", 0, 0, 0, 6, 6, 0, 2},
        {"tints, fades, blend modes and textures mixed in", 3, 3, 3, 2, 2, 2, 2},
    };
    int caseIndex = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t seed = 99 + uint32_t(caseIndex);
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % uint32_t(range));
        };
        auto tree = make<engine_test::Group>();
        auto faded = make<engine_test::Group>();
        faded->setAlpha(0.5);
        // Past a few hundred images in one batch the upload is prepared as the batch fills.
        for (int i = 0; i < 700; ++i) {
            Ref<Texture> used = caseIndex == 1 ? textures[next(3)] : textures[0];
            if (next(16) < c.otherTexture) used = textures[next(7)];
            auto image = make<Image>(used);
            image->setX(next(W + 8) - 8);
            image->setY(next(H + 8) - 8);
            if (next(16) < c.offPixels) {
                image->setX(image->x() + 0.25 * next(4));
                image->setY(image->y() + 0.5);
            }
            if (next(16) < c.turned) {
                image->setRotation(0.3 * next(4));
                image->setScaleX(0.5 + 0.25 * next(4));
            }
            if (next(16) < c.tinted) image->setColor(0xFF8040);
            if (next(16) < c.tinted) {
                // Tinted and back to white: untinted again.
                image->setVertexColor(1, 0x00FF00);
                image->setColor(0xFFFFFF);
            }
            if (next(16) < c.faded) image->setAlpha(0.6);
            if (next(16) < c.blendMode) image->setBlendMode("add");
            if (next(16) < c.smoothing) image->setSmoothing("none");
            if (next(16) < c.faded)
                faded->addChild(image);
            else
                tree->addChild(image);
        }
        tree->addChild(faded);
        expectSameDrawing(*tree);
        ++caseIndex;
    }
}
