#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/FrameStats.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/QuadBatch.h"
#include "engine/errors/MissingContextError.h"
#include "engine/textures/Texture.h"

using namespace engine_test;
using engine::display::Image;
using engine::display::Quad;
using engine::display::QuadBatch;
using engine::textures::Texture;
using platform::geom::Matrix;
using platform::geom::Rectangle;

namespace {

using QuadBatchTest = EngineFixture;

// A 4 x 2 texture of two gradients, every texel of its own colour.
Ref<Texture> gradients() {
    auto bitmap = make<platform::display::BitmapData>(4, 2, false, 0xFF000000);
    for (int x = 0; x < 4; ++x) {
        bitmap->setPixel32(x, 0, 0xFF000000u | uint32_t(x * 80) << 16);
        bitmap->setPixel32(x, 1, 0xFF00FF00u | uint32_t(x * 60));
    }
    return Texture::fromBitmapData(bitmap, false);
}

}  // namespace

TEST_F(QuadBatchTest, CapacityDoublesUpToTheLimit) {
    auto batch = make<QuadBatch>();
    EXPECT_EQ(batch->capacity(), 0);
    Quad quad(1, 1);
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
        batch->addQuad(quad);
        if (seen.empty() || seen.back() != batch->capacity()) seen.push_back(batch->capacity());
    }
    EXPECT_EQ(seen, (std::vector<int>{16, 32, 64}));

    batch->setCapacity(8192);
    while (batch->numQuads() < 8193) batch->addQuad(quad);
    EXPECT_EQ(batch->capacity(), 16383);
    while (batch->numQuads() < 16383) batch->addQuad(quad);
    EXPECT_THROW(batch->addQuad(quad), platform::RangeError);
    EXPECT_EQ(batch->numQuads(), 16383);

    batch->setCapacity(10);
    EXPECT_EQ(batch->numQuads(), 10);
    batch->setCapacity(100000);
    EXPECT_EQ(batch->capacity(), 16383);
    try {
        batch->setCapacity(0);
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "Capacity must be > 0");
    }
}

TEST_F(QuadBatchTest, StateChangeRules) {
    auto atlas = Texture::fromColor(16, 16, 0xFFFFFFFF, false, 1);
    auto regionA = Texture::fromTexture(atlas, Rectangle(0, 0, 8, 8));
    auto regionB = Texture::fromTexture(atlas, Rectangle(8, 8, 8, 8));
    auto otherTexture = Texture::fromColor(16, 16, 0xFFFFFFFF, false, 1);

    QuadBatch empty;
    EXPECT_FALSE(empty.isStateChange(true, 0.5, otherTexture, "none", "add", 16383));

    Image image(regionA);
    QuadBatch textured;
    textured.addQuad(image, 1.0, regionA, "bilinear", nullptr, "normal");
    struct Case {
        const char* what;
        bool tinted;
        double alpha;
        Texture* texture;
        const char* smoothing;
        const char* blendMode;
        int numQuads;
        bool pma;
        bool change;
    };
    const Case cases[] = {
        {"same atlas", false, 1.0, regionB, "bilinear", "normal", 1, true, false},
        {"smoothing", false, 1.0, regionB, "none", "normal", 1, true, true},
        {"tint", true, 1.0, regionB, "bilinear", "normal", 1, true, true},
        {"alpha tints", false, 0.5, regionB, "bilinear", "normal", 1, true, true},
        {"blend mode", false, 1.0, regionB, "bilinear", "add", 1, true, true},
        {"other texture", false, 1.0, otherTexture, "bilinear", "normal", 1, true, true},
        {"untextured", false, 1.0, nullptr, "", "normal", 1, true, true},
        {"full", false, 1.0, regionB, "bilinear", "normal", 16383, true, true},
        {"just fits", false, 1.0, regionB, "bilinear", "normal", 16382, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textured.isStateChange(c.tinted, c.alpha, c.texture, c.smoothing, c.blendMode,
                                         c.numQuads, c.pma),
                  c.change)
            << c.what;
    }

    // A batch made tinted by a parent alpha refuses untinted quads at full alpha.
    QuadBatch halfAlpha;
    halfAlpha.addQuad(image, 0.5, regionA, "bilinear", nullptr, "normal");
    EXPECT_TRUE(halfAlpha.tinted());
    EXPECT_TRUE(halfAlpha.isStateChange(false, 1.0, regionB, "bilinear", "normal"));

    // Untextured quads of different colours share a batch; the alpha form must match.
    Quad red(1, 1, 0xFF0000);
    QuadBatch coloured;
    coloured.addQuad(red, 1.0, nullptr, "", nullptr, "normal");
    EXPECT_FALSE(coloured.isStateChange(true, 1.0, nullptr, "", "normal", 1, true));
    EXPECT_TRUE(coloured.isStateChange(true, 1.0, nullptr, "", "normal", 1, false));
    EXPECT_TRUE(coloured.isStateChange(true, 1.0, nullptr, "", "add", 1, true));
    EXPECT_TRUE(coloured.isStateChange(false, 1.0, regionA, "bilinear", "normal", 1, true));
}

