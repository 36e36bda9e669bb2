/*
 * Draws the rectangle widget in its several kinds, and the shapes from the display helpers, then
 * checks them by size, by child objects and by the colours of single pixels. Pixel checks go
 * through the fixture's show, which places the object and renders a frame before colourAt reads
 * the picture. The stage is white, so uncovered pixels read 0xFFFFFF and a blend with alpha can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include "game/Global.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/PictureFixture.h"
#include "game/utils/DisplayObjectUtils.h"

namespace game_test {
namespace {

using game::tools::DrawRectangle;
using game::utils::DisplayObjectUtils;

class DrawRectangleTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // Needs the engine that the base SetUp prepares, so it comes second.
        engineObject->stage()->setColor(0xFFFFFF);
    }
    void show(engine::display::DisplayObject* object) {
        root()->addChild(object);
        loop().runFrames(1);
    }
    static int red(uint32_t c) { return (c >> 16) & 0xFF; }
    static int green(uint32_t c) { return (c >> 8) & 0xFF; }
    static int blue(uint32_t c) { return c & 0xFF; }
};

TEST_F(DrawRectangleTest, APlainRectangleIsOneQuadAtItsAlpha) {
    auto rect = platform::make<DrawRectangle>(104, 104, 0x000000, 0.5, DrawRectangle::RECT);
    ASSERT_EQ(rect->numChildren(), 1);
    ASSERT_NE(rect->bg(), nullptr);
    EXPECT_EQ(rect->width(), 104);
    EXPECT_EQ(rect->height(), 104);
    show(rect.get());
    // Black at alpha 0.5 over white leaves 255 * 0.5 = 127.5 in the red channel, near 0x80; the
    // tolerance takes up rounding.
    EXPECT_NEAR(red(colourAt(50, 50)), 0x80, 2);
    EXPECT_EQ(colourAt(110, 50), 0xFFFFFFu);
}

TEST_F(DrawRectangleTest, RoundedRectanglesHaveCornerEllipse20AndAHalfInsideOutline) {
    auto plain = platform::make<DrawRectangle>(100, 60, 0x0000FF, 1, DrawRectangle::ROUNDRECT);
    show(plain.get());
    EXPECT_EQ(colourAt(50, 30), 0x0000FFu);
    EXPECT_EQ(colourAt(50, 0), 0x0000FFu) << "the straight edge is whole";
    // An ellipse 20 across has a radius of 10 about (10, 10). The middle of pixel (2, 2) is about
    // 10.6 away, outside it; that of (4, 4) is about 7.8 away, inside.
    EXPECT_EQ(colourAt(2, 2), 0xFFFFFFu) << "cut by the corner ellipse";
    EXPECT_EQ(colourAt(4, 4), 0x0000FFu);
    EXPECT_EQ(colourAt(97, 57), 0xFFFFFFu);
    // Clears the place, since the next picture is shown at the same origin.
    plain->removeFromParent(true);

    // A black panel with a red outline 1 wide: half of it lies inside the picture.
    auto lined =
        platform::make<DrawRectangle>(100, 40, 0x000000, 1, DrawRectangle::RDLINERECT, 0xFF0000);
    show(lined.get());
    const uint32_t edge = colourAt(50, 0);
    // The outline runs along the edge, so its inner half covers half of the first pixel row: red
    // 255 * 0.5, near 0x80.
    EXPECT_NEAR(red(edge), 0x80, 3);
    EXPECT_EQ(green(edge), 0);
    EXPECT_EQ(colourAt(50, 1), 0x000000u) << "one pixel wide";
    EXPECT_EQ(colourAt(50, 20), 0x000000u);
    EXPECT_NEAR(red(colourAt(99, 20)), 0x80, 3);
    EXPECT_EQ(colourAt(1, 1), 0xFFFFFFu);
    EXPECT_EQ(lined->width(), 100);
    EXPECT_EQ(lined->height(), 40);

    auto faded =
        platform::make<DrawRectangle>(420, 40, 0x000000, 0.6, DrawRectangle::RDLINERECT, 0xFFFFFF);
    ASSERT_EQ(faded->numChildren(), 1);
    // Panel and outline share one child, and the alpha sits on that child, so it fades both
    // together.
    EXPECT_DOUBLE_EQ(faded->getChildAt(0)->alpha(), 0.6);
    EXPECT_EQ(faded->width(), 420);
}

TEST_F(DrawRectangleTest, ALineIsDrawnTwoWideAndShownOneHigh) {
    auto line = platform::make<DrawRectangle>(100, 0, 0x123456, 0.2, DrawRectangle::LINE, 0x00FF00);
    ASSERT_NE(line->pan(), nullptr);
    ASSERT_NE(line->bmData(), nullptr);
    EXPECT_EQ(line->bmData()->width(), 102) << "the line's own bounds";
    EXPECT_EQ(line->bmData()->height(), 2);
    EXPECT_EQ(line->pan()->height(), 1);
    EXPECT_EQ(line->pan()->width(), 102);
    EXPECT_DOUBLE_EQ(line->pan()->alpha(), 1) << "alpha is not used";
    // Moved down so that the rows on both sides of the line can be checked for spill.
    line->setY(10);
    show(line.get());
    const uint32_t drawn = colourAt(50, 10);
    EXPECT_EQ(green(drawn), 0xFF);
    // White has full green too, so the green check alone would pass on an empty stage; the lowered
    // red shows that the line is there.
    EXPECT_LT(red(drawn), 0xC0);
    EXPECT_EQ(colourAt(50, 11), 0xFFFFFFu);
    EXPECT_EQ(colourAt(50, 9), 0xFFFFFFu);
}

TEST_F(DrawRectangleTest, EmptySizesAndUnknownKindsShowNothing) {
    EXPECT_EQ(platform::make<DrawRectangle>(0, 0)->numChildren(), 0);
    // Kind 7 matches none of the shapes, so nothing is added even though the size is valid.
    EXPECT_EQ(platform::make<DrawRectangle>(10, 10, 0, 1, 7)->numChildren(), 0);
    EXPECT_EQ(platform::make<DrawRectangle>(0, 0, 0, 1, DrawRectangle::ROUNDRECT)->numChildren(),
              0);
    EXPECT_EQ(DrawRectangle::gi(), DrawRectangle::gi());
    EXPECT_EQ(DrawRectangle::gi()->numChildren(), 0);
    // The shared instance has no children of its own but can still make textures for others, here
    // at exactly the size asked for.
    auto texture = DrawRectangle::gi()->getDrawTexture(40, 20, 0xFF0000);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 40);
    EXPECT_EQ(texture->height(), 20);
}

TEST_F(DrawRectangleTest, DisplayObjectUtilsScaleCentreAndDraw) {
    // The stage size is shared program state; the centring below reads it, so it is saved here and
    // restored in the last lines.
    const double width = game::Global::stageWidth, height = game::Global::stageHeight;
    game::Global::stageWidth = 640;
    game::Global::stageHeight = 960;
    auto quad = platform::make<engine::display::Quad>(200, 100, 0xFF0000);
    DisplayObjectUtils::adapterScale(quad.get(), 100);
    // The width goes from 200 to 100, a factor of 0.5, and the height follows from 100 to 50. The
    // variant by height works the other way round.
    EXPECT_DOUBLE_EQ(quad->width(), 100);
    EXPECT_DOUBLE_EQ(quad->height(), 50);
    auto other = platform::make<engine::display::Quad>(200, 100, 0xFF0000);
    DisplayObjectUtils::adapterScale_WithHeight(other.get(), 50);
    EXPECT_DOUBLE_EQ(other->width(), 100);
    EXPECT_DOUBLE_EQ(other->height(), 50);
    DisplayObjectUtils::moveXToScreenCenter(other.get());
    DisplayObjectUtils::moveYToScreenCenter(other.get());
    // (640 - 100) / 2 = 270 and (960 - 50) / 2 = 455, using the scaled size.
    EXPECT_DOUBLE_EQ(other->x(), 270);
    EXPECT_DOUBLE_EQ(other->y(), 455);

    auto pan = DisplayObjectUtils::drawFullScreenPan(0.5);
    EXPECT_DOUBLE_EQ(pan->width(), 640);
    EXPECT_DOUBLE_EQ(pan->height(), 960);
    EXPECT_DOUBLE_EQ(pan->alpha(), 0.5);
    EXPECT_EQ(static_cast<engine::display::Quad*>(pan.get())->color(), 0x000000u);

    // The outline 5 wide reaches 2.5 beyond each side.
    auto texture = DisplayObjectUtils::drawRoundRectTexture(40, 20, 10, 0xFF0000);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 45);
    EXPECT_EQ(texture->height(), 25);
    auto image = DisplayObjectUtils::drawRoundRectImage(40, 20, 10, 0.3, 0x00FF00);
    EXPECT_DOUBLE_EQ(image->alpha(), 0.3);
    show(image.get());
    const uint32_t tinted = colourAt(20, 10);
    EXPECT_EQ(green(tinted), 0xFF);
    // White keeps 0.7 of its red under the image: 255 * 0.7 = 178.5, about 0xB3.
    EXPECT_NEAR(red(tinted), 0xB3, 3) << "green at alpha 0.3 over white";
    game::Global::stageWidth = width;
    game::Global::stageHeight = height;
}

}  // namespace
}  // namespace game_test
