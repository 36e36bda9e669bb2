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

// Packing rounds each channel to the nearest step; the values land at the start of the buffer.
TEST(OpacityMaskTest, DecodedPixelsPackIntoTwoBytes) {
    // B, G, R, A
    std::vector<uint8_t> pixels = {0, 128, 255, 255, 8, 9, 247, 127};
    std::vector<uint8_t> copy = pixels;
    BlockDecoder::packRgba4(pixels, 2);
    uint16_t packed[2];
    std::memcpy(packed, pixels.data(), 4);
    EXPECT_EQ(packed[0], 0xF80F);  // red 15, green 8, blue 0, alpha 15
    EXPECT_EQ(packed[1], 0xF107);  // 247 -> 15, 9 -> 1, 8 -> 0, 127 -> 7
    BlockDecoder::packRgb5A1(copy, 2);
    std::memcpy(packed, copy.data(), 4);
    EXPECT_EQ(packed[0], uint16_t(31 << 11 | 16 << 6 | 0 << 1 | 1));
    EXPECT_EQ(packed[1], uint16_t(30 << 11 | 1 << 6 | 1 << 1 | 0));
}