TEST_F(QuadBatchTest, QuadsOfTheOtherAlphaFormAreDrawnInTheirOwnBatch) {
    // Premultiplied white, then straight red at half alpha: drawn apart, each with its own
    // blend factors, the red lands at half strength over black.
    auto white = make<Quad>(4, 4, 0xFFFFFF, true);
    auto red = make<Quad>(4, 4, 0xFF0000, false);
    red->setX(8);
    red->setAlpha(0.5);
    auto group = make<engine_test::Group>();
    group->addChild(white);
    group->addChild(red);
    renderFrame(*group);
    EXPECT_EQ(support->drawCount(), 2);
    EXPECT_EQ(rawPixel(1, 1), 0xFFFFFFFFu);
    EXPECT_TRUE(colourNear(rawPixel(9, 1), 0xBF800000, 1));

    // Added by hand, a quad of the other form is converted (unconverted, its red would be full).
    QuadBatch batch;
    batch.addQuad(*white);
    batch.addQuad(*red);
    batch.setBlendMode("normal");
    support->nextFrame();
    engine::core::RenderSupport::clear(0, 1);
    batch.renderCustom(support->mvpMatrix());
    EXPECT_TRUE(colourNear(rawPixel(9, 1), 0xFF800000, 1));
}

TEST_F(QuadBatchTest, ProgramsAreNamedAfterTheirState) {
    auto mipped = Texture::fromBitmapData(make<platform::display::BitmapData>(4, 4, true, ~0u));
    auto plain =
        Texture::fromBitmapData(make<platform::display::BitmapData>(4, 4, true, ~0u), false);
    auto tintedTrilinear = make<Image>(mipped);
    tintedTrilinear->setSmoothing("trilinear");
    tintedTrilinear->setColor(0x808080);
    auto untinted = make<Image>(plain);
    untinted->setX(0.5);  // off whole pixels: smoothed
    auto quad = make<Quad>(2, 2, 0x00FF00);
    renderFrame(*tintedTrilinear);
    renderFrame(*untinted);
    renderFrame(*quad);
    EXPECT_TRUE(engineObject->hasProgram("QB_i.13"));
    EXPECT_TRUE(engineObject->hasProgram("QB_i.0"));
    EXPECT_FALSE(engineObject->hasProgram("QB_i.8"));
    untinted->setX(1);  // texels on pixels: sampled without smoothing
    renderFrame(*untinted);
    EXPECT_TRUE(engineObject->hasProgram("QB_i.8"));
    EXPECT_TRUE(engineObject->hasProgram("QB_q"));
    EXPECT_FALSE(engineObject->hasProgram("QB_i.1"));
}

TEST_F(QuadBatchTest, RenderCustomUsesItsOwnBlendModeUnlessGivenOne) {
    QuadBatch batch;
    Quad grey(W, H, 0x404040);
    batch.addQuad(grey, 1.0, nullptr, "", nullptr, "add");
    for (auto [given, want] : {std::pair{"", 0xFF808080u}, {"normal", 0xFF404040u}}) {
        support->nextFrame();
        engine::core::RenderSupport::clear(0x404040, 1);
        batch.renderCustom(support->mvpMatrix(), 1.0, given);
        EXPECT_TRUE(colourNear(rawPixel(3, 3), want, 1)) << given;
    }
    // An empty batch draws nothing and touches no GPU state: it does not even need a context.
    QuadBatch empty;
    const Matrix mvp = support->mvpMatrix();
    stopEngine();
    EXPECT_NO_THROW(empty.renderCustom(mvp));
    EXPECT_THROW(batch.renderCustom(mvp), engine::errors::MissingContextError);
}

