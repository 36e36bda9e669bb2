/*
 * Checks RenderSupport at three levels: matrices, blend mode and lookup flags as plain values,
 * draw calls and batches as counts, and clearing, clipping and blending as pixels read back.
 * Rendering an object only adds it to the open batch; a change of state or finishQuadBatch turns
 * that batch into a draw call. Tests that draw by hand therefore finish the batch before they read
 * pixels, and nextFrame puts matrices, blend mode and batch use back to the start.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/QuadBatch.h"
#include "engine/errors/MissingContextError.h"
#include "engine/textures/Texture.h"
#include "platform/gpu/GpuProgram.h"
#include "support/GeomExpect.h"

using namespace engine_test;
using engine::core::RenderSupport;
using engine::display::Image;
using engine::display::Quad;
using engine::textures::Texture;
using platform::geom::Matrix;
using platform::geom::Rectangle;

namespace {

using RenderSupportTest = EngineFixture;

// A quad covering the whole back buffer.
Ref<Quad> fullScreen(uint32_t color) {
    return make<Quad>(EngineFixture::W, EngineFixture::H, color);
}

}  // namespace

TEST(RenderSupportStateTest, ProjectionMatrixStackAndBlendMode) {
    // This suite has no fixture, so class-level engine state left by an earlier test is cleared
    // here.
    engine::core::Engine::resetForTesting();
    RenderSupport support;
    // A fresh support projects an area of 400 x 300: 2 / 400 = 0.005 and 2 / 300 = 1 / 150. The
    // offsets of -1 and 1 put the top left corner at (-1, 1), with y pointing down.
    testing_support::expectNear(support.projectionMatrix(), Matrix(0.005, 0, 0, -1.0 / 150, -1, 1));
    support.translateMatrix(10, 20);
    support.pushMatrix();
    // The new step applies before those already in the matrix, so the offset stays (10, 20);
    // applied after them, the scale would turn it into (20, 60).
    support.scaleMatrix(2, 3);
    EXPECT_EQ(support.modelViewMatrix(), Matrix(2, 0, 0, 3, 10, 20));
    support.popMatrix();
    EXPECT_EQ(support.modelViewMatrix(), Matrix(1, 0, 0, 1, 10, 20));
    // The one pushed matrix is already popped. Popping an empty stack throws and leaves the
    // current matrix as it was, which the product below confirms: x is 10 * 0.005 - 1 = -0.95.
    EXPECT_THROW(support.popMatrix(), platform::RangeError);
    testing_support::expectNear(support.mvpMatrix(),
                                Matrix(0.005, 0, 0, -1.0 / 150, -0.95, 1 - 20.0 / 150));

    support.setBlendMode("add");
    // "auto" is not a mode to draw with: it keeps the one set before, here "add".
    support.setBlendMode("auto");
    EXPECT_EQ(support.blendMode(), "add");
    support.nextFrame();
    EXPECT_EQ(support.blendMode(), "normal");
    EXPECT_EQ(support.modelViewMatrix(), Matrix());
}

TEST(RenderSupportStateTest, TextureLookupFlags) {
    struct Case {
        const char* format;
        bool mipMapping, repeat;
        const char* smoothing;
        const char* want;
    };
    // Without mipmaps the last flag is mipnone. With them, "trilinear" gives miplinear and the
    // other smoothings give mipnearest. Only the compressed formats add a flag of their own,
    // between the wrap mode and the filter.
    const Case cases[] = {
        {"bgra", false, false, "bilinear", "<2d,clamp,linear,mipnone>"},
        {"bgra", true, true, "trilinear", "<2d,repeat,linear,miplinear>"},
        {"bgra", true, false, "bilinear", "<2d,clamp,linear,mipnearest>"},
        {"compressed", false, false, "none", "<2d,clamp,dxt1,nearest,mipnone>"},
        {"compressedAlpha", true, true, "none", "<2d,repeat,dxt5,nearest,mipnearest>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            RenderSupport::getTextureLookupFlags(c.format, c.mipMapping, c.repeat, c.smoothing),
            c.want);
    }
    // Left out, the last two arguments mean no repeat and bilinear smoothing, as in the first case
    // above.
    EXPECT_EQ(RenderSupport::getTextureLookupFlags("bgra", false), "<2d,clamp,linear,mipnone>");
}

TEST_F(RenderSupportTest, ClearsWithTheGivenColour) {
    RenderSupport::clear(0xFF8000, 0.5);
    // Alpha 0.5 is stored as 0x80, while red stays 0xFF: the clear colour is written as given, not
    // multiplied by alpha. The tolerance of 1 covers the rounding of 127.5.
    EXPECT_TRUE(colourNear(rawPixel(0, 0), 0x80FF8000, 1));
    stopEngine();
    EXPECT_THROW(RenderSupport::clear(), engine::errors::MissingContextError);
}

TEST_F(RenderSupportTest, ClipRectanglesCutDrawingAndStack) {
    // A 16 x 8 stage on the 32 x 16 back buffer: two pixels a point.
    support->setOrthographicProjection(0, 0, 16, 8);
    auto quad = make<Quad>(16, 8, 0xFFFFFF);
    support->nextFrame();
    RenderSupport::clear(0, 1);

    EXPECT_EQ(support->pushClipRect(Rectangle(2, 1, 4, 2)), Rectangle(2, 1, 4, 2));
    quad->render(*support, 1.0);
    // This rectangle reaches from (3, 1.5) to (11, 9.5), but the outer one ends at (6, 3), so the
    // intersection is 3 wide and 1.5 high.
    const Rectangle inner = support->pushClipRect(Rectangle(3, 1.5, 8, 8));
    EXPECT_EQ(inner, Rectangle(3, 1.5, 3, 1.5));
    // Drawn into the intersection only: a different colour makes it visible.
    quad->setColor(0xFF0000);
    quad->render(*support, 1.0);
    // No batch is finished by hand between the two draws or before this pop. Each clip change has
    // to draw what is pending first, or the white quad would be cut by the inner rectangle and the
    // red one by none.
    support->popClipRect();
    support->popClipRect();
    support->finishQuadBatch();
    // Doubled to pixels, the outer clip covers columns 4 to 11 and rows 2 to 5, the inner one
    // columns 6 to 11 and rows 3 to 5. Red differs from the white asked for and so shows as a
    // question mark.
    EXPECT_EQ(picture(0xFFFFFF, 14, 8),
              "..............\n"
              "..............\n"
              "....########..\n"
              "....##??????..\n"
              "....##??????..\n"
              "....##??????..\n"
              "..............\n"
              "..............\n");
    EXPECT_EQ(pixel(11, 5), 0xFFFF0000u);

    // Nothing inside: one pixel at the origin.
    support->nextFrame();
    RenderSupport::clear(0, 1);
    support->pushClipRect(Rectangle(100, 100, 5, 5));
    quad->setColor(0xFFFFFF);
    quad->render(*support, 1.0);
    support->finishQuadBatch();
    support->popClipRect();
    EXPECT_EQ(picture(0xFFFFFF, 3, 2), "#..\n...\n");
}

TEST_F(RenderSupportTest, ClipRectanglesOfARenderTargetUseItsNativeSize) {
    auto target = Texture::empty(8, 8, true, false, true, 1);
    support->setOrthographicProjection(0, 0, 8, 8);
    support->setRenderTarget(target);
    RenderSupport::clear(0, 1);
    // The target has one pixel a point, so the clip ends at x = 4. Scaled by the back buffer
    // instead, it would be 4 * 32 / 8 = 16 pixels wide and cut nothing.
    support->pushClipRect(Rectangle(0, 0, 4, 8));
    fullScreen(0x00FF00)->render(*support, 1.0);
    support->popClipRect();
    // Drawing goes back to the back buffer before the target's texture is itself drawn, and the
    // projection returns to one point a pixel.
    support->setRenderTarget(nullptr);

    support->setOrthographicProjection(0, 0, W, H);
    renderFrame(*make<Image>(target));
    EXPECT_EQ(pixel(3, 7), 0xFF00FF00u);
    EXPECT_EQ(pixel(4, 7), 0xFF000000u);
}

TEST_F(RenderSupportTest, EachBlendModeGivesItsPixel) {
    // Colour 0xFF8000 at alpha 0.5 (premultiplied 0.5, 0.25, 0, 0.5) over opaque grey 0x404040
    // (0.25); the pixels as stored, premultiplied.
    struct Case {
        const char* mode;
        uint32_t want;
    };
    const Case cases[] = {
        {"normal", 0xFF9F6020},    // src + dst * (1 - src alpha)
        {"none", 0x80804000},      // src
        {"add", 0xFFBF8040},       // src + dst
        {"multiply", 0xFF403020},  // src * dst + dst * (1 - src alpha)
        {"screen", 0xFF9F7040},    // src + dst * (1 - src)
        {"erase", 0x80202020},     // dst * (1 - src alpha)
        {"below", 0xFF404040},     // src * (1 - dst alpha) + dst: an opaque background stays
    };
    auto quad = make<Quad>(W, H, 0xFF8000);
    quad->setAlpha(0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        quad->setBlendMode(c.mode);
        support->nextFrame();
        RenderSupport::clear(0x404040, 1.0);
        // nextFrame resets the mode to "normal", so this has to follow it. For "normal", red is
        // 0.5 + 0.25 * (1 - 0.5) = 0.625, stored as 0x9F.
        support->setBlendMode(c.mode);
        quad->render(*support, 1.0);
        support->finishQuadBatch();
        EXPECT_TRUE(colourNear(rawPixel(5, 5), c.want, 2));
    }
}

TEST_F(RenderSupportTest, EqualStateSharesOneDrawCall) {
    auto texture = Texture::fromColor(4, 4, 0xFFFFFFFF, false, 1);
    auto other = Texture::fromColor(4, 4, 0xFFFFFFFF, false, 1);
    auto a = make<Image>(texture);
    auto b = make<Image>(texture);
    auto c = make<Image>(other);
    support->nextFrame();
    // Both images use one texture and stay in the open batch, so nothing is drawn yet. The image
    // with the other texture closes that batch, the first finish draws its own, and a second
    // finish finds an empty batch and adds no call.
    for (Image* image : {a.get(), b.get()}) image->render(*support, 1.0);
    EXPECT_EQ(support->drawCount(), 0);
    c->render(*support, 1.0);
    EXPECT_EQ(support->drawCount(), 1);
    support->finishQuadBatch();
    EXPECT_EQ(support->drawCount(), 2);
    support->finishQuadBatch();
    EXPECT_EQ(support->drawCount(), 2);
}

TEST_F(RenderSupportTest, SpareBatchesAreTrimmedOnlyBeyondFifteenAndHalfUse) {
    auto quad = make<Quad>(2, 2);
    auto drawBatches = [&](int n) {
        support->nextFrame();
        for (int i = 0; i < n; ++i) {
            quad->render(*support, 1.0);
            support->finishQuadBatch();
        }
    };
    drawBatches(20);
    // Finishing a batch opens the next, so 20 draws leave 20 used batches and an open one.
    EXPECT_EQ(support->numQuadBatches(), 21u);
    drawBatches(2);
    EXPECT_EQ(support->currentQuadBatchID(), 2);
    // Trimming happens here, judged by the frame that ends: with current ID 2, 3 of 21 batches
    // were in use, which is less than half.
    support->nextFrame();
    EXPECT_EQ(support->numQuadBatches(), 3u);

    drawBatches(15);
    EXPECT_EQ(support->numQuadBatches(), 16u);
    // Seven draws use 8 of the 16 batches, exactly half, so the spare ones are kept.
    drawBatches(7);
    support->nextFrame();
    EXPECT_EQ(support->numQuadBatches(), 16u);
}

TEST_F(RenderSupportTest, AssemblesProgramsAndReportsBadSource) {
    auto program = RenderSupport::assembleShader("m44 op, va0, vc1 \n", "mov oc, v0 \n");
    EXPECT_NE(program, nullptr);
    // m44 needs a vector and a matrix operand; with the matrix left out, assembling throws instead
    // of returning null.
    EXPECT_THROW(RenderSupport::assembleShader("m44 op, va0 \n", "mov oc, v0 \n"), platform::Error);
}
