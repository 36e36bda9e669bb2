#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/textures/Texture.h"

using engine::display::DisplayObject;
using engine::display::Image;
using engine::display::Quad;
using engine::textures::Texture;
using engine_test::EngineFixture;
using platform::make;
using platform::Ref;
using platform::display::BitmapData;

namespace {

// Pictures and the back buffer stored blue, green, red, alpha (which the software rasteriser
// fills by its fast paths) against the driver's own order (its general path): every case is
// drawn both ways and every pixel compared. An untinted picture copied or laid over the target
// comes out the same to the bit; where the rasteriser mixes colours (a tint, a vertex colour,
// smoothing) its fast path computes in eight bits where the general one computes in floating
// point, a step or two apart.
class StorageOrderTest : public EngineFixture {
protected:
    void TearDown() override {
        context->setBgraStorageForTesting(true);
        EngineFixture::TearDown();
    }

    // Straight ARGB: colour ramps across and down, alpha falling along the rows when
    // `transparent`, so that neighbouring texels differ in every channel.
    static Ref<Texture> ramps(bool transparent) {
        auto bmp = make<BitmapData>(W, H, true, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t a = transparent ? uint32_t(255 - x * 7) : 255u;
                bmp->setPixel32(x, y,
                                a << 24 | uint32_t(x * 8) << 16 | uint32_t(y * 16) << 8 |
                                    uint32_t(255 - x * 3 - y * 5));
            }
        return Texture::fromBitmapData(bmp, false);
    }

    // The largest difference of a channel between the scene drawn in the one order and in the
    // other (the pictures made anew in each).
    int largestDifference(const std::function<Ref<DisplayObject>()>& scene) {
        std::vector<uint32_t> drawn[2];
        for (int bgra = 0; bgra < 2; ++bgra) {
            context->setBgraStorageForTesting(bgra == 1);
            context->configureBackBuffer(W, H, 0, false);
            Ref<DisplayObject> object = scene();
            renderFrame(*object, 0x336699);
            drawn[bgra] = colours();
        }
        int largest = 0;
        for (size_t i = 0; i < drawn[0].size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                largest = std::max(largest, std::abs(int(drawn[0][i] >> shift & 0xFF) -
                                                     int(drawn[1][i] >> shift & 0xFF)));
        return largest;
    }
};

}  // namespace

TEST_F(StorageOrderTest, PicturesComeOutTheSameInEitherOrder) {
    struct Case {
        const char* name;
        std::function<Ref<DisplayObject>()> scene;
        int tolerance;
    };
    const Case cases[] = {
        {"an opaque picture over the target", [] { return make<Image>(ramps(false)); }, 0},
        {"a transparent picture laid over",
         [] {
             auto root = make<engine_test::Group>();
             root->addChild(make<Image>(ramps(false)));
             auto over = make<Image>(ramps(true));
             over->setScaleX(-1);
             over->setX(W);
             root->addChild(over);
             return Ref<DisplayObject>(root);
         },
         0},
        {"a tinted, faded picture",
         [] {
             auto image = make<Image>(ramps(true));
             image->setColor(0x80C0FF);
             image->setAlpha(0.7);
             return Ref<DisplayObject>(image);
         },
         2},
        {"quads of vertex colours, faded",
         [] {
             auto root = make<engine_test::Group>();
             auto quad = make<Quad>(W, H, 0xFF8000);
             quad->setVertexColor(1, 0x00FF80);
             quad->setVertexColor(2, 0x8000FF);
             quad->setAlpha(0.6);
             root->addChild(quad);
             return Ref<DisplayObject>(root);
         },
         2},
        {"a picture enlarged, smoothed",
         [] {
             auto image = make<Image>(ramps(true));
             image->setScaleX(1.37);
             image->setScaleY(1.21);
             image->setX(-3.3);
             return Ref<DisplayObject>(image);
         },
         2},
    };
    for (const Case& c : cases) {
        EXPECT_LE(largestDifference(c.scene), c.tolerance) << c.name;
    }
}
