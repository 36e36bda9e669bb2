/*
 * Checks how a texture is cut into nine sub-textures by a grid rectangle that marks the middle
 * cell. The outer cells take what the grid leaves on each side, and all nine refer to the one
 * parent texture without owning it.
 */
#include "toolkit/textures/Scale9Textures.h"

#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/textures/SubTexture.h"

using namespace engine_test;
using engine::textures::SubTexture;
using engine::textures::Texture;
using platform::geom::Rectangle;
using toolkit::textures::Scale9Textures;

namespace {
using Scale9TexturesTest = EngineFixture;
}

TEST_F(Scale9TexturesTest, CutsNineRegionsByTheGrid) {
    auto texture = Texture::empty(100, 60);
    // The grid spans x 20 to 80 and y 20 to 40 of 100 x 60, so the columns are 20, 60 and 20 wide
    // and each row is 20 high. The tables below go row by row in the order of the cells.
    auto textures = make<Scale9Textures>(texture, Rectangle(20, 20, 60, 20));
    const Texture* cells[] = {
        textures->topLeft(),    textures->topCenter(),    textures->topRight(),
        textures->middleLeft(), textures->middleCenter(), textures->middleRight(),
        textures->bottomLeft(), textures->bottomCenter(), textures->bottomRight()};
    const double sizes[][2] = {{20, 20}, {60, 20}, {20, 20}, {20, 20}, {60, 20},
                               {20, 20}, {20, 20}, {60, 20}, {20, 20}};
    const double origins[][2] = {{0, 0},   {20, 0}, {80, 0},  {0, 20}, {20, 20},
                                 {80, 20}, {0, 40}, {20, 40}, {80, 40}};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        auto* sub = dynamic_cast<const SubTexture*>(cells[i]);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->parent(), texture.get());
        EXPECT_FALSE(sub->ownsParent());
        EXPECT_FALSE(sub->frame());
        EXPECT_DOUBLE_EQ(sub->width(), sizes[i][0]);
        EXPECT_DOUBLE_EQ(sub->height(), sizes[i][1]);
        // Clipping is a fraction of the parent: a cell starting at x 80 has 0.8, which times 100
        // gives 80 again, within rounding error.
        const Rectangle clip = sub->clipping();
        EXPECT_NEAR(clip.x * 100, origins[i][0], 1e-9);
        EXPECT_NEAR(clip.y * 60, origins[i][1], 1e-9);
    }
    // Equal addresses mean that repeated calls return the same rectangle, not a new copy.
    EXPECT_EQ(&textures->testFrame(), &textures->testFrame());
    EXPECT_EQ(textures->testFrame(), Rectangle(0, 0, 100, 60));
    // A grid past the texture gives negative sizes, kept as they are.
    auto past = make<Scale9Textures>(texture, Rectangle(50, 10, 60, 10));
    // The right column gets 100 - (50 + 60) = -10.
    EXPECT_DOUBLE_EQ(past->topRight()->width(), -10);
    EXPECT_THROW(make<Scale9Textures>(nullptr, Rectangle()), platform::NullReferenceError);
}