TEST_F(QuadBatchTest, ABatchsOwnAlphaFadesItsUntintedImages) {
    auto texture = Texture::fromColor(4, 4, 0xFFFFFFFF, false, 1);
    auto image = make<Image>(texture);
    auto batch = make<QuadBatch>();
    batch->addImage(*image);
    ASSERT_FALSE(batch->tinted());
    batch->setAlpha(0.5);
    batch->setBatchable(true);
    // Joined into the support's batching, and compiled into the batches of a flattened group.
    renderFrame(*batch);
    EXPECT_TRUE(colourNear(pixel(1, 1), 0xFF808080u, 2)) << std::hex << pixel(1, 1);

    auto group = make<engine_test::Group>();
    group->addChild(batch);
    std::vector<Ref<QuadBatch>> batches;
    QuadBatch::compile(*group, batches);
    ASSERT_EQ(batches.size(), 1u);
    support->nextFrame();
    engine::core::RenderSupport::clear(0, 1.0);
    batches[0]->renderCustom(support->mvpMatrix(), 1.0, support->blendMode());
    EXPECT_TRUE(colourNear(pixel(1, 1), 0xFF808080u, 2)) << std::hex << pixel(1, 1);
}

TEST_F(QuadBatchTest, BatchesDrawThemselvesOrJoinTheSupportsBatch) {
    auto batch = make<QuadBatch>();
    Quad a(4, 4, 0xFF0000), b(4, 4, 0xFF0000);
    b.setX(4);
    batch->addQuad(a);
    batch->addQuad(b);
    batch->setX(2);
    renderFrame(*batch);
    EXPECT_EQ(support->drawCount(), 1);
    EXPECT_EQ(pixel(2, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(9, 3), 0xFFFF0000u);
    EXPECT_EQ(pixel(10, 0), 0xFF000000u);

    batch->setBatchable(true);
    auto group = make<engine_test::Group>();
    auto quad = make<Quad>(2, 2, 0x00FF00);
    quad->setY(8);
    group->addChild(quad);
    group->addChild(batch);
    renderFrame(*group);
    EXPECT_EQ(support->drawCount(), 1);
    EXPECT_EQ(pixel(2, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(1, 9), 0xFF00FF00u);

    auto copy = batch->clone();
    EXPECT_EQ(copy->capacity(), 2);
    EXPECT_EQ(copy->numQuads(), 2);
    EXPECT_FALSE(copy->batchable());
    EXPECT_EQ(copy->x(), 0);
    EXPECT_EQ(copy->getBounds(copy), Rectangle(0, 0, 8, 4));
}

TEST_F(QuadBatchTest, CompilesASubtreeReusingItsBatches) {
    auto texture = Texture::fromColor(4, 4, 0xFFFFFFFF, false, 1);
    auto other = Texture::fromColor(4, 4, 0xFFFFFFFF, false, 1);
    auto sprite = make<engine_test::Group>();
    sprite->setAlpha(0.5);
    sprite->setX(100);  // the root's own placement stays out of the batches
    auto image = make<Image>(texture);
    image->setAlpha(0.5);
    image->setX(3);
    sprite->addChild(image);
    auto inner = make<engine_test::Group>();
    inner->setY(5);
    inner->setBlendMode("add");
    inner->addChild(make<Image>(texture));
    sprite->addChild(inner);
    auto hidden = make<Quad>(1, 1);
    hidden->setVisible(false);
    sprite->addChild(hidden);
    sprite->addChild(make<Image>(other));

    std::vector<Ref<QuadBatch>> batches;
    for (int i = 0; i < 5; ++i) batches.push_back(make<QuadBatch>());
    Ref<QuadBatch> surplus = batches[4];
    QuadBatch::compile(*sprite, batches);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0]->numQuads(), 1);
    EXPECT_EQ(batches[0]->getVertexAlpha(0, 0), 0.5);
    EXPECT_EQ(batches[0]->getQuadBounds(0), Rectangle(3, 0, 4, 4));
    EXPECT_EQ(batches[1]->blendMode(), "add");
    EXPECT_EQ(batches[1]->getQuadBounds(0), Rectangle(0, 5, 4, 4));
    EXPECT_EQ(batches[2]->texture(), other.get());
    EXPECT_EQ(surplus->capacity(), 0);  // disposed

    struct Stranger : engine::display::DisplayObject {
        PLATFORM_CLASS_NAME("game::Stranger")
    };
    sprite->addChild(make<Stranger>());
    try {
        QuadBatch::compile(*sprite, batches);
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "Unsupported display object: game::Stranger");
    }
}

