/*
 * Checks the machinery that filters share: passes, modes, caching, compiling into batches, and
 * cleanup. Small filters with known output stand in for real effects, one copying its input and
 * one turning red into blue, so that pixels tell which drawing came from the object and which from
 * the filter. Rendering draws the object into a pass texture, runs the passes and puts the result
 * on the stage; a cached filter bakes its output once and then just draws it. Resource counts
 * taken before and after show who owns the textures and buffers and when they are released.
 */
#include "engine/filters/FragmentFilter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/errors/MissingContextError.h"
#include "engine/filters/BlurFilter.h"
#include "engine/filters/ColorMatrixFilter.h"
#include "engine/filters/FilterFixture.h"
#include "engine/filters/FragmentFilterMode.h"
#include "platform/Error.h"
#include "platform/gpu/GpuProgram.h"

using engine::filters::ColorMatrixFilter;
using engine::filters::FragmentFilter;
using filter_test::FilterFixture;
using filter_test::rgb;
using platform::make;
using platform::Ref;

namespace {

// Copies its input unchanged in every pass, with the standard programs.
class CopyFilter : public FragmentFilter {
public:
    // The derived constructor has to call createPrograms itself, because a virtual call made while
    // the base is being constructed would not reach this override.
    explicit CopyFilter(int32_t passes = 1, double resolution = 1.0)
        : FragmentFilter(passes, resolution) {
        createPrograms();
    }
    using FragmentFilter::numPasses;
    // Goes up by one per pass that runs, so it tells a real run from a cached draw.
    int activations = 0;

protected:
    void createPrograms() override { mProgram = assembleShader(); }
    void activate(int32_t, platform::gpu::GpuContext& context,
                  engine::textures::Texture&) override {
        ++activations;
        context.setProgram(mProgram.get());
    }

private:
    Ref<platform::gpu::GpuProgram> mProgram;
};

// Leaves createPrograms to the base.
class IncompleteFilter : public FragmentFilter {
public:
    // Lands in the base version, which throws, so an object of this class is never completed.
    IncompleteFilter() { createPrograms(); }
};

// Red becomes blue; the other channels go.
Ref<ColorMatrixFilter> redToBlue() {
    // Entry 10 is the red factor of the blue row and entry 18 the alpha factor of the alpha row;
    // with the rest at 0, 0xFF0000 becomes 0x0000FF and alpha is kept.
    const std::vector<double> m = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    return make<ColorMatrixFilter>(&m);
}

using FragmentFilterTest = FilterFixture;

TEST_F(FragmentFilterTest, ModesPlaceTheOutputAboveBelowOrInsteadOfTheObject) {
    struct Case {
        const char* mode;
        uint32_t left, overlap, right;
    };
    // The object is red at x 10 ... 20, the output blue at x 15 ... 25.
    const Case cases[] = {
        {"above", 0xFF0000, 0x0000FF, 0x0000FF},
        {"below", 0xFF0000, 0xFF0000, 0x0000FF},
        {"replace", 0x000000, 0x0000FF, 0x0000FF},
        {"sideways", 0x000000, 0x0000FF, 0x0000FF},
    };
    // Samples at x 12, 17, 22 and 27 hit the object alone, the overlap, the output alone and
    // neither. The unknown mode "sideways" must act like "replace".
    auto quad = addQuad(10, 10, 10, 10, 0xFF0000);
    for (const Case& c : cases) {
        auto filter = redToBlue();
        filter->setMode(c.mode);
        filter->setOffsetX(5);
        quad->setFilter(filter);
        renderStage();
        EXPECT_EQ(colour(12, 15), c.left) << c.mode;
        EXPECT_EQ(colour(17, 15), c.overlap) << c.mode;
        EXPECT_EQ(colour(22, 15), c.right) << c.mode;
        EXPECT_EQ(colour(27, 15), 0u) << c.mode;
        filter->dispose();
    }
}

TEST_F(FragmentFilterTest, PassesPingPongBetweenTwoTexturesAndCountAsDraws) {
    auto quad = addQuad(10, 12, 8, 6, 0x00FF00);
    renderStage();  // the support's own buffers
    // Passes take turns between the textures, so an odd and an even count end in different ones;
    // the picture has to be the same for each count, with no flip or shift.
    for (int passes : {1, 2, 3}) {
        const auto before = context->resourceCounts();
        auto filter = make<CopyFilter>(passes);
        quad->setFilter(filter);
        renderStage();
        EXPECT_EQ(filter->activations, passes);
        // The object's own draw into the first texture, then one draw a pass.
        EXPECT_EQ(support->drawCount(), 1 + passes) << passes;
        EXPECT_EQ(picture(0x00FF00, 8, 10, 20, 20),
                  "............\n"
                  "............\n"
                  "..########..\n"
                  "..########..\n"
                  "..########..\n"
                  "..########..\n"
                  "..########..\n"
                  "..########..\n"
                  "............\n"
                  "............\n")
            << passes;
        // One pass texture for one pass, two for more; one vertex and one index buffer.
        const auto during = context->resourceCounts();
        EXPECT_EQ(during.textures - before.textures, passes == 1 ? 1 : 2) << passes;
        EXPECT_EQ(during.vertexBuffers - before.vertexBuffers, 1);
        EXPECT_EQ(during.indexBuffers - before.indexBuffers, 1);
        // Disposing must give back the pass textures and both buffers, so the counts return to
        // where this round began.
        filter->dispose();
        const auto after = context->resourceCounts();
        EXPECT_EQ(after.textures, before.textures);
        EXPECT_EQ(after.vertexBuffers, before.vertexBuffers);
        EXPECT_EQ(after.indexBuffers, before.indexBuffers);
    }
}

TEST_F(FragmentFilterTest, TheDirectOutputCoversOnlyTheOnStagePart) {
    // Four of the quad's eight columns lie left of the stage. Shifted by 20, the whole output
    // would fill columns 16 to 23, while the visible part fills just 20 to 23.
    auto quad = addQuad(-4, 10, 8, 8, 0xFF0000);
    auto filter = redToBlue();
    filter->setOffsetX(20);
    quad->setFilter(filter);
    renderStage();
    // The part left of the stage was never drawn into the pass texture.
    EXPECT_EQ(picture(0x0000FF, 14, 12, 26, 13), "......####..\n");

    // A baked cache holds the whole object.
    filter->cache();
    renderStage();
    EXPECT_EQ(picture(0x0000FF, 14, 12, 26, 13), "..########..\n");
    filter->dispose();
}

TEST_F(FragmentFilterTest, ACachedFilterMovesWithItsObjectWithoutRunningThePasses) {
    auto quad = addQuad(10, 10, 6, 6, 0xFF0000);
    auto filter = make<CopyFilter>(3);
    quad->setFilter(filter);
    // This just asks for a cache: isCached is true at once, but the passes and the new texture
    // come with the next render, which is why the counts are taken in between.
    filter->cache();
    EXPECT_TRUE(filter->isCached());
    const auto before = context->resourceCounts();
    renderStage();
    EXPECT_EQ(filter->activations, 3);
    EXPECT_EQ(colour(12, 12), 0xFF0000u);
    // The pass textures are gone once the cache is baked: only its texture is left.
    EXPECT_EQ(context->resourceCounts().textures, before.textures + 1);

    // The baked output follows the quad to (30, 40) in a single draw. The passes stay at 3 runs,
    // and the new offset has no effect, or the picture would begin at column 40.
    quad->setX(30);
    quad->setY(40);
    filter->setOffsetX(10);  // not seen until the cache is baked again
    renderStage();
    EXPECT_EQ(filter->activations, 3);
    EXPECT_EQ(support->drawCount(), 1);
    EXPECT_EQ(colour(12, 12), 0u);
    EXPECT_EQ(picture(0xFF0000, 28, 38, 38, 48),
              "..........\n"
              "..........\n"
              "..######..\n"
              "..######..\n"
              "..######..\n"
              "..######..\n"
              "..######..\n"
              "..######..\n"
              "..........\n"
              "..........\n");

    // Back to running the passes on each render, 3 + 3 = 6 so far. The offset of 10 now counts, so
    // the output starts at column 40, and column 31 is black because the object itself is not
    // drawn in the default mode.
    filter->clearCache();
    EXPECT_FALSE(filter->isCached());
    renderStage();
    EXPECT_EQ(filter->activations, 6);
    EXPECT_EQ(colour(41, 42), 0xFF0000u);
    EXPECT_EQ(colour(31, 42), 0u);
    filter->dispose();
}

TEST_F(FragmentFilterTest, AnObjectOffTheStageDrawsNothingAndReleasesThePassTextures) {
    auto quad = addQuad(10, 10, 6, 6, 0xFF0000);
    auto filter = make<CopyFilter>(2);
    quad->setFilter(filter);
    const auto before = context->resourceCounts();
    renderStage();
    EXPECT_EQ(context->resourceCounts().textures, before.textures + 2);
    // The stage ends at 64, so nothing of the quad is left to filter. The passes must be skipped,
    // and both pass textures are freed rather than kept for a return.
    quad->setX(100);
    renderStage();
    EXPECT_EQ(filter->activations, 2);
    EXPECT_EQ(context->resourceCounts().textures, before.textures);

    // Compiled without content, it gives an empty batch.
    auto empty = make<tree_doubles::Group>();
    stage->addChild(empty);
    EXPECT_EQ(filter->compile(*empty)->numQuads(), 0);
    filter->dispose();
}

TEST_F(FragmentFilterTest, RefusesObjectsOffTheStageAndStackedFilters) {
    auto filter = make<CopyFilter>();
    // Has no parent. Both render and compile must refuse it with an error instead of drawing.
    auto loose = make<engine::display::Quad>(4, 4);
    try {
        filter->render(*loose, *support, 1.0);
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Filtered object must be on the stage.");
    }
    EXPECT_THROW(filter->compile(*loose), platform::Error);

    auto group = make<tree_doubles::Group>();
    stage->addChild(group);
    auto quad = make<engine::display::Quad>(4, 4);
    group->addChild(quad);
    // A filter directly inside another filter's pass is refused when rendering, not when it is
    // set, so both calls to setFilter succeed.
    quad->setFilter(filter);
    group->setFilter(make<CopyFilter>());
    EXPECT_THROW(renderStage(), platform::IllegalOperationError);
    group->filter()->dispose();
    filter->dispose();
}

TEST_F(FragmentFilterTest, ArgumentsAndHooksAreChecked) {
    // A filter needs at least one pass and a resolution above 0.
    EXPECT_THROW(CopyFilter(0), platform::ArgumentError);
    EXPECT_THROW(CopyFilter(1, 0), platform::ArgumentError);
    EXPECT_THROW(CopyFilter(1, -1), platform::ArgumentError);
    auto filter = make<CopyFilter>(1, 0.5);
    EXPECT_THROW(filter->setResolution(0), platform::ArgumentError);
    // The refused value must not have been stored.
    EXPECT_EQ(filter->resolution(), 0.5);
    try {
        IncompleteFilter incomplete;
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Method has to be implemented in subclass!");
    }
    filter->dispose();

    // A new filter needs a living engine for its programs, so this comes last, after the filter
    // made earlier has been disposed of.
    engineObject->dispose();
    EXPECT_THROW(CopyFilter(), engine::errors::MissingContextError);
}

TEST_F(FragmentFilterTest, ACachedFilterBakesAgainAfterAContextLoss) {
    // The fixture has already started an engine. Handling of lost contexts has to be switched on
    // before the start, so that engine is stopped and reset first.
    stopEngine();
    engine::core::Engine::resetForTesting();
    engine::core::Engine::setHandleLostContext(true);
    startEngine("baseline");
    auto quad = addQuad(10, 10, 6, 6, 0xFF0000);
    auto filter = make<CopyFilter>();
    quad->setFilter(filter);
    filter->cache();
    renderStage();
    EXPECT_EQ(filter->activations, 1);

    // The loss is reported through posted events, so the loop has to run before the new context
    // can be fetched. The old pointer is no longer valid, and the new context has no back buffer
    // until it is configured.
    gpuStage->simulateContextLoss();
    loop().runPosted();
    context = gpuStage->gpuContext();
    ASSERT_NE(context, nullptr);
    context->configureBackBuffer(W, H, 0, false);
    // The request for a cache survives the loss although the baked texture does not, so the next
    // render runs the pass once more.
    EXPECT_TRUE(filter->isCached());
    renderStage();
    EXPECT_EQ(filter->activations, 2);
    EXPECT_EQ(colour(12, 12), 0xFF0000u);
    filter->dispose();
}

}  // namespace

