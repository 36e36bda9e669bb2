/*
 * Checks flattening and clipping of sprites, mostly by running frames of a live engine and reading
 * the back buffer. Drawing tests put a sprite under the root, run a frame and compare either the
 * whole picture or single pixels. The others need no frame: they look at the flatten state, the
 * stored clip rectangle, bounds and hit tests directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"

using namespace engine_test;
using engine::display::Quad;
using engine::display::Sprite;
using platform::make;
using platform::Ref;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

class SpriteTest : public RunningEngineFixture {
protected:
    // The base set-up comes first, then the engine is created at 64 x 32 and started, so each test
    // can run frames at once.
    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(64, 32);
        engineObject->start();
    }
    // Runs one frame and returns every pixel of the back buffer, which lets two frames be compared
    // as whole pictures.
    std::vector<uint32_t> frame() {
        loop().runFrames(1);
        auto bitmap = backBuffer();
        return bitmap->getVector(bitmap->rect());
    }
};

}  // namespace

// The nested sprite is rotated and translucent, and its two quads overlap, so a wrong transform,
// alpha or drawing order in the flattened form would change the picture.
TEST_F(SpriteTest, AFlattenedSpriteDrawsWhatItsChildrenDrew) {
    auto sprite = make<Sprite>();
    sprite->setX(3);
    sprite->setY(2);
    sprite->addChild(quadAt(0, 0, 20, 12, 0xFF0000).get());
    auto nested = make<Sprite>();
    nested->setRotation(0.3);
    nested->setAlpha(0.6);
    nested->addChild(quadAt(10, 4, 24, 10, 0x00C0FF).get());
    nested->addChild(quadAt(14, 0, 6, 20, 0xFFFF00).get());
    sprite->addChild(nested.get());
    root()->addChild(sprite.get());
    const std::vector<uint32_t> unflattened = frame();

    int flattenEvents = 0;
    // The listener sits on a grandchild of the flattened sprite: the event must reach the whole
    // depth, and during flatten() itself, since the count is checked before the next frame.
    nested->getChildAt(0)->addEventListener(engine::events::Event::FLATTEN,
                                            [&] { ++flattenEvents; });
    sprite->flatten();
    EXPECT_EQ(flattenEvents, 1);
    EXPECT_EQ(frame(), unflattened);
    EXPECT_EQ(frame(), unflattened);  // drawn from the compiled batches again

    // Changes to the children show only after the next flatten.
    nested->removeFromParent();
    EXPECT_EQ(frame(), unflattened);
    sprite->flatten();
    EXPECT_NE(frame(), unflattened);
    sprite->unflatten();
    EXPECT_FALSE(sprite->isFlattened());
}

// The sprite is on no stage and no frame runs, so the request alone makes it report as flattened,
// and unflatten() withdraws it.
TEST_F(SpriteTest, AFlattenRequestWaitsForARender) {
    auto sprite = make<Sprite>();
    sprite->flatten();
    EXPECT_TRUE(sprite->isFlattened());
    sprite->unflatten();
    EXPECT_FALSE(sprite->isFlattened());
}

TEST_F(SpriteTest, ClipsARotatedSpriteToTheBoxAroundItsClipRectangle) {
    auto sprite = make<Sprite>();
    // The square reaches 40 from the sprite's origin on each side, enough to cover the whole
    // target even when rotated, so any black pixel comes from the clipping.
    sprite->addChild(quadAt(-40, -40, 80, 80, 0xFFFFFF).get());
    sprite->setX(32);
    sprite->setY(16);
    sprite->setRotation(std::numbers::pi / 4);
    const Rectangle clip(-5, -5, 10, 10);
    sprite->setClipRect(&clip);
    root()->addChild(sprite.get());

    // The box around the rotated 10 x 10 square reaches 5 * sqrt(2) from the centre.
    const Rectangle bounds = sprite->getBounds(engineObject->stage());
    // The box runs from about 24.93 to 39.07 across and from 8.93 down, so column 24 and row 8
    // fall outside it.
    EXPECT_NEAR(bounds.x, 32 - 5 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(bounds.width, 10 * std::sqrt(2.0), 1e-9);
    loop().runFrames(1);
    EXPECT_EQ(colourAt(32, 16), 0xFFFFFFu);
    EXPECT_EQ(colourAt(26, 16), 0xFFFFFFu);  // outside the square, inside the box
    EXPECT_EQ(colourAt(24, 16), 0x000000u);
    EXPECT_EQ(colourAt(32, 8), 0x000000u);

    // A clip rectangle of no width hides everything, yet the sprite must still count as flattened
    // after the frame.
    const Rectangle empty(0, 0, 0, 10);
    sprite->setClipRect(&empty);
    sprite->flatten();
    loop().runFrames(1);
    EXPECT_EQ(colourAt(32, 16), 0x000000u);
    EXPECT_TRUE(sprite->isFlattened());
}

TEST_F(SpriteTest, KeepsItsOwnCopyOfTheClipRectangle) {
    auto sprite = make<Sprite>();
    sprite->addChild(quadAt(0, 0, 50, 50, 0).get());
    Rectangle clip(0, 0, 10, 10);
    sprite->setClipRect(&clip);
    // The pointer is kept to show that a later setClipRect updates this same object, while
    // changing the caller's rectangle in between has no effect on the sprite.
    const Rectangle* own = sprite->clipRect();
    clip.width = 40;
    EXPECT_EQ(sprite->clipRect()->width, 10);
    sprite->setClipRect(&clip);
    EXPECT_EQ(own->width, 40);  // copied into the same object

    // The child is 50 wide, so x = 45 lies on it and is missed only because the clip ends at 40.
    // The bounds are cut in the same way, from 50 x 50 to 40 x 10.
    EXPECT_EQ(sprite->hitTest(Point(45, 5)), nullptr);
    EXPECT_NE(sprite->hitTest(Point(39, 5)), nullptr);
    EXPECT_EQ(sprite->hitTest(Point(40, 5)), nullptr);  // right edge out
    EXPECT_EQ(sprite->getBounds(sprite.get()), Rectangle(0, 0, 40, 10));

    // Null removes the clipping, and the point at 45 hits the child again.
    sprite->setClipRect(nullptr);
    EXPECT_EQ(sprite->clipRect(), nullptr);
    EXPECT_FALSE(sprite->getClipRect(sprite.get()).has_value());
    EXPECT_NE(sprite->hitTest(Point(45, 5)), nullptr);
}
