/*
 * Checks both directions of travel between pixel data and the display list: a Bitmap painting its
 * BitmapData into a raster buffer, and a BitmapData taking a picture of a display object. The
 * first test also disposes the data while a Bitmap still holds it. The others draw a shape and a
 * text field into fresh pictures and read single pixels back as ARGB values.
 */
#include "platform/display/Bitmap.h"

#include <gtest/gtest.h>

#include "platform/display/Shape.h"
#include "platform/geom/Matrix.h"
#include "platform/text/TextField.h"
#include "support/PixelBuffer.h"

using platform::make;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::RasterTransform;
using platform::display::Shape;
using testing_support::PixelBuffer;

TEST(Bitmap, ShowsItsPixelsScaledAndPlaced) {
    auto data = make<BitmapData>(2, 2, true, 0x00000000);
    data->setPixel32(0, 0, 0xFFFF0000);
    data->setPixel32(1, 1, 0x800000FF);
    auto bitmap = make<Bitmap>(data);
    bitmap->setX(4);
    bitmap->setScaleX(3);
    bitmap->setScaleY(3);
    PixelBuffer buf(12, 8);
    bitmap->rasterize(buf.target, RasterTransform{});
    // Scale 3 and x = 4 spread source pixel (0,0) over columns 4 to 6, rows 0 to 2, and (1,1) over
    // columns 7 to 9, rows 3 to 5. So (7,0) falls on the transparent source pixel (1,0).
    EXPECT_EQ(buf.at(4, 0), 0xFFFF0000u);
    EXPECT_EQ(buf.at(6, 2), 0xFFFF0000u);
    EXPECT_EQ(buf.at(7, 0), 0u);
    EXPECT_EQ(buf.at(9, 5), 0x800000FFu);
    EXPECT_EQ(buf.at(3, 0), 0u);
    EXPECT_DOUBLE_EQ(bitmap->width(), 6);

    // The bitmap keeps its reference to the disposed data, so drawing and measuring must both cope
    // with a picture that has no pixels.
    data->dispose();
    PixelBuffer after(12, 8);
    bitmap->rasterize(after.target, RasterTransform{});
    EXPECT_EQ(after.inked(), 0) << "a disposed bitmap shows nothing";
    EXPECT_DOUBLE_EQ(bitmap->width(), 0);
}

TEST(BitmapData, DrawsANativeObjectInItsOwnCoordinates) {
    auto ring = make<Shape>();
    ring->graphics()->lineStyle(1.5, 0x000000, 0.3);
    ring->graphics()->drawCircle(16, 16, 13.5);
    ring->graphics()->beginFill(0xFFFFFF, 0.4);
    ring->graphics()->lineStyle(1.5, 0xFFFFFF, 1.0);
    ring->graphics()->drawCircle(16, 16, 12);
    ring->graphics()->endFill();
    ring->setX(100);  // the object's own place does not count
    auto data = make<BitmapData>(32, 32, true, 0);
    data->draw(ring.get());
    // Alpha 0.4 of 255 is 102, or 0x66. The first circle was drawn before beginFill, so it adds no
    // fill here.
    EXPECT_EQ(data->getPixel32(16, 16), 0x66FFFFFFu) << "the translucent white fill";
    // (16,4) lies 12 pixels above the centre, on the second circle's line.
    EXPECT_GT(data->getPixel32(16, 4) >> 24, 0xC0u) << "the white ring";
    EXPECT_EQ(data->getPixel32(16, 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(data->getPixel32(0, 0), 0u);

    auto scaled = make<BitmapData>(64, 64, true, 0);
    platform::geom::Matrix m(2, 0, 0, 2, 0, 0);
    scaled->draw(ring.get(), &m);
    EXPECT_EQ(scaled->getPixel32(32, 8) >> 24, 0xFFu)
        << "the ring, 3 pixels wide at twice the size";
    platform::geom::Rectangle clip(0, 0, 32, 64);
    auto clipped = make<BitmapData>(64, 64, false, 0xFF000000);
    clipped->draw(ring.get(), &m, &clip);
    // The clip is in target coordinates and ends at x = 32. Point (40,32) lies within the doubled
    // disc, 24 pixels in radius around (32,32), yet keeps the black background.
    EXPECT_EQ(clipped->getPixel32(40, 32), 0xFF000000u) << "outside the clip rectangle";
    EXPECT_NE(clipped->getPixel32(20, 32), 0xFF000000u);
    EXPECT_EQ(clipped->getPixel32(20, 32) >> 24, 0xFFu) << "an opaque picture stays opaque";
}

TEST(BitmapData, DrawsText) {
    auto tf = make<platform::text::TextField>();
    platform::text::TextFormat f("Verdana", 16, 0x00FF00);
    tf->setDefaultTextFormat(&f);
    tf->setAutoSize("left");
    tf->setText("战斗 Go");
    auto data = make<BitmapData>(100, 30, true, 0);
    data->draw(tf.get());
    // Only pixels of exactly opaque green count, so blended glyph edges are left out and the bound
    // below can stay loose.
    int green = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) green += data->getPixel32(x, y) == 0xFF00FF00u;
    EXPECT_GT(green, 20);
}
