/*
 * Checks a picture of 32-bit ARGB pixels: its limits, filling, copying, drawing through a matrix,
 * exchange with byte arrays and vectors, and disposal. Expected values are exact, so they also fix
 * the rounding, the clipping and the handling of alpha. Pictures made without transparency keep
 * alpha at 255 whatever is written to them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Error.h"
#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"

using platform::make;
using platform::Ref;
using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Pixels of a small picture as text: one character a pixel from `legend`, '?' for others.
std::string picture(const BitmapData& b, const std::vector<std::pair<uint32_t, char>>& legend) {
    // Compares the whole colour with its alpha and ends each row with a newline, so a failed
    // comparison prints as a small map.
    std::string s;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            char c = '?';
            for (const auto& [colour, ch] : legend) {
                if (b.getPixel32(x, y) == colour) c = ch;
            }
            s += c;
        }
        s += '\n';
    }
    return s;
}

// Alpha is in the top byte, so K is fully transparent and not opaque black.
constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, K = 0;

}  // namespace

TEST(BitmapData, SizesFillAndOpacity) {
    // Zero on either side, a negative side and a side of 16385 must all be refused.
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-1, 5}, {16385, 1}}) {
        EXPECT_THROW(BitmapData(w, h), platform::ArgumentError) << w << "x" << h;
    }
    BitmapData filled(3, 2);
    EXPECT_EQ(filled.getPixel32(2, 1), 0xFFFFFFFFu);
    BitmapData opaque(2, 2, false, 0x12345678);
    // The alpha 0x12 is replaced by 0xFF and the colour is kept.
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF345678u);
    opaque.setPixel32(1, 1, 0x00ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);
    EXPECT_EQ(opaque.rect(), Rectangle(0, 0, 2, 2));
}

TEST(BitmapData, PixelsOutsideAreZeroAndWritesThereAreDropped) {
    BitmapData b(2, 2, true, 0x80102030);
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    EXPECT_EQ(b.getPixel32(0, 2), 0u);
    b.setPixel32(2, 0, 0xFFFFFFFF);
    b.setPixel(0, -1, 0xFFFFFF);
    EXPECT_EQ(b.getPixel32(1, 0), 0x80102030u);
    b.setPixel(1, 1, 0xAABBCC);  // keeps alpha
    EXPECT_EQ(b.getPixel32(1, 1), 0x80AABBCCu);
    EXPECT_EQ(b.getPixel(1, 1), 0xAABBCCu);
}

TEST(BitmapData, FillRectTakesThePixelsWhoseCentresItHolds) {
    BitmapData b(4, 3, true, 0);
    b.fillRect(Rectangle(0.6, -1, 2.0, 2.4), R);  // centres 1.5 and 2.5 across, 0.5 down
    // Reaches far beyond the picture; only the pixel (3, 2) is left after clipping.
    b.fillRect(Rectangle(3, 2, 10, 10), G);
    EXPECT_EQ(picture(b, {{R, 'r'}, {G, 'g'}, {K, '.'}}),
              ".rr.\n"
              "....\n"
              "...g\n");
}

TEST(BitmapData, CopyPixelsClipsAndCopiesOntoItself) {
    BitmapData b(4, 4, true, 0);
    b.fillRect(Rectangle(0, 0, 2, 1), R);
    b.fillRect(Rectangle(0, 1, 2, 1), G);
    // Source and target share the pixel (1, 1). Its green must be read before red is written over
    // it, or the third row would not come out as two greens.
    b.copyPixels(&b, Rectangle(0, 0, 2, 2), Point(1, 1));
    // Only the top left pixel of the source still falls inside.
    b.copyPixels(&b, Rectangle(0, 0, 2, 2), Point(3, 3));
    EXPECT_EQ(picture(b, {{R, 'r'}, {G, 'g'}, {K, '.'}}),
              "rr..\n"
              "grr.\n"
              ".gg.\n"
              "...r\n");
}

TEST(BitmapData, CopyPixelsReplacesUnlessAlphaIsMerged) {
    BitmapData src(1, 1, true, 0x80FF0000);
    BitmapData dst(2, 1, true, 0xFF0000FF);
    dst.copyPixels(&src, src.rect(), Point(0, 0));
    dst.copyPixels(&src, src.rect(), Point(1, 0), true);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x80FF0000u);
    // Alpha 0x80 is 128 of 255: red gives 128, blue keeps 255 - 128 = 127 or 0x7F, and the opaque
    // target stays opaque.
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF80007Fu);
    BitmapData opaque(1, 1, false, 0xFF000000);
    opaque.copyPixels(&src, src.rect(), Point(0, 0));
    // Without merging the red is taken at full strength, not darkened by its alpha.
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFFF0000u);
}

TEST(BitmapData, DrawThroughIdentityAndTranslationIsExact) {
    BitmapData src(2, 2, true, 0);
    src.setPixel32(0, 0, 0x80123456);
    src.setPixel32(1, 1, G);
    for (bool smoothing : {false, true}) {
        BitmapData dst(4, 4, true, 0);
        // Moves by (2, 1), so (0, 0) lands on (2, 1) and (1, 1) on (3, 2). A shift by whole pixels
        // must not blur, even with smoothing.
        const Matrix move(1, 0, 0, 1, 2, 1);
        dst.draw(&src, &move, nullptr, smoothing);
        EXPECT_EQ(dst.getPixel32(2, 1), 0x80123456u) << smoothing;
        EXPECT_EQ(dst.getPixel32(3, 2), G) << smoothing;
        EXPECT_EQ(dst.getPixel32(1, 1), 0u) << smoothing;
        EXPECT_EQ(dst.getPixel32(2, 3), 0u) << smoothing;
    }
}

TEST(BitmapData, HalfScaleWithSmoothingAveragesEachTwoByTwoBlock) {
    BitmapData src(4, 2, true, 0);
    src.fillRect(Rectangle(0, 0, 1, 2), R);
    src.fillRect(Rectangle(1, 0, 1, 2), 0xFF0000FF);
    src.fillRect(Rectangle(2, 0, 1, 1), G);  // a quarter of the right block
    BitmapData dst(2, 1, true, 0);
    const Matrix half(0.5, 0, 0, 0.5, 0, 0);
    dst.draw(&src, &half, nullptr, true);
    // Two red and two blue pixels average to 127.5 each, rounded up to 0x80.
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF800080u);
    // One green pixel in four gives alpha 255 / 4, rounded to 0x40. The colour stays full green
    // because transparent pixels add no colour of their own.
    EXPECT_EQ(dst.getPixel32(1, 0), 0x4000FF00u);
}

TEST(BitmapData, DrawNearestScalesUpAndBlendsOver) {
    BitmapData src(2, 1, true, 0x80FFFFFF);
    src.setPixel32(0, 0, R);
    BitmapData dst(4, 2, false, 0xFF000000);
    const Matrix twice(2, 0, 0, 2, 0, 0);
    dst.draw(&src, &twice);
    EXPECT_EQ(dst.getPixel32(1, 1), 0xFFFF0000u);
    // Column 2 comes from the second source pixel: white at alpha 0x80 over black gives 0x80 in
    // each channel.
    EXPECT_EQ(dst.getPixel32(2, 0), 0xFF808080u);
}

TEST(BitmapData, DrawHonoursTheClipAndIgnoresFlatMatrices) {
    BitmapData src(4, 4, true, R);
    BitmapData dst(4, 4, true, 0);
    const Rectangle clip(1, 1, 2, 1);
    dst.draw(&src, nullptr, &clip);
    EXPECT_EQ(picture(dst, {{R, 'r'}, {K, '.'}}), "....\n.rr.\n....\n....\n");
    // The determinant is 1 * 0 - 0 * 2 = 0: the picture is squashed to a line and there is nothing
    // to draw.
    const Matrix flat(1, 0, 2, 0, 0, 0);
    dst.draw(&src, &flat);
    EXPECT_EQ(dst.getPixel32(0, 0), 0u);
}

TEST(BitmapData, PixelsTravelThroughByteArraysAndVectors) {
    BitmapData b(3, 2, true, 0);
    const Rectangle area(1, 0, 2, 2);
    // Values fill the area row by row: 1 and 2 in the top row, 3 and 4 below, with column 0 left
    // at zero.
    b.setVector(area, std::vector<uint32_t>{1, 2, 3, 4});
    Ref<platform::utils::ByteArray> bytes = b.getPixels(area);
    EXPECT_EQ(bytes->length(), 16u);
    EXPECT_EQ((*bytes)[3], 1);  // big-endian
    BitmapData copy(3, 2, true, 0);
    copy.setPixels(area, bytes);
    EXPECT_EQ(copy.getVector(copy.rect()), (std::vector<uint32_t>{0, 1, 2, 0, 3, 4}));
    // Reading starts at the position, so 8 of the 16 bytes needed are left.
    bytes->setPosition(8);
    EXPECT_THROW(copy.setPixels(area, bytes), platform::EOFError);
    // One value cannot fill an area of four pixels.
    EXPECT_THROW(copy.setVector(area, std::vector<uint32_t>{1}), platform::RangeError);
}

TEST(BitmapData, ShapesRasteriseIntoThePixels) {
    BitmapData b(2, 2, true, 0);
    // Full coverage, 255, sets the colour and makes the transparent pixel opaque.
    b.raster().blend(1, 0, 0xFF8000, 255);
    EXPECT_EQ(b.getPixel32(1, 0), 0xFFFF8000u);
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
}

TEST(BitmapData, DisposedPicturesRefuseUse) {
    auto b = make<BitmapData>(2, 2);
    auto copy = b->clone();
    b->dispose();
    // Disposing twice is allowed; other use throws.
    b->dispose();
    EXPECT_THROW(b->width(), platform::ArgumentError);
    EXPECT_THROW(b->getPixel32(0, 0), platform::ArgumentError);
    EXPECT_THROW(copy->draw(b), platform::ArgumentError);
    // The clone owns its pixels, so it outlives the original's disposal.
    EXPECT_EQ(copy->getPixel32(1, 1), 0xFFFFFFFFu);
}
