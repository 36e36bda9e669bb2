#include "toolkit/display/Scale9Image.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "platform/Error.h"
#include "toolkit/textures/Scale9Textures.h"

using namespace engine_test;
using engine::display::Image;
using engine::display::QuadBatch;
using engine::textures::Texture;
using platform::geom::Point;
using platform::geom::Rectangle;
using toolkit::display::Scale9Image;
using toolkit::textures::Scale9Textures;

namespace {

class Scale9ImageTest : public EngineFixture {
protected:
    // A nine-slice image of a texture of that size (points) at that scale, with the grid.
    Ref<Scale9Image> image(double w, double h, const Rectangle& grid, double scale = 1,
                           double textureScale = 1) {
        textures = make<Scale9Textures>(Texture::empty(w, h, true, false, false, scale), grid);
        return make<Scale9Image>(textures, textureScale);
    }
    static QuadBatch* batchOf(Scale9Image& s) {
        return s.numChildren() ? dynamic_cast<QuadBatch*>(s.getChildAt(0)) : nullptr;
    }
    // The placed rectangles of the batch's quads, in order.
    static std::vector<Rectangle> quads(QuadBatch& batch) {
        std::vector<Rectangle> out;
        for (int q = 0; q < batch.numQuads(); ++q) out.push_back(quadRect(batch, q));
        return out;
    }
    static Rectangle quadRect(QuadBatch& batch, int q) { return batch.getQuadBounds(q); }
    Ref<Scale9Textures> textures;
};

}  // namespace

TEST_F(Scale9ImageTest, LaysOutColumnsAndRowsForTheSize) {
    struct Case {
        const char* what;
        double textureScale, scale, width, height;
        std::vector<Rectangle> cells;  // in batch order
    };
    const Case cases[] = {
        {"stretched",
         1,
         1,
         200,
         60,
         {{0, 0, 20, 20},
          {20, 0, 160, 20},
          {180, 0, 20, 20},
          {0, 20, 20, 20},
          {20, 20, 160, 20},
          {180, 20, 20, 20},
          {0, 40, 20, 20},
          {20, 40, 160, 20},
          {180, 40, 20, 20}}},
        {"texture scale 2",
         2,
         1,
         200,
         100,
         {{0, 0, 40, 40},
          {40, 0, 120, 40},
          {160, 0, 40, 40},
          {0, 40, 40, 20},
          {40, 40, 120, 20},
          {160, 40, 40, 20},
          {0, 60, 40, 40},
          {40, 60, 120, 40},
          {160, 60, 40, 40}}},
        // A texture of scale 2 has the same size in points: the layout is the same.
        {"texture of scale 2",
         1,
         2,
         200,
         60,
         {{0, 0, 20, 20},
          {20, 0, 160, 20},
          {180, 0, 20, 20},
          {0, 20, 20, 20},
          {20, 20, 160, 20},
          {180, 20, 20, 20},
          {0, 40, 20, 20},
          {20, 40, 160, 20},
          {180, 40, 20, 20}}},
        // The middle row has no height: skipped.
        {"no middle row",
         1,
         1,
         100,
         40,
         {{0, 0, 20, 20},
          {20, 0, 60, 20},
          {80, 0, 20, 20},
          {0, 20, 20, 20},
          {20, 20, 60, 20},
          {80, 20, 20, 20}}},
        // Narrower than both corners: the centre column is left out, the right overlaps.
        {"too narrow",
         1,
         1,
         30,
         60,
         {{0, 0, 20, 20},
          {10, 0, 20, 20},
          {0, 20, 20, 20},
          {10, 20, 20, 20},
          {0, 40, 20, 20},
          {10, 40, 20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = image(100, 60, Rectangle(20, 20, 60, 20), c.scale, c.textureScale);
        EXPECT_EQ(s->width(), 100);
        EXPECT_EQ(s->height(), 60);
        s->setWidth(c.width);
        s->setHeight(c.height);
        s->validate();
        QuadBatch* batch = batchOf(*s);
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(s->numChildren(), 1);
        const std::vector<Rectangle> laid = quads(*batch);
        ASSERT_EQ(laid.size(), c.cells.size());
        for (size_t i = 0; i < laid.size(); ++i) {
            EXPECT_NEAR(laid[i].x, c.cells[i].x, 1e-9) << i;
            EXPECT_NEAR(laid[i].y, c.cells[i].y, 1e-9) << i;
            EXPECT_NEAR(laid[i].width, c.cells[i].width, 1e-9) << i;
            EXPECT_NEAR(laid[i].height, c.cells[i].height, 1e-9) << i;
        }
    }
}

TEST_F(Scale9ImageTest, DegenerateRowsAndColumnsAreSkipped) {
    // An image of a grid without a left column can be the first to fill a batch, and can keep
    // nine images: the empty cells are images of no size.
    auto first = image(100, 60, Rectangle(0, 20, 80, 20));
    Scale9Image::resetForTesting();
    first->validate();
    first->setUseSeparateBatch(false);
    first->validate();
    EXPECT_EQ(first->numChildren(), 9);
    EXPECT_EQ(first->getChildAt(0)->width(), 0);

    // No left column (grid x 0): the centre starts at 0 and only two columns are batched.
    auto noLeft = image(100, 60, Rectangle(0, 20, 80, 20));
    noLeft->setWidth(150);
    noLeft->validate();
    auto cells = quads(*batchOf(*noLeft));
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0], Rectangle(0, 0, 130, 20));
    EXPECT_EQ(cells[1], Rectangle(130, 0, 20, 20));
    // No top row (grid y 0): two rows.
    auto noTop = image(100, 60, Rectangle(20, 0, 60, 40));
    noTop->validate();
    cells = quads(*batchOf(*noTop));
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0], Rectangle(0, 0, 20, 40));
}