TEST_F(QuadBatchTest, DrawsAgainAfterALostContextWithoutBeingRefilled) {
    stopEngine();
    engine::core::Engine::setHandleLostContext(true);
    startEngine("baseline");
    auto batch = make<QuadBatch>();
    Quad quad(4, 4, 0x00FF00);
    batch->addQuad(quad);
    renderFrame(*batch);
    EXPECT_EQ(pixel(1, 1), 0xFF00FF00u);

    gpuStage->simulateContextLoss();
    loop().runPosted();
    context = gpuStage->gpuContext();
    context->configureBackBuffer(W, H, 0, false);
    renderFrame(*batch);
    EXPECT_EQ(pixel(1, 1), 0xFF00FF00u);
}

// A batch draws as one strip of quads joined by empty triangles: every quad shows, also the
// ones at the edges of the capacities it grew through, shrank to and was cloned with, and no
// joining triangle fills anything between them.
TEST_F(QuadBatchTest, EveryQuadIsDrawnAcrossCapacityChanges) {
    // 2 x 2 quads on every other pixel pair: 8 columns by 4 rows of the 32 x 16 target.
    Quad quad(2, 2, 0x00FF00);
    auto quadAt = [&quad](int i) -> Quad& {
        quad.setX((i % 8) * 4);
        quad.setY((i / 8) * 4);
        return quad;
    };
    // Every pixel: the quads' and nothing else (a joining triangle of any area fills some
    // pixel between them).
    auto expectDrawn = [&](QuadBatch& batch, int drawn, const char* what) {
        renderFrame(batch);
        std::string expected;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const bool inQuad = x % 4 < 2 && y % 4 < 2 && (y / 4) * 8 + x / 4 < drawn;
                expected += inQuad ? '#' : '.';
            }
            expected += '\n';
        }
        EXPECT_EQ(picture(0x00FF00), expected) << what;
    };
    auto batch = make<QuadBatch>();
    for (int i = 0; i < 17; ++i) batch->addQuad(quadAt(i));  // through the first doubling
    expectDrawn(*batch, 17, "grown");
    batch->setCapacity(16);
    expectDrawn(*batch, 16, "shrunk");
    auto copy = batch->clone();
    expectDrawn(*copy, 16, "cloned");
    for (int i = 16; i < 32; ++i) copy->addQuad(quadAt(i));
    expectDrawn(*copy, 32, "clone grown");
    auto one = make<QuadBatch>();
    one->addQuad(quadAt(0));
    expectDrawn(*one, 1, "one quad");
}

// A batch is drawn in parts of QUADS_PER_DRAW quads: a quad on every pixel of the target,
// each pixel filled once and none left out at the parts' seams.
TEST_F(QuadBatchTest, EveryQuadOfALongBatchIsDrawn) {
    static_assert(W * H > 3 * QuadBatch::QUADS_PER_DRAW);
    auto batch = make<QuadBatch>();
    Quad quad(1, 1, 0x00FF00);
    for (int i = 0; i < W * H; ++i) {
        quad.setX(i % W);
        quad.setY(i / W);
        quad.setColor(i % 2 ? 0x00FF00 : 0x0000FF);
        batch->addQuad(quad);
    }
    renderFrame(*batch);
    const std::vector<uint32_t> drawn = colours();
    int wrong = 0;
    for (int i = 0; i < W * H; ++i)
        if (drawn[size_t(i)] != (i % 2 ? 0x00FF00u : 0x0000FFu)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

// Texels shown one to a pixel on whole pixels are sampled without smoothing, with the pixels
// smoothing gives them; anywhere else (between pixels, scaled) smoothing stays.
TEST_F(QuadBatchTest, TexelsOnPixelsComeOutAsSmoothingDrawsThem) {
    auto bitmap = make<platform::display::BitmapData>(4, 2, false, 0xFF000000);
    const uint32_t colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int x = 0; x < 4; ++x) {
        bitmap->setPixel32(x, 0, colors[x]);
        bitmap->setPixel32(x, 1, colors[3 - x]);
    }
    auto atlas = Texture::fromBitmapData(bitmap, false);
    auto image = make<Image>(atlas);
    struct Case {
        double x, y, scale;
        bool smoothed;
    };
    const Case cases[] = {
        {3, 5, 1, false}, {0, 0, 1, false}, {3.5, 5, 1, true}, {3, 5.25, 1, true}, {3, 5, 2, true},
    };
    for (const Case& c : cases) {
        image->setX(c.x);
        image->setY(c.y);
        image->setScaleX(c.scale);
        image->setScaleY(c.scale);
        renderFrame(*image);
        bool exact = true;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                const uint32_t drawn = pixel(int(c.x) + x, int(c.y) + y);
                exact = exact && drawn == (y == 0 ? colors[x] : colors[3 - x]);
            }
        }
        EXPECT_EQ(exact, !c.smoothed) << "at " << c.x << ", " << c.y;
    }
    // A sub-texture of the atlas at its own size on whole pixels reads its own texels only.
    auto region = Texture::fromTexture(atlas, Rectangle(1, 0, 2, 1));
    auto part = make<Image>(region);
    part->setX(2);
    part->setY(2);
    renderFrame(*part);
    EXPECT_EQ(pixel(2, 2), colors[1]);
    EXPECT_EQ(pixel(3, 2), colors[2]);
    EXPECT_EQ(pixel(4, 2), 0xFF000000u);
}

