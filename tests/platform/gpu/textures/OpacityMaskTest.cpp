#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gpu/textures/BlockDecoder.h"
#include "platform/gpu/textures/OpacityMask.h"

using platform::gpu::textures::BlockDecoder;
using platform::gpu::textures::OpacityMask;

// A tile is opaque when each of its pixels is; a rectangle when every tile it touches is.
TEST(OpacityMaskTest, PixelsMakeOpaqueTilesAndRectanglesAskThem) {
    // 8 x 8 in four tiles; one pixel of the bottom right tile is not quite opaque.
    std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    pixels[(6 * 8 + 5) * 4 + 3] = 254;
    OpacityMask mask;
    mask.fromPixels(pixels, 8, 8, 3);
    EXPECT_TRUE(mask.opaque(0, 0, 8, 4));
    EXPECT_TRUE(mask.opaque(0, 0, 4, 8));
    EXPECT_FALSE(mask.opaque(0, 0, 5, 5)) << "touches the bottom right tile";
    EXPECT_TRUE(mask.opaque(-3, -3, 4, 4)) << "cut to the picture";
    EXPECT_FALSE(mask.opaque(2, 2, 2, 6)) << "empty";
    EXPECT_FALSE(mask.opaque(9, 0, 12, 4)) << "outside";
    mask.clear();
    EXPECT_FALSE(mask.opaque(0, 0, 4, 4));
}

// Blocks tell their opacity without being decoded; each answer is what the decoder's pixels
// say.
TEST(OpacityMaskTest, BlocksAreOpaqueExactlyWhenTheirDecodedPixelsAre) {
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        bool bc3;
    };
    const Case cases[] = {
        {"four colours", {0x00, 0xF8, 0x1F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"three colours, none transparent",
         {0x1F, 0x00, 0x00, 0xF8, 0x00, 0x55, 0xAA, 0x00},
         false},
        {"three colours and a transparent one",
         {0x1F, 0x00, 0x00, 0xF8, 0x03, 0x00, 0x00, 0x00},
         false},
        {"both alphas 255",
         {255, 255, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 0, 0, 0, 0, 0, 0, 0},
         true},
        {"both alphas 255, one pixel of index 6 (0 in that form)",
         {255, 255, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         true},
        {"both alphas 255, indices 0 to 5 and 7",
         {255, 255, 0x88, 0xC6, 0xFE, 0x88, 0xC6, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0},
         true},
        {"first 255, all its index", {255, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"first 255, one step", {255, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"six steps, all 255 (index 7)",
         {10, 20, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0},
         true},
        {"six steps, one 0 (index 6)",
         {10, 20, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bgra(4 * 4 * 4);
        OpacityMask mask;
        if (c.bc3) {
            BlockDecoder::decodeBc3(c.block, 4, 4, bgra);
            mask.fromBc3(c.block, 4, 4);
        } else {
            BlockDecoder::decodeBc1(c.block, 4, 4, bgra);
            mask.fromBc1(c.block, 4, 4);
        }
        bool decodedOpaque = true;
        for (size_t i = 0; i < 16; ++i) decodedOpaque = decodedOpaque && bgra[i * 4 + 3] == 255;
        EXPECT_EQ(mask.opaque(0, 0, 4, 4), decodedOpaque);
    }
}

// Packing keeps a value that lies on a step; one between two steps takes the lower or the
// upper one by the pixel's place, so that a tile of it keeps its mean (no bands). The values
// land at the start of the buffer.
TEST(OpacityMaskTest, DecodedPixelsPackIntoTwoBytesDithered) {
    // A 4 x 4 tile of one colour: B, G, R, A.
    auto tile = [](uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {b, g, r, a});
        return pixels;
    };
    auto packed = [](const std::vector<uint8_t>& pixels, int i) {
        uint16_t v;
        std::memcpy(&v, pixels.data() + 2 * i, 2);
        return v;
    };
    // On steps: 0, 136 (8 x 17) and 255 in four bits; 0, 132 (16 x 8.25 rounded) in five.
    std::vector<uint8_t> onSteps = tile(0, 136, 255, 255);
    BlockDecoder::packRgba4(onSteps, 4, 4);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(packed(onSteps, i), 0xF80F) << i;
    std::vector<uint8_t> bc1 = tile(0, 255, 255, 0);
    BlockDecoder::packRgb5A1(bc1, 4, 4);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(packed(bc1, i), uint16_t(31 << 11 | 31 << 6)) << i;

    // Between steps: 8.5 / 17 of the way from 8 to 9 in red, a quarter from 2 to 3 in alpha.
    const uint8_t red = 8 * 17 + 8, alpha = 2 * 17 + 4;
    std::vector<uint8_t> between = tile(0, 0, red, alpha);
    BlockDecoder::packRgba4(between, 4, 4);
    int redSum = 0, alphaSum = 0;
    for (int i = 0; i < 16; ++i) {
        const uint16_t v = packed(between, i);
        const int r = v >> 12, a = v & 0xF;
        EXPECT_TRUE(r == 8 || r == 9) << i;
        EXPECT_TRUE(a == 2 || a == 3) << i;
        redSum += r;
        alphaSum += a;
    }
    EXPECT_NEAR(redSum / 16.0, red / 17.0, 1.0 / 16);
    EXPECT_NEAR(alphaSum / 16.0, alpha / 17.0, 1.0 / 16);
}

// A picture whose visible texels are all white is told apart; its alpha alone is kept.
TEST(OpacityMaskTest, WhiteVisibleTexelsKeepTheirAlphaAlone) {
    std::vector<uint8_t> glyph = {255, 255, 255, 255, 255, 255, 255, 7, 0, 0, 0, 0};
    EXPECT_TRUE(BlockDecoder::visibleWhite(glyph, 3));
    glyph[4] = 254;
    EXPECT_FALSE(BlockDecoder::visibleWhite(glyph, 3));
    glyph[4] = 255;
    BlockDecoder::packAlpha8(glyph, 3);
    EXPECT_EQ(glyph[0], 255);
    EXPECT_EQ(glyph[1], 7);
    EXPECT_EQ(glyph[2], 0);
}