TEST_F(Scale9ImageTest, PerImageModeKeepsNineChildren) {
    auto s = image(100, 60, Rectangle(20, 20, 60, 20));
    s->setUseSeparateBatch(false);
    s->setWidth(200);
    s->setColor(0xFF0000);
    s->validate();
    ASSERT_EQ(s->numChildren(), 9);
    auto* centre = dynamic_cast<Image*>(s->getChildAt(4));
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->x(), 20);
    EXPECT_EQ(centre->y(), 20);
    EXPECT_DOUBLE_EQ(centre->width(), 160);
    EXPECT_EQ(centre->color(), 0xFF0000u);
    auto* right = dynamic_cast<Image*>(s->getChildAt(8));
    EXPECT_EQ(right->x(), 180);
    // Back to one batch: the images go, the batch comes.
    s->setUseSeparateBatch(true);
    s->validate();
    EXPECT_EQ(s->numChildren(), 1);
    EXPECT_NE(batchOf(*s), nullptr);
}

TEST_F(Scale9ImageTest, BoundsAndHitsAreTheLaidOutRectangleOnly) {
    auto s = image(100, 60, Rectangle(20, 20, 60, 20));
    auto parent = make<engine::display::Sprite>();
    parent->addChild(s);
    s->setX(10);
    s->setY(5);
    s->setScaleX(2);
    EXPECT_EQ(s->getBounds(s), Rectangle(0, 0, 100, 60));
    const Rectangle inParent = s->getBounds(parent);
    EXPECT_EQ(inParent, Rectangle(10, 5, 200, 60));
    EXPECT_EQ(s->width(), 100);  // its own width, not the scaled bounds
    EXPECT_EQ(s->hitTest(Point(99, 59)), s.get());
    EXPECT_EQ(s->hitTest(Point(100, 10)), nullptr);
    s->setTouchable(false);
    EXPECT_EQ(s->hitTest(Point(1, 1), true), nullptr);
    EXPECT_EQ(s->hitTest(Point(1, 1)), s.get());
}

TEST_F(Scale9ImageTest, BuildsOnlyWhenDrawnOrFlattenedAndOnlyAfterAChange) {
    auto s = image(100, 60, Rectangle(20, 20, 60, 20));
    s->setWidth(150);
    s->setSmoothing("none");
    EXPECT_EQ(s->numChildren(), 0);
    renderFrame(*s);
    QuadBatch* batch = batchOf(*s);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->numQuads(), 9);
    // Setting what it already has changes nothing; the batch is not refilled.
    batch->reset();
    s->setWidth(150);
    s->setTextures(textures);
    renderFrame(*s);
    EXPECT_EQ(batch->numQuads(), 0);
    // Another texture set keeps the size until readjusted.
    auto other =
        make<Scale9Textures>(Texture::empty(40, 40, true, false), Rectangle(10, 10, 20, 20));
    s->setTextures(other);
    EXPECT_EQ(s->width(), 150);
    s->readjustSize();
    EXPECT_EQ(s->width(), 40);
    // A flattened container lays it out before compiling.
    auto holder = make<engine::display::Sprite>();
    holder->addChild(s);
    holder->flatten();
    EXPECT_EQ(batch->numQuads(), 9);
    EXPECT_EQ(quadRect(*batch, 8), Rectangle(30, 30, 10, 10));
    try {
        s->setTextures(nullptr);
        ADD_FAILURE();
    } catch (const platform::IllegalOperationError& e) {
        EXPECT_EQ(e.message(), "Scale9Image textures cannot be null.");
    }
}
