/*
 * Exercises the texture factory and the textures it returns: whether a request ends as a plain,
 * rectangle or padded texture, how points relate to pixels, which mip levels are made, and what
 * survives a lost context. A padded texture is a sub-texture over a larger power-of-two root, so
 * tests look at the root for the real size and at the texture for the size asked for. Several
 * tests restart or stop the engine, since profile and context-loss handling are settled at its
 * start. Where the stored picture matters, an image is rendered and its pixels are read back. The
 * later tests follow coordinates and vertices through sub-textures into their parents.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/errors/MissingContextError.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/SubTexture.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureOptions.h"
#include "engine/utils/VertexData.h"
#include "platform/display/Bitmap.h"
#include "platform/gpu/textures/RectangleTexture.h"
#include "platform/gpu/textures/Texture.h"
#include "support/GeomExpect.h"

using namespace engine_test;
using engine::core::Engine;
using engine::textures::ConcreteTexture;
using engine::textures::SubTexture;
using engine::textures::Texture;
using engine::textures::TextureOptions;
using engine::utils::VertexData;
using platform::display::BitmapData;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

using TextureFactoryTest = EngineFixture;

// A sub-texture shares its parent's base, so this tells the kind of GPU texture underneath, not
// the kind of wrapper.
bool isRectangleTexture(const Texture& t) {
    return dynamic_cast<platform::gpu::textures::RectangleTexture*>(t.base()) != nullptr;
}

}  // namespace

TEST_F(TextureFactoryTest, ChoosesPowerOfTwoRectangleOrPaddedTextures) {
    struct Case {
        const char* what;
        const char* profile;
        double contentScale;  // viewport pixels per stage point
        double width, height, scale;
        bool mipMapping;
        const char* format;
        bool wantSub, wantRect;
        int nativeW, nativeH;  // of the root
        double pointW, pointH;
    };
    // Mip maps need powers of two, so 100 x 50 is padded to 128 x 64; without them "baseline"
    // allows a rectangle texture of the exact size, but the constrained profile and the compressed
    // format still pad. 10.5 points at scale 2 are 21 pixels, padded to 32. A scale of -1 takes
    // the engine's content scale: 64 points at 2 are 128 pixels, already a power of two, so no
    // sub-texture is needed.
    const Case cases[] = {
        {"padded", "baseline", 1, 100, 50, 1, true, "bgra", true, false, 128, 64, 100, 50},
        {"rectangle", "baseline", 1, 100, 50, 1, false, "bgra", false, true, 100, 50, 100, 50},
        {"constrained", "baselineConstrained", 1, 100, 50, 1, false, "bgra", true, false, 128, 64,
         100, 50},
        {"compressed", "baseline", 1, 64, 48, 1, false, "compressed", true, false, 64, 64, 64, 48},
        {"fractional", "baseline", 1, 10.5, 10.5, 2, true, "bgra", true, false, 32, 32, 10.5, 10.5},
        {"content scale", "baseline", 2, 64, 64, -1, true, "bgra", false, false, 128, 128, 64, 64},
        {"rect at scale 2", "baseline", 2, 50, 30, -1, false, "bgra", false, true, 100, 60, 50, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The profile is chosen at the start, so each case gets its own engine.
        startEngine(c.profile);
        // A stage half the viewport's size gives a content scale of 2. It has to be set before the
        // texture is made, which reads it when the scale is -1.
        engineObject->setStageSize(W / c.contentScale, H / c.contentScale);
        auto t = Texture::empty(c.width, c.height, true, c.mipMapping, false, c.scale, c.format);
        EXPECT_EQ(dynamic_cast<SubTexture*>(t.get()) != nullptr, c.wantSub);
        EXPECT_EQ(isRectangleTexture(*t), c.wantRect);
        // The root is asked because a sub-texture reports its own region: 100 pixels where the
        // root has 128.
        EXPECT_EQ(t->root()->nativeWidth(), c.nativeW);
        EXPECT_EQ(t->root()->nativeHeight(), c.nativeH);
        EXPECT_DOUBLE_EQ(t->width(), c.pointW);
        EXPECT_DOUBLE_EQ(t->height(), c.pointH);
        EXPECT_EQ(t->format(), c.format);
        // Released before the next case replaces the engine.
        t->dispose();
    }
}

TEST_F(TextureFactoryTest, BitmapTexturesTakeThePictureSizeOverTheScale) {
    auto bmp = make<BitmapData>(100, 60, true, 0xFF00FF00);
    // 100 x 60 pixels at scale 2 are 50 x 30 points. Mip maps force padding of the root to 128 x
    // 64, while the sub-texture still reports 100 native pixels.
    auto mipped = Texture::fromBitmapData(bmp, true, false, 2);
    ASSERT_NE(dynamic_cast<SubTexture*>(mipped.get()), nullptr);
    EXPECT_EQ(mipped->width(), 50);
    EXPECT_EQ(mipped->height(), 30);
    EXPECT_EQ(mipped->nativeWidth(), 100);
    EXPECT_EQ(mipped->root()->nativeWidth(), 128);
    EXPECT_EQ(mipped->root()->nativeHeight(), 64);
    EXPECT_TRUE(mipped->premultipliedAlpha());

    // With no mip maps there is nothing to pad, so the concrete texture itself comes back, without
    // a sub-texture around it.
    auto plain = Texture::fromBitmapData(bmp, false, false, 2);
    ASSERT_NE(dynamic_cast<ConcreteTexture*>(plain.get()), nullptr);
    EXPECT_EQ(plain->nativeWidth(), 100);
    EXPECT_EQ(plain->width(), 50);

    // A scale that misses the picture's size by rounding still makes room for every pixel.
    auto odd = Texture::fromBitmapData(make<BitmapData>(29, 41, true, 0), false, false, 1.1);
    EXPECT_EQ(odd->root()->nativeWidth(), 29);
    EXPECT_EQ(odd->root()->nativeHeight(), 41);
}

TEST_F(TextureFactoryTest, GenericFactoryTakesPicturesAndRefusesOtherValues) {
    // Without options the factory makes no mip maps and uses scale 1.
    auto fromPicture = Texture::fromData(make<BitmapData>(8, 8, true, 0));
    EXPECT_FALSE(fromPicture->mipMapping());
    EXPECT_EQ(fromPicture->scale(), 1.0);

    auto shown = make<platform::display::Bitmap>(make<BitmapData>(6, 4, true, 0));
    auto fromBitmap = Texture::fromData(shown);
    EXPECT_EQ(fromBitmap->width(), 6);
    EXPECT_FALSE(fromBitmap->mipMapping());
    EXPECT_EQ(engine::display::Image::fromBitmap(shown, false, 2)->width(), 3);

    // Scale first, then mip mapping: 8 pixels at scale 2 are 4 points.
    auto options = make<TextureOptions>(2.0, true);
    auto scaled = Texture::fromData(make<BitmapData>(8, 8, true, 0), options);
    EXPECT_TRUE(scaled->mipMapping());
    EXPECT_EQ(scaled->width(), 4);

    // The message ends with the runtime type of the value, for plain values and for objects alike.
    const std::pair<platform::Value, const char*> refused[] = {
        {"text", "Unsupported 'data' type: String"},
        {3, "Unsupported 'data' type: int"},
        {options.get(), "Unsupported 'data' type: engine.textures::TextureOptions"},
    };
    for (const auto& [value, message] : refused) {
        try {
            Texture::fromData(value);
            // Reached only if the call above did not throw.
            ADD_FAILURE() << message;
        } catch (const platform::ArgumentError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

TEST_F(TextureFactoryTest, NeedsAContext) {
    stopEngine();
    EXPECT_THROW(Texture::empty(4, 4), engine::errors::MissingContextError);
    EXPECT_THROW(Texture::fromColor(4, 4), engine::errors::MissingContextError);
    // The null picture is reported even though the context is gone too, so the picture is looked
    // at first.
    EXPECT_THROW(Texture::fromBitmapData(nullptr), platform::NullReferenceError);
}

TEST_F(TextureFactoryTest, MipLevelsGoDownToOnePixel) {
    struct Case {
        int width, height;
        int levels;
    };
    // Both sides must exceed one pixel for smaller levels to be made.
    const Case cases[] = {{4, 4, 3}, {256, 64, 9}, {1, 256, 1}, {256, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto t = Texture::fromBitmapData(make<BitmapData>(c.width, c.height, true, 0xFF336699));
        EXPECT_EQ(t->base()->levels(), c.levels);
        t->dispose();
    }
    // A rectangle texture has one level whatever the option says.
    startEngine("baseline");
    auto rect = Texture::empty(6, 6, true, false);
    // 6 x 6 without mip maps becomes a rectangle texture under "baseline"; the picture is uploaded
    // through the root, which holds the pixels.
    rect->root()->uploadBitmapData(make<BitmapData>(6, 6, true, 0xFF336699));
    EXPECT_EQ(rect->base()->levels(), 1);
}

// The levels of a wide picture whose height has reached 0 are cleared (one pixel high) before
// the picture is drawn into them, so nothing of the level above is left in them.
TEST_F(TextureFactoryTest, SmallestLevelsOfAWidePictureHoldNothingOfTheLevelAbove) {
    auto picture = make<BitmapData>(256, 64, true, 0xFFFF0000);
    auto texture = Texture::fromBitmapData(picture);
    ASSERT_EQ(texture->base()->levels(), 9);
    // Halving 64 seven or eight times gives 0, so these are the two levels whose height is raised
    // to one pixel. Their widths are 2 and 1.
    for (const uint32_t level : {7u, 8u}) {
        SCOPED_TRACE(level);
        const int w = 256 >> level;
        auto fresh = make<BitmapData>(w, 1, true, 0);
        platform::geom::Matrix m;
        m.scale(1.0 / (1 << level), 1.0 / (1 << level));
        // The reference is drawn the same way into an empty picture. At level 7 the 64 rows shrink
        // to half a pixel, so the row is not fully covered, and leftovers beneath it would show up
        // in the alpha.
        fresh->draw(picture, &m, nullptr, true);
        const std::vector<uint32_t> stored = texture->base()->readLevel(level);
        ASSERT_EQ(stored.size(), size_t(w));
        for (int x = 0; x < w; ++x) {
            // Compares the alpha byte alone, with a tolerance of 1 for rounding.
            EXPECT_NEAR(int(stored[x] >> 24), int(fresh->getPixel32(x, 0) >> 24), 1) << x;
        }
    }
}

TEST_F(TextureFactoryTest, MipLevelsShowThePictureWhenDrawnSmall) {
    // An 8 x 8 picture drawn into a 2 x 2 area samples level 2, made from the whole picture.
    auto picture = make<BitmapData>(8, 8, true, 0xFF0000FF);
    // Red above blue: the two rows on screen can both be right only if the level was made from the
    // full height of the picture.
    picture->fillRect(Rectangle(0, 0, 8, 4), 0xFFFF0000);
    auto image = make<engine::display::Image>(Texture::fromBitmapData(picture));
    image->setWidth(2);
    image->setHeight(2);
    renderFrame(*image);
    EXPECT_TRUE(colourNear(pixel(0, 0), 0xFFFF0000, 8));
    EXPECT_TRUE(colourNear(pixel(0, 1), 0xFF0000FF, 8));
}

TEST_F(TextureFactoryTest, PaddedPicturesSitAtTheTopLeft) {
    auto texture = Texture::fromBitmapData(make<BitmapData>(10, 6, true, 0xFFFFFFFF), true);
    ASSERT_EQ(texture->root()->nativeWidth(), 16);
    // The whole root texture, padding included.
    auto image = make<engine::display::Image>(texture->root());
    // Smoothing would blend the picture's edge with the padding and blur the border checked below.
    image->setSmoothing("none");
    renderFrame(*image);
    // The last pixel of the 10 x 6 picture, then the first padding pixel to its right, the first
    // one below it, and the far corner of the 16 x 8 root. Padding is transparent, so the black
    // background shows.
    EXPECT_EQ(pixel(9, 5), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(10, 5), 0xFF000000u);
    EXPECT_EQ(pixel(9, 6), 0xFF000000u);
    EXPECT_EQ(pixel(15, 7), 0xFF000000u);
}

TEST_F(TextureFactoryTest, ColourTexturesAndClearsArePremultiplied) {
    // Pure red at alpha 128 over black: red 128 in a premultiplied texture.
    auto red = Texture::fromColor(4, 4, 0x80FF0000, false, 1);
    auto image = make<engine::display::Image>(red);
    renderFrame(*image);
    EXPECT_TRUE(colourNear(pixel(1, 1), 0xFF800000, 1));

    // clear() premultiplies by truncation: red 255 at alpha 0.5 becomes 127.
    red->root()->clear(0xFF0000, 0.5);
    // Over blue, alpha 127 leaves 255 - 127 = 128 of the background, hence 0x7F red and 0x80 blue.
    renderFrame(*image, 0x0000FF);
    EXPECT_TRUE(colourNear(pixel(1, 1), 0xFF7F0080, 1));
}

TEST_F(TextureFactoryTest, ConcreteTextureSizesAndRestoreCallbackWhileLossIsFatal) {
    auto concrete = Texture::empty(64, 32, true, true, false, 2);
    EXPECT_EQ(concrete->nativeWidth(), 128);
    EXPECT_EQ(concrete->width(), 64);
    EXPECT_FALSE(Engine::handleLostContext());
    EXPECT_FALSE(concrete->root()->onRestore());
    // While a lost context is fatal, the callback is not kept, because it could never be called.
    concrete->root()->setOnRestore([] {});
    EXPECT_FALSE(concrete->root()->onRestore());
    // A base-class frame is a fresh full rectangle.
    EXPECT_EQ(concrete->frame(), Rectangle(0, 0, 64, 32));
    concrete->dispose();
    EXPECT_TRUE(concrete->base()->disposed());
    // A second dispose must be accepted without an error.
    concrete->dispose();
}

TEST_F(TextureFactoryTest, TexturesComeBackAfterALostContext) {
    // The fixture's engine is already running, and the setting is refused while one runs, as the
    // check below shows. It is therefore stopped first and started again afterwards.
    stopEngine();
    Engine::setHandleLostContext(true);
    startEngine("baseline");
    EXPECT_THROW(Engine::setHandleLostContext(false), platform::IllegalOperationError);

    auto picture = make<BitmapData>(4, 4, true, 0xFF00FF00);
    auto fromPicture = Texture::fromBitmapData(picture, false);
    auto blank = Texture::empty(4, 4, true, false);
    // The white is expected to be lost: after a restore, an empty texture comes back transparent,
    // not as it was last cleared.
    blank->root()->clear(0xFFFFFF, 1.0);
    auto coloured = Texture::fromColor(4, 4, 0xFFFF0000);
    // Kept just to compare addresses after the loss; it must not be dereferenced then.
    auto* oldBase = fromPicture->base();

    gpuStage->simulateContextLoss();
    // Restoring is posted to the loop, so the textures are not back until it has run.
    loop().runPosted();
    // The fixture still points at the lost context, and the new one needs its own back buffer
    // before a frame can be drawn.
    context = gpuStage->gpuContext();
    ASSERT_TRUE(engineObject->contextValid());
    context->configureBackBuffer(W, H, 0, false);
    EXPECT_NE(fromPicture->base(), oldBase);

    auto group = make<Group>();
    // The images are 4 wide and 8 apart, so pixels 1, 9 and 17 each fall into a different one.
    for (auto [t, x] : {std::pair{fromPicture, 0}, {blank, 8}, {coloured, 16}}) {
        auto image = make<engine::display::Image>(t);
        image->setX(x);
        group->addChild(image);
    }
    renderFrame(*group, 0x0000FF);
    EXPECT_EQ(pixel(1, 1), 0xFF00FF00u);  // the picture again
    EXPECT_EQ(pixel(9, 1), 0xFF0000FFu);  // cleared to transparent: the background shows
    EXPECT_EQ(pixel(17, 1), 0xFFFF0000u);
}

TEST(TextureOptionsTest, KeepsValuesAndClones) {
    // Removes any engine left by earlier tests, whose content scale would otherwise replace -1.
    Engine::resetForTesting();
    TextureOptions options(-1, true, "compressed", true);
    // The constructor stores -1 as given, while the setter below resolves it at once.
    EXPECT_EQ(options.scale(), -1);
    options.setScale(-1);
    EXPECT_EQ(options.scale(), 1.0);  // no engine: content scale 1
    options.setOptimizeForRenderToTexture(true);
    auto copy = options.clone();
    // Changed after cloning, so the copy must still say "compressed".
    options.setFormat("bgra");
    EXPECT_EQ(copy->format(), "compressed");
    EXPECT_TRUE(copy->mipMapping());
    EXPECT_TRUE(copy->repeat());
    EXPECT_TRUE(copy->optimizeForRenderToTexture());
}

namespace {

using SubTextureTest = EngineFixture;

Point mapped(Texture& t, double u, double v) {
    // The coordinates are rewritten in place, so a local pair is filled, adjusted and read back.
    std::vector<double> coords{u, v};
    t.adjustTexCoords(coords);
    return Point(coords[0], coords[1]);
}

}  // namespace

TEST_F(SubTextureTest, RegionsMapIntoTheirParent) {
    auto parent = Texture::empty(100, 50, true, false, false, 1);
    auto sub = Texture::fromTexture(parent, Rectangle(10, 20, 40, 20));
    EXPECT_EQ(sub->width(), 40);
    EXPECT_EQ(sub->base(), parent->base());
    EXPECT_EQ(sub->root(), parent->root());
    // The clipping is the region as fractions of the parent: 10 / 100, 20 / 50, 40 / 100 and 20 /
    // 50. The corner (1, 1) thus lands at 0.1 + 0.4 and 0.4 + 0.4.
    testing_support::expectNear(static_cast<SubTexture&>(*sub).clipping(),
                                Rectangle(0.1, 0.4, 0.4, 0.4));
    const Point p = mapped(*sub, 1, 1);
    EXPECT_NEAR(p.x, 0.5, 1e-12);
    EXPECT_NEAR(p.y, 0.8, 1e-12);

    // Rotated: width and height swap; (0, 0) is the region's top right, (0, 1) its top left.
    auto rotated = Texture::fromTexture(parent, Rectangle(10, 20, 40, 20), std::nullopt, true);
    EXPECT_EQ(rotated->width(), 20);
    EXPECT_EQ(rotated->height(), 40);
    const Point topRight = mapped(*rotated, 0, 0);
    EXPECT_NEAR(topRight.x, 0.5, 1e-12);
    EXPECT_NEAR(topRight.y, 0.4, 1e-12);
    const Point topLeft = mapped(*rotated, 0, 1);
    EXPECT_NEAR(topLeft.x, 0.1, 1e-12);
    EXPECT_NEAR(topLeft.y, 0.4, 1e-12);

    // Nested: through both matrices, its own first.
    auto nested = Texture::fromTexture(sub, Rectangle(20, 10, 20, 10));
    const Point q = mapped(*nested, 0, 0);
    EXPECT_NEAR(q.x, 0.3, 1e-12);
    EXPECT_NEAR(q.y, 0.6, 1e-12);
}

TEST_F(SubTextureTest, TexCoordRunsAndFrames) {
    auto parent = Texture::empty(100, 100, true, false, false, 1);
    auto sub = Texture::fromTexture(parent, Rectangle(0, 0, 50, 50));
    std::vector<double> flat{1, 1, 1, 1, 1, 1, 1, 1};
    sub->adjustTexCoords(flat);
    EXPECT_EQ(flat, std::vector<double>(8, 0.5));

    VertexData quad(4);
    for (int i = 0; i < 4; ++i) quad.setTexCoords(i, 1, 1);
    sub->adjustTexCoords(quad.rawData(), 6, 6);
    Point tex;
    // The last vertex is read to show that the run reached the end of the data.
    quad.getTexCoords(3, tex);
    EXPECT_EQ(tex, Point(0.5, 0.5));
    // The last argument counts the pairs. Five are asked for where the quad has four, so the call
    // throws.
    EXPECT_THROW(sub->adjustTexCoords(quad.rawData(), 6, 6, 5), platform::RangeError);

    // A trimmed 30 x 20 picture inside a 40 x 30 frame, 5 in from the left and 4 from the top.
    auto framed = Texture::fromTexture(parent, Rectangle(0, 0, 30, 20), Rectangle(-5, -4, 40, 30));
    VertexData corners(4);
    corners.setPosition(1, 40, 0);
    corners.setPosition(2, 0, 30);
    corners.setPosition(3, 40, 30);
    // The corners shrink from the frame to the trimmed picture: the first moves in by (5, 4), and
    // the last goes from (40, 30) to 5 + 30 and 4 + 20.
    framed->adjustVertexData(corners, 0, 4);
    Point pos;
    corners.getPosition(0, pos);
    EXPECT_EQ(pos, Point(5, 4));
    corners.getPosition(3, pos);
    EXPECT_EQ(pos, Point(35, 24));
    // Six vertices are not a single quad, so the corners of the frame cannot be assigned and the
    // call is refused.
    VertexData six(6);
    try {
        framed->adjustVertexData(six, 0, 6);
        ADD_FAILURE();
    } catch (const platform::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Textures with a frame can only be used on quads");
    }
    sub->adjustVertexData(six, 0, 6);  // no frame: any count
    EXPECT_EQ(framed->frame(), Rectangle(-5, -4, 40, 30));
    EXPECT_EQ(sub->frame(), std::nullopt);
}

TEST_F(SubTextureTest, OwnedParentsGoWithTheSubTexture) {
    // With mip maps, 5 x 5 must be padded, so this is a sub-texture that owns its root.
    auto padded = Texture::empty(5, 5, true, true, false, 1);
    auto* root = padded->root();
    // A sub-texture made from an existing texture does not own it, so disposing this one must
    // leave the root alive; disposing the padded one then takes the root along.
    auto shared = Texture::fromTexture(padded);
    shared->dispose();
    EXPECT_FALSE(root->base()->disposed());
    padded->dispose();
    EXPECT_TRUE(root->base()->disposed());
}
