#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/FrameStats.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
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
    };
    Drawn draw(DisplayObject& scene, bool shortcuts) {
        RenderSupport::setOpaqueShortcuts(shortcuts);
        FrameStats::reset();
        FrameStats::setEnabled(true);
        renderFrame(scene);
        FrameStats::setEnabled(false);
        Drawn drawn{colours(), FrameStats::current().drawCalls};
        RenderSupport::setOpaqueShortcuts(true);
        return drawn;
    }

    // Draws the scene both ways; returns whether the shortcut left something out.
    bool expectSamePixels(DisplayObject& scene) {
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
        return fast.drawCalls < reference.drawCalls;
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