// A batch that mixes quads on whole pixels with others draws each run with its own sampling:
// every quad comes out as it does drawn alone.
TEST_F(QuadBatchTest, ABatchOfMixedQuadsSamplesEachRunAsItsQuadsNeed) {
    auto atlas = gradients();
    const double places[][2] = {{1, 1}, {8.5, 1}, {15, 9}, {22.25, 9.5}};
    std::vector<std::vector<uint32_t>> alone;
    for (const auto& place : places) {
        auto image = make<Image>(atlas);
        image->setX(place[0]);
        image->setY(place[1]);
        renderFrame(*image);
        alone.push_back(colours());
    }
    auto group = make<engine_test::Group>();
    for (const auto& place : places) {
        auto image = make<Image>(atlas);
        image->setX(place[0]);
        image->setY(place[1]);
        group->addChild(image);
    }
    engine::core::FrameStats::reset();
    engine::core::FrameStats::setEnabled(true);
    renderFrame(*group);
    engine::core::FrameStats::setEnabled(false);
    EXPECT_EQ(engine::core::FrameStats::current().drawCalls, 4) << "four runs";
    const std::vector<uint32_t> together = colours();
    for (size_t i = 0; i < std::size(places); ++i) {
        const int x0 = int(places[i][0]), y0 = int(places[i][1]);
        for (int y = y0; y < y0 + 4 && y < H; ++y)
            for (int x = x0; x < x0 + 6 && x < W; ++x)
                EXPECT_EQ(together[size_t(y * W + x)], alone[i][size_t(y * W + x)])
                    << "image " << i << " at " << x << ", " << y;
    }
}

// An untinted textured batch uploads positions and texture coordinates alone, a tinted one
// every value: a batch drawn one way, then the other, then the first again (its quads moved
// and added between the draws) shows every time what a batch just filled with its quads shows.
TEST_F(QuadBatchTest, ABatchDrawnUntintedAndTintedInTurnShowsItsCurrentQuads) {
    auto texture = gradients();
    Image image(texture);
    auto quadAt = [&image](int i) -> Image& {
        image.setX(1 + (i % 5) * 6);
        image.setY(1 + (i / 5) * 4);
        return image;
    };
    // Quad 0 moved right by two pixels each time.
    const Matrix move(1, 0, 0, 1, 2, 0);
    // A fresh batch of the same quads, drawn at the same alpha.
    auto reference = [&](int numQuads, double alpha, int moves) {
        auto fresh = make<QuadBatch>();
        for (int i = 0; i < numQuads; ++i) fresh->addImage(quadAt(i));
        for (int i = 0; i < moves; ++i) fresh->transformQuad(0, move);
        fresh->setAlpha(alpha);
        renderFrame(*fresh);
        return colours();
    };
    struct Step {
        int numQuads;
        double alpha;
        bool moved;
    };
    const Step steps[] = {{3, 1.0, false}, {3, 0.5, false}, {3, 1.0, false}, {3, 1.0, true},
                          {5, 0.5, true},  {6, 1.0, false}, {6, 0.5, false}};
    auto batch = make<QuadBatch>();
    int added = 0, moves = 0;
    for (const Step& step : steps) {
        for (; added < step.numQuads; ++added) batch->addImage(quadAt(added));
        if (step.moved) {
            batch->transformQuad(0, move);
            ++moves;
        }
        batch->setAlpha(step.alpha);
        renderFrame(*batch);
        const std::vector<uint32_t> drawn = colours();
        EXPECT_EQ(drawn, reference(step.numQuads, step.alpha, moves))
            << step.numQuads << " quads at alpha " << step.alpha << ", moved " << moves;
    }
}