namespace {

using FilterCompileTest = FilterFixture;

TEST_F(FilterCompileTest, CompilingBakesTheOutputWithTheObjectAndLeaksNothing) {
    auto group = make<tree_doubles::Group>();
    stage->addChild(group);
    auto quad = make<engine::display::Quad>(10, 10, 0xFF0000);
    quad->setX(10);
    quad->setY(10);
    group->addChild(quad);
    auto filter = redToBlue();
    filter->setMode("below");
    filter->setOffsetX(5);
    quad->setFilter(filter);

    // The batches stand in the stage; the group itself is only compiled.
    auto shown = make<tree_doubles::Group>();
    stage->addChild(shown);
    group->setVisible(false);
    // The batches are reused from one compile to the next. The textures baked for them are handed
    // over in made, and whoever compiles has to dispose of them.
    std::vector<Ref<engine::display::QuadBatch>> batches;
    std::vector<Ref<engine::textures::Texture>> made;
    auto compile = [&] {
        // Textures of the previous round go first; clearing the list alone would leave them
        // allocated on the GPU. Then the batches are refilled and put back on the stage in order,
        // since that order decides what covers what.
        for (const auto& texture : made) texture->dispose();
        made.clear();
        engine::display::QuadBatch::compile(*group, batches, &made);
        shown->removeChildren();
        for (const auto& batch : batches) shown->addChild(batch);
        renderStage();
    };

    compile();
    // One filtered object bakes one texture. The blue output covers columns 15 to 24 and the red
    // quad on top 10 to 19, so blue shows at 20 to 24.
    EXPECT_EQ(made.size(), 1u);
    // The output first, the object over it.
    EXPECT_EQ(picture(0x0000FF, 8, 15, 28, 16), "..??????????#####...\n");
    EXPECT_EQ(picture(0xFF0000, 8, 15, 28, 16), "..##########?????...\n");
    const auto settled = context->resourceCounts();
    // The counts were taken after one compile, so 100 more may add nothing: each round has to free
    // what the one before it made.
    for (int i = 0; i < 100; ++i) compile();
    EXPECT_EQ(context->resourceCounts(), settled);

    // A baked cache stays the filter's.
    filter->cache();
    // The cache is baked while rendering, and a hidden group is not rendered, so it is shown for
    // one frame.
    group->setVisible(true);
    renderStage();
    group->setVisible(false);
    compile();
    // The batches now draw from the filter's own texture. It is not listed here, or the next
    // compile would dispose of a texture the filter still uses.
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(picture(0x0000FF, 8, 15, 28, 16), "..??????????#####...\n");
    filter->dispose();
    for (const auto& texture : made) texture->dispose();
}

TEST_F(FilterCompileTest, ASpriteFlattenedInsideAFilterPassDrawsIntoThatPass) {
    // The outer filter draws the sprite into its pass texture; flattening the sprite there
    // bakes the inner filter with passes of its own.
    auto outer = make<engine::display::Sprite>();
    stage->addChild(outer);
    auto sprite = make<engine::display::Sprite>();
    outer->addChild(sprite);
    auto quad = make<engine::display::Quad>(10, 10, 0xFF0000);
    quad->setX(20);
    quad->setY(20);
    sprite->addChild(quad);
    auto inner = make<CopyFilter>();
    quad->setFilter(inner);
    auto outerFilter = redToBlue();
    outer->setFilter(outerFilter);

    // Flattening turns the sprite into plain batches, so the inner filter is baked instead of
    // being stacked, which would be refused.
    sprite->flatten();
    renderStage();
    // Red copied by the inner filter and turned blue by the outer one. Blue here proves that after
    // baking, drawing went back to the outer pass texture and not to the screen.
    EXPECT_EQ(colour(25, 25), 0x0000FFu);
    EXPECT_EQ(colour(5, 5), 0u);
    // The second frame finds the sprite already flattened and has to give the same picture from
    // the stored batches.
    renderStage();
    EXPECT_EQ(colour(25, 25), 0x0000FFu);
    sprite->dispose();
    inner->dispose();
    outerFilter->dispose();
}

TEST_F(FilterCompileTest, ReflatteningASpriteWithAFilteredChildLeaksNothing) {
    auto sprite = make<engine::display::Sprite>();
    stage->addChild(sprite);
    auto quad = make<engine::display::Quad>(10, 10, 0x00FF00);
    quad->setX(20);
    quad->setY(20);
    sprite->addChild(quad);
    auto glow = engine::filters::BlurFilter::createGlow(0xFF0000, 1.0, 1.0, 1.0);
    quad->setFilter(glow);

    sprite->flatten();
    renderStage();
    const auto flattened = context->resourceCounts();
    // Each flatten replaces the batches and the baked glow texture, so the old texture must be
    // freed or the count would grow by one per round.
    for (int i = 0; i < 100; ++i) {
        sprite->flatten();
        renderStage();
    }
    EXPECT_EQ(context->resourceCounts(), flattened);
    EXPECT_EQ(colour(25, 25), 0x00FF00u);
    EXPECT_GT(rgb(colour(19, 25))[0], 40);

    // The baked texture goes with the batches.
    sprite->unflatten();
    // Exactly one texture goes, the baked glow. Disposing of a flattened sprite has to free it as
    // well, which the second half checks against the same number.
    EXPECT_EQ(context->resourceCounts().textures, flattened.textures - 1);
    sprite->flatten();
    renderStage();
    sprite->dispose();
    EXPECT_EQ(context->resourceCounts().textures, flattened.textures - 1);
    glow->dispose();
}

}  // namespace
