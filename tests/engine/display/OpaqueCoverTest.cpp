#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/FrameStats.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/Image.h"
#include "engine/display/OpaqueCover.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/filters/BlurFilter.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"

using engine::core::FrameStats;
using engine::core::RenderSupport;
using engine::display::DisplayObject;
using engine::display::Image;
using engine::display::Quad;
using engine::display::Sprite;
using engine::textures::Texture;
using engine_test::EngineFixture;
using platform::make;
using platform::Ref;
using platform::display::BitmapData;
using platform::geom::Rectangle;

namespace {

// Every case is drawn with the opaque shortcuts (drawing without blending, leaving out what a
// cover hides) and without them; the pixels must be the same. The shortcuts' own use is told
// by the draw calls: the red quad below a cover is left out exactly when `covered`.
class OpaqueCoverTest : public EngineFixture {
public:
    // An opaque blue picture of the target's size beside a half-transparent green one.
    Ref<Texture> blueThenGreen() {
        auto bmp = make<BitmapData>(2 * W, H, true, 0);
        bmp->fillRect(Rectangle(0, 0, W, H), 0xFF0000FF);
        bmp->fillRect(Rectangle(W, 0, W, H), 0x8000FF00);
        return Texture::fromBitmapData(bmp, false);
    }
    Ref<Texture> blue() {
        return Texture::fromBitmapData(make<BitmapData>(W, H, false, 0xFF0000FF), false);
    }
    // The blue picture enlarged and turned about the target's centre: its box covers the
    // target, its corners do not.
    Ref<Sprite> rotatedBlue(bool flattened) {
        auto sprite = make<Sprite>();
        auto image = make<Image>(blue());
        image->setPivotX(W / 2);
        image->setPivotY(H / 2);
        image->setScaleX(1.3);
        image->setScaleY(1.3);
        image->setRotation(0.5);
        image->setX(W / 2);
        image->setY(H / 2);
        sprite->addChild(image);
        if (flattened) sprite->flatten();
        return sprite;
    }

protected:
    void TearDown() override {
        RenderSupport::setOpaqueShortcuts(true);
        EngineFixture::TearDown();
    }

    // Red over the whole target, then `top`, in one container (the stage's root).
    Ref<engine_test::Group> overRed(DisplayObject& top) {
        auto root = make<engine_test::Group>();
        root->addChild(make<Quad>(W, H, 0xFF0000));
        root->addChild(&top);
        return root;
    }

    struct Drawn {
        std::vector<uint32_t> pixels;
        int64_t drawCalls = 0;
        int64_t quads = 0;
    };
    Drawn draw(DisplayObject& scene, bool shortcuts) {
        RenderSupport::setOpaqueShortcuts(shortcuts);
        FrameStats::reset();
        FrameStats::setEnabled(true);
        renderFrame(scene);
        FrameStats::setEnabled(false);
        Drawn drawn{colours(), FrameStats::current().drawCalls, FrameStats::current().quads};
        RenderSupport::setOpaqueShortcuts(true);
        return drawn;
    }

    // Draws the scene both ways; returns whether the shortcut left something out (drew fewer
    // quads with `byQuads`, else fewer draw calls).
    bool expectSamePixels(DisplayObject& scene, bool byQuads = false) {
        // The software rasteriser draws a new program's first pixels by its general path and
        // later ones by its fast path, a step apart where a tint mixes colours: both ways are
        // compared once it has settled.
        draw(scene, false);
        const Drawn reference = draw(scene, false);
        const Drawn fast = draw(scene, true);
        int wrong = 0;
        for (size_t i = 0; i < reference.pixels.size(); ++i)
            if (reference.pixels[i] != fast.pixels[i]) ++wrong;
        EXPECT_EQ(wrong, 0) << "pixels differ with the shortcuts on, e.g. at the first: "
                            << std::hex << firstDifference(reference.pixels, fast.pixels);
        return byQuads ? fast.quads < reference.quads : fast.drawCalls < reference.drawCalls;
    }

    static std::string firstDifference(const std::vector<uint32_t>& a,
                                       const std::vector<uint32_t>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return std::to_string(i % W) + "," + std::to_string(i / W) + ": " +
                       std::to_string(a[i]) + " vs " + std::to_string(b[i]);
        return "none";
    }
};

}  // namespace

