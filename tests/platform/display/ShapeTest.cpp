/*
 * Checks how shapes and sprites draw, nest and report change. Drawing tests rasterize into a
 * buffer and compare its inked extent and chosen pixels with the geometry, including what a
 * parent's transform adds. The tree test takes one sprite through a chain of moves in which each
 * step depends on the order left by the last. Others cover the revision counter, which lets a
 * cached picture be reused, and the glow filter.
 */
#include "platform/display/Shape.h"

#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/display/Sprite.h"
#include "platform/filters/GlowFilter.h"
#include "support/PixelBuffer.h"

using platform::make;
using platform::Ref;
using platform::display::DisplayObject;
using platform::display::RasterTransform;
using platform::display::Shape;
using platform::display::Sprite;
using testing_support::PixelBuffer;

TEST(Shape, FilledCircleCoversItsDiscOnly) {
    auto shape = make<Shape>();
    shape->graphics()->beginFill(0x00FF00, 1.0);
    shape->graphics()->drawCircle(20, 20, 10);
    shape->graphics()->endFill();
    PixelBuffer buf(40, 40);
    shape->rasterize(buf.target, RasterTransform{});
    EXPECT_EQ(buf.at(20, 20), 0xFF00FF00u);
    EXPECT_EQ(buf.at(20, 12), 0xFF00FF00u);
    EXPECT_EQ(buf.alphaAt(20, 5), 0u);
    // The middle of this pixel is about 12 from the centre, beyond the radius of 10, although the
    // pixel lies within the circle's bounding square.
    EXPECT_EQ(buf.alphaAt(28, 28), 0u) << "outside the disc, inside its box";
    auto e = buf.extent();
    EXPECT_EQ(e.left, 10);
    // The right side is exclusive: the disc fills columns 10 to 29.
    EXPECT_EQ(e.right, 30);
    // The disc's area is pi r^2 (about 314 pixels); edge pixels are partly covered.
    EXPECT_NEAR(buf.inked(), 314, 40);
    EXPECT_EQ(shape->width(), 20);
}

