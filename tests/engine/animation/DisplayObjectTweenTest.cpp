/*
 * Tweens a display object through a Juggler to show that animated values go through its setters,
 * so that matrix and scale follow.
 */
#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/display/TreeDoubles.h"

namespace engine::animation {
namespace {

using platform::make;

TEST(DisplayObjectTween, MovesFadesAndResizesThroughTheRealSetters) {
    auto juggler = make<Juggler>();
    auto box = make<tree_doubles::Box>(10, 10);
    box->setX(20);
    juggler->tween(box, 1.0, {{"x", 120}, {"alpha", 0}, {"width", 30}});

    juggler->advanceTime(0.5);
    // Half way from 20 to 120 is 70; the width goes from 10 to 20, hence a scale of 2.
    EXPECT_DOUBLE_EQ(box->x(), 70);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(box->transformationMatrix().tx, 70);
    EXPECT_DOUBLE_EQ(box->scaleX(), 2);

    juggler->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x(), 120);
    EXPECT_DOUBLE_EQ(box->alpha(), 0);
    EXPECT_DOUBLE_EQ(box->width(), 30);
    EXPECT_FALSE(juggler->containsTweens(box));
}

}  // namespace
}  // namespace engine::animation