// Objects that cover the target, or seem to by a measure other than what they draw.
TEST_F(OpaqueCoverTest, ShortcutsDrawTheSamePixelsAsBlendingEverything) {
    struct Case {
        const char* name;
        std::function<Ref<DisplayObject>(OpaqueCoverTest&)> top;
        bool covered;
    };
    const Case cases[] = {
        {"an opaque picture", [](OpaqueCoverTest& t) { return make<Image>(t.blue()); }, true},
        {"a trimmed frame: the picture fills the left half of its frame",
         [](OpaqueCoverTest& t) {
             auto region =
                 Texture::fromTexture(t.blue(), Rectangle(0, 0, W / 2, H), Rectangle(0, 0, W, H));
             return make<Image>(region);
         },
         false},
        {"texture coordinates past an opaque region into a transparent one",
         [](OpaqueCoverTest& t) {
             auto image =
                 make<Image>(Texture::fromTexture(t.blueThenGreen(), Rectangle(0, 0, W, H)));
             image->setTexCoordsTo(1, 2, 0);
             image->setTexCoordsTo(3, 2, 1);
             return image;
         },
         false},
        {"rotated so that its box covers the target but not its corners",
         [](OpaqueCoverTest& t) { return t.rotatedBlue(false); }, false},
        {"the same rotated picture in a flattened sprite",
         [](OpaqueCoverTest& t) { return t.rotatedBlue(true); }, false},
        {"an opaque picture in a flattened sprite",
         [](OpaqueCoverTest& t) {
             auto sprite = make<Sprite>();
             sprite->addChild(make<Quad>(4, 4, 0x00FF00));
             sprite->addChild(make<Image>(t.blue()));
             sprite->flatten();
             return sprite;
         },
         true},
        {"a flattened picture with a transparent vertex",
         [](OpaqueCoverTest& t) {
             auto sprite = make<Sprite>();
             auto image = make<Image>(t.blue());
             image->setVertexAlpha(3, 0.5);
             sprite->addChild(image);
             sprite->flatten();
             return sprite;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DisplayObject> top = c.top(*this);
        Ref<engine_test::Group> scene = overRed(*top);
        EXPECT_EQ(expectSamePixels(*scene), c.covered);
    }
}

// A fading container blends its cover over what lies below it: nothing may be left out.
TEST_F(OpaqueCoverTest, NothingIsLeftOutUnderAFadingParent) {
    auto image = make<Image>(blue());
    Ref<engine_test::Group> scene = overRed(*image);
    scene->setAlpha(0.5);
    EXPECT_FALSE(expectSamePixels(*scene));
    // Faded one level further up: the container that searches is opaque, its child is not.
    auto outer = make<engine_test::Group>();
    outer->addChild(make<Quad>(W, H, 0x00FF00));
    outer->addChild(scene);
    EXPECT_FALSE(expectSamePixels(*outer));
    scene->setAlpha(1.0);
    EXPECT_TRUE(expectSamePixels(*outer));
}

// Opacity follows the texture's content: a picture uploaded anew with transparent texels is
// blended, by an image and by batches compiled before the upload.
TEST_F(OpaqueCoverTest, OpacityFollowsContentUploadedLater) {
    auto texture = blue();
    auto image = make<Image>(texture);
    auto sprite = make<Sprite>();
    sprite->addChild(make<Image>(texture));
    sprite->flatten();
    auto plain = overRed(*image);
    auto flattened = overRed(*sprite);
    EXPECT_TRUE(expectSamePixels(*plain));
    EXPECT_TRUE(expectSamePixels(*flattened));

    auto transparent = make<BitmapData>(W, H, true, 0x400000FF);
    texture->root()->uploadBitmapData(transparent);
    EXPECT_FALSE(expectSamePixels(*plain));
    EXPECT_FALSE(expectSamePixels(*flattened));
    // Without the search, the batch alone must blend.
    EXPECT_EQ(draw(*sprite, true).pixels, draw(*sprite, false).pixels);
}

namespace {

// Pictures of 8 x 8 texels, every texel another colour, so that a wrong one shows.
Ref<Texture> texelPicture(uint32_t alphaOfOneTexel = 0xFF) {
    auto bmp = make<BitmapData>(8, 8, true, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bmp->setPixel32(x, y,
                            0xFF000000u | uint32_t(x * 30) << 16 | uint32_t(y * 30) << 8 | 0x80);
    bmp->setPixel32(3, 3, alphaOfOneTexel << 24 | 0x00FF00);
    return Texture::fromBitmapData(bmp, false);
}

Ref<Image> placedImage(Texture* texture, double x, double y, double width, double height) {
    auto image = make<Image>(texture);
    image->setX(x);
    image->setY(y);
    image->setWidth(width);
    image->setHeight(height);
    return image;
}

}  // namespace

// A container of many children leaves out the images that opaque images drawn after them
// hide. Each case draws a red picture (the candidate) at (6, 4), 8 x 8, then what is meant to
// hide it, over enough invisible quads to make the container search.
TEST_F(OpaqueCoverTest, ImagesUnderOpaqueImagesAreLeftOutWithTheSamePixels) {
    struct Case {
        const char* name;
        std::function<void(engine_test::Group&, Image& candidate)> build;
        bool hidden;
    };
    const Ref<Texture> opaque = texelPicture();
    const Ref<Texture> holed = texelPicture(0x00);
    auto add = [](engine_test::Group& g, Ref<DisplayObject> o) { g.addChild(o); };
    const Case cases[] = {
        {"two opaque pictures that meet over it",
         [&](engine_test::Group& g, Image&) {
             add(g, placedImage(opaque, 4, 2, 6, 12));
             add(g, placedImage(opaque, 10, 2, 6, 12));
         },
         true},
        {"the same with half a pixel between them",
         [&](engine_test::Group& g, Image&) {
             add(g, placedImage(opaque, 4, 2, 6, 12));
             add(g, placedImage(opaque, 10.5, 2, 6, 12));
         },
         false},
        {"one on fractional pixels whose whole pixels reach over it",
         [&](engine_test::Group& g, Image& candidate) {
             candidate.setX(6.3);
             candidate.setY(4.6);
             add(g, placedImage(opaque, 5.2, 3.1, 10, 10));
         },
         true},
        {"one a pixel short, the candidate on fractional pixels",
         [&](engine_test::Group& g, Image& candidate) {
             candidate.setX(6.3);
             add(g, placedImage(opaque, 5.2, 3.1, 9, 10));
         },
         false},
        {"mirrored",
         [&](engine_test::Group& g, Image&) {
             auto image = placedImage(opaque, 16, 2, 12, 12);
             image->setScaleX(-image->scaleX());
             add(g, image);
         },
         true},
        {"one with a transparent texel",
         [&](engine_test::Group& g, Image&) { add(g, placedImage(holed, 4, 2, 12, 12)); }, false},
        {"one at alpha 0.99",
         [&](engine_test::Group& g, Image&) {
             auto image = placedImage(opaque, 4, 2, 12, 12);
             image->setAlpha(0.99);
             add(g, image);
         },
         false},
        {"one added",
         [&](engine_test::Group& g, Image&) {
             auto image = placedImage(opaque, 4, 2, 12, 12);
             image->setBlendMode("add");
             add(g, image);
         },
         false},
        {"one turned a little",
         [&](engine_test::Group& g, Image&) {
             auto image = placedImage(opaque, 4, 0, 14, 14);
             image->setRotation(0.05);
             add(g, image);
         },
         false},
        {"one with a filter",
         [&](engine_test::Group& g, Image&) {
             auto image = placedImage(opaque, 4, 2, 12, 12);
             image->setFilter(make<engine::filters::BlurFilter>(0.5, 0.5));
             add(g, image);
         },
         false},
        {"the candidate glowing past its picture",
         [&](engine_test::Group& g, Image& candidate) {
             candidate.setFilter(engine::filters::BlurFilter::createGlow(0x00FF00, 1, 4));
             add(g, placedImage(opaque, 4, 2, 12, 12));
         },
         false},
        {"a trimmed frame whose picture fills its left half",
         [&](engine_test::Group& g, Image&) {
             add(g, make<Image>(Texture::fromTexture(opaque, Rectangle(0, 0, 4, 8),
                                                     Rectangle(0, 0, 8, 8))));
             static_cast<Image*>(g.getChildAt(g.numChildren() - 1))->setScaleX(3);
             g.getChildAt(g.numChildren() - 1)->setScaleY(3);
         },
         false},
        {"texture coordinates past an opaque region into a transparent one",
         [&](engine_test::Group& g, Image&) {
             auto image = make<Image>(Texture::fromTexture(blueThenGreen(), Rectangle(0, 0, W, H)));
             image->setTexCoordsTo(1, 2, 0);
             image->setTexCoordsTo(3, 2, 1);
             add(g, image);
         },
         false},
        {"an opaque picture inside a child container",
         [&](engine_test::Group& g, Image&) {
             auto inner = make<engine_test::Group>();
             inner->addChild(placedImage(opaque, 4, 2, 12, 12));
             add(g, inner);
         },
         false},
        {"an opaque picture below it",
         [&](engine_test::Group& g, Image& candidate) {
             g.addChildAt(placedImage(opaque, 4, 2, 12, 12), g.getChildIndex(&candidate));
         },
         false},
        {"off the target", [&](engine_test::Group&, Image& candidate) { candidate.setX(-40); },
         true},
        {"under a transparent picture under an opaque one",
         [&](engine_test::Group& g, Image&) {
             add(g, placedImage(holed, 0, 0, 20, 16));
             add(g, placedImage(opaque, 4, 2, 12, 12));
         },
         true},
    };
    auto red = Texture::fromBitmapData(make<BitmapData>(8, 8, false, 0xFFFF0000), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = make<engine_test::Group>();
        // Filtered objects draw on a stage only.
        auto stage = make<engine::display::Stage>(W, H);
        stage->addChild(scene);
        scene->addChild(make<Quad>(W, H, 0x0000FF));
        for (int i = 0; i < 40; ++i) {
            auto invisible = make<Quad>(1, 1, 0xFFFFFF);
            invisible->setAlpha(0);
            scene->addChild(invisible);
        }
        auto candidate = placedImage(red, 6, 4, 8, 8);
        scene->addChild(candidate);
        c.build(*scene, *candidate);
        EXPECT_EQ(expectSamePixels(*scene, true), c.hidden);
    }
}

// A pile of pictures at random places, sizes, turns, alphas and modes: the same pixels with
// the hidden ones left out, and some are.
TEST_F(OpaqueCoverTest, APileOfPicturesDrawsTheSamePixelsWithTheHiddenOnesLeftOut) {
    const Ref<Texture> textures[] = {texelPicture(), texelPicture(0x00), texelPicture(0x80)};
    const char* modes[] = {"auto", "auto", "auto", "normal", "add", "multiply", "none"};
    uint32_t seed = 20261228;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    auto pile = make<engine_test::Group>();
    for (int i = 0; i < 300; ++i) {
        auto image =
            placedImage(textures[next(4) == 0 ? 1 + next(2) : 0], next(40 * 4) / 4.0 - 6,
                        next(24 * 4) / 4.0 - 6, 2 + next(12 * 3) / 3.0, 2 + next(12 * 3) / 3.0);
        if (next(8) == 0) image->setRotation(next(100) / 100.0);
        if (next(8) == 0) image->setAlpha(next(100) / 100.0);
        image->setBlendMode(modes[next(7)]);
        pile->addChild(image);
    }
    EXPECT_TRUE(expectSamePixels(*pile, true));
}

// The covered pixels of a target wider than a word: a rectangle covers the pixels wholly
// inside it and is covered when every pixel it touches is.
TEST(CoveredPixelsTest, RectanglesCoverTheirWholePixelsAndAreCoveredByAllTheyTouch) {
    engine::display::CoveredPixels covered;
    covered.reset(200, 6);
    int64_t budget = 1000;
    covered.add(Rectangle(10.5, 0, 120, 3), budget);  // columns 11 ... 129, rows 0 ... 2
    covered.add(Rectangle(0, 3, 200, 0.9), budget);   // no whole row
    covered.add(Rectangle(-50, 4, 400, 1), budget);   // row 4, clamped
    struct Case {
        Rectangle rect;
        bool covered;
    };
    const Case cases[] = {
        {Rectangle(11, 0, 119, 3), true},    {Rectangle(10.9, 0, 5, 1), false},
        {Rectangle(63, 1, 2, 1), true},      {Rectangle(127, 0, 2.5, 1), true},
        {Rectangle(128, 0, 2.01, 1), false}, {Rectangle(11, 2, 5, 1.5), false},
        {Rectangle(0, 4, 200, 1), true},     {Rectangle(0, 4, 200, 1.01), false},
        {Rectangle(-20, 0, 5, 5), true},     {Rectangle(0, 7, 5, 5), true},
        {Rectangle(NAN, 0, 5, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + " " +
                     std::to_string(c.rect.width) + "x" + std::to_string(c.rect.height));
        EXPECT_EQ(covered.covers(c.rect, budget), c.covered);
    }
    EXPECT_LT(budget, 1000);
}