TEST(Shape, RingIsACircleWithALineStyleAndNoFill) {
    auto shape = make<Shape>();
    shape->graphics()->lineStyle(2, 0xFFFFFF, 1.0);
    shape->graphics()->drawCircle(20, 20, 10);
    PixelBuffer buf(40, 40);
    shape->rasterize(buf.target, RasterTransform{});
    EXPECT_EQ(buf.alphaAt(20, 20), 0u) << "hollow centre";
    // The line covers distances 9 to 11 from the centre, so column 30 is on it. Alpha is only
    // given a lower bound because the curve may cover such pixels partly.
    EXPECT_EQ(buf.at(30, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(buf.alphaAt(30, 20), 100u);
    EXPECT_GT(buf.alphaAt(20, 10), 100u);
    EXPECT_EQ(buf.alphaAt(20, 15), 0u);
    EXPECT_DOUBLE_EQ(shape->width(), 22) << "the line's half-width on each side counts";
}

TEST(Shape, AlphaPositionScaleAndVisibilityApply) {
    auto root = make<Sprite>();
    auto shape = make<Shape>();
    shape->graphics()->beginFill(0xFF0000, 0.5);
    shape->graphics()->drawRect(0, 0, 10, 10);
    root->addChild(shape);
    root->setX(5);
    root->setScaleX(2);
    root->setScaleY(2);
    shape->setX(1);
    PixelBuffer buf(40, 40);
    root->rasterize(buf.target, RasterTransform{});
    auto e = buf.extent();
    // The child's x is scaled by its parent before the parent's own x is added: 5 + 1 * 2 = 7 on
    // the left and 5 + (1 + 10) * 2 = 27 on the right.
    EXPECT_EQ(e.left, 7);
    EXPECT_EQ(e.right, 27);
    EXPECT_EQ(e.bottom, 20);
    EXPECT_NEAR(static_cast<int>(buf.alphaAt(10, 10)), 128, 1);
    // Width is measured after the sprite's own scale, 10 * 2, and its position plays no part.
    EXPECT_EQ(root->width(), 20);

    PixelBuffer hidden(40, 40);
    // Only the child is hidden; the root stays visible but has nothing of its own to draw.
    shape->setVisible(false);
    root->rasterize(hidden.target, RasterTransform{});
    EXPECT_EQ(hidden.inked(), 0);
}

TEST(Sprite, ChildrenAreOrderedAndChecked) {
    auto root = make<Sprite>();
    auto a = make<Shape>(), b = make<Shape>(), c = make<Shape>();
    root->addChild(a);
    root->addChild(b);
    // Inserting at 0 pushes the others up, so the order is now c, a, b.
    root->addChildAt(c, 0);
    EXPECT_EQ(root->numChildren(), 3);
    EXPECT_EQ(root->getChildAt(0), c.get());
    EXPECT_EQ(root->getChildIndex(b), 2);
    EXPECT_EQ(b->parent(), root.get());
    // Adding an existing child moves it instead of listing it twice: the order becomes a, b, c.
    root->addChild(c);  // moving to the top
    EXPECT_EQ(root->getChildIndex(c), 2);
    // There are three children, so index 4 lies past the end.
    EXPECT_THROW(root->addChildAt(a, 4), platform::RangeError);
    auto other = make<Sprite>();
    EXPECT_THROW(root->removeChild(other), platform::ArgumentError);
    root->addChild(other);
    // other is already inside root, so this would make root its own descendant.
    EXPECT_THROW(other->addChild(root), platform::ArgumentError);
    // An object has one parent at a time, so this also takes a out of root. That leaves b, c and
    // other, which is why the count is 3 and index 0 is b.
    other->addChild(a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(root->numChildren(), 3);
    Ref<DisplayObject> removed = root->removeChildAt(0);
    EXPECT_EQ(removed.get(), b.get());
    EXPECT_EQ(b->parent(), nullptr);
    // a is now a grandchild, so contains looks below the direct children.
    EXPECT_TRUE(root->contains(a));
}

TEST(Sprite, ChangesAdvanceTheRevision) {
    auto s = make<Sprite>();
    // The counter is static and shared by all display objects, so the tests compare it with an
    // earlier reading rather than with a fixed number.
    uint64_t r = DisplayObject::revision();
    s->graphics()->beginFill(0);
    s->graphics()->drawRect(0, 0, 1, 1);
    EXPECT_GT(DisplayObject::revision(), r);
    r = DisplayObject::revision();
    s->setAlpha(0.5);
    EXPECT_GT(DisplayObject::revision(), r);
    // Set again to what it already is (a layout that places its objects every frame), nothing
    // changed: a cached picture of the overlay stays good.
    s->setX(4);
    s->setVisible(false);
    // Reading the counter after the last real change sets the baseline. Y and the scales are then
    // set to defaults that were never altered, the rest to values given above.
    r = DisplayObject::revision();
    s->setX(4);
    s->setY(0);
    s->setScaleX(1);
    s->setScaleY(1);
    s->setAlpha(0.5);
    s->setVisible(false);
    EXPECT_EQ(DisplayObject::revision(), r);
    // Shows that a real change still counts after the repeated values were ignored.
    s->setY(1);
    EXPECT_GT(DisplayObject::revision(), r);
}

TEST(GlowFilter, HaloSurroundsTheObject) {
    auto shape = make<Shape>();
    shape->graphics()->beginFill(0xFFFFFF);
    shape->graphics()->drawRect(20, 20, 10, 10);
    PixelBuffer plain(50, 50);
    // Drawn once before the filter is set, to have a picture without the halo for comparison.
    shape->rasterize(plain.target, RasterTransform{});
    shape->setFilters({make<platform::filters::GlowFilter>(0xFF0000, 1.0, 8, 8, 2)});
    PixelBuffer glowing(50, 50);
    shape->rasterize(glowing.target, RasterTransform{});
    EXPECT_EQ(glowing.at(25, 25), 0xFFFFFFFFu) << "the object stays on top";
    // Column 18 is outside the rectangle, which starts at 20, so ink found there can only come
    // from the glow.
    EXPECT_EQ(plain.alphaAt(18, 25), 0u);
    EXPECT_GT(glowing.alphaAt(18, 25), 0u);
    EXPECT_EQ(glowing.at(18, 25) & 0xFFFFFF, 0xFF0000u);
    EXPECT_GT(glowing.inked(), plain.inked());
}
