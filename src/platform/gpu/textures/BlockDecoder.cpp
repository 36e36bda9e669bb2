/*
 * Decodes pictures stored as 4 x 4 blocks to four bytes a pixel, in the order B, G, R, A, and
 * packs such pixels in place to 16 or 8 bits. Both decoders check the sizes, then give the shared
 * block walk a function that turns one block into sixteen pixels. The 16-bit packers share one
 * dithering loop that differs only in how a value is put together. Packing overwrites the buffer
 * from its front, so anything that needs the full pixels must run before it.
 */
#include "platform/gpu/textures/BlockDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Error.h"

namespace platform::gpu::textures {

namespace {

using Palette = std::array<std::array<uint8_t, 4>, 4>;  // B, G, R, A

// The top bits of each channel are repeated below it, so full scale stays full: 31 in five bits
// gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
std::array<uint8_t, 4> expand565(uint16_t c) {
    const uint8_t r = uint8_t((c >> 11) & 0x1F), g = uint8_t((c >> 5) & 0x3F),
                  b = uint8_t(c & 0x1F);
    return {uint8_t(b << 3 | b >> 2), uint8_t(g << 2 | g >> 4), uint8_t(r << 3 | r >> 2), 255};
}

// step k of n between a and b, with the weight k/n in 8 bits (255 * k / n).
uint8_t lerp(int a, int b, int k, int n) {
    // From 0 to 255, step 1 of 3 has weight 85 and gives 21675 >> 8 = 84. A falling pair shifts a
    // negative product, which rounds down: from 255 to 0 the same step gives 255 - 85 = 170.
    return uint8_t(a + (((b - a) * (255 * k / n)) >> 8));
}

Palette colourPalette(const uint8_t* block, bool alwaysFour) {
    const uint16_t c0 = uint16_t(block[0] | block[1] << 8);
    const uint16_t c1 = uint16_t(block[2] | block[3] << 8);
    Palette p{expand565(c0), expand565(c1), {}, {}};
    // The order of the two raw colours picks the mode: c0 > c1 gives two blends at thirds,
    // anything else, equal colours included, one middle colour and a transparent black. alwaysFour
    // is for blocks that store alpha apart.
    if (alwaysFour || c0 > c1) {
        for (int i = 0; i < 3; ++i) {
            p[2][i] = lerp(p[0][i], p[1][i], 1, 3);
            p[3][i] = lerp(p[0][i], p[1][i], 2, 3);
        }
        p[2][3] = p[3][3] = 255;
    } else {
        for (int i = 0; i < 3; ++i) p[2][i] = uint8_t((p[0][i] + p[1][i] + 1) >> 1);
        p[2][3] = 255;
        p[3] = {0, 0, 0, 0};
    }
    return p;
}

// a0 > a1 gives six blends at sevenths; otherwise there are four at fifths, followed by fixed 0
// and 255. With a0 = 0 and a1 = 255, entry 2 has weight 51 and becomes 13005 >> 8 = 50.
std::array<uint8_t, 8> alphaPalette(const uint8_t* block) {
    const int a0 = block[0], a1 = block[1];
    std::array<uint8_t, 8> a{uint8_t(a0), uint8_t(a1)};
    if (a0 > a1) {
        for (int i = 2; i < 8; ++i) a[i] = lerp(a0, a1, i - 1, 7);
    } else {
        for (int i = 2; i < 6; ++i) a[i] = lerp(a0, a1, i - 1, 5);
        a[6] = 0;
        a[7] = 255;
    }
    return a;
}

void check(std::span<const uint8_t> blocks, int32_t width, int32_t height, std::span<uint8_t> out,
           size_t blockBytes) {
    if (width < 1 || height < 1) throw ArgumentError("Invalid picture size.");
    // A partly used block is still stored whole: a 5 x 4 picture needs 2 x 1 blocks, and 80 bytes
    // of output.
    const size_t count = size_t((width + 3) / 4) * size_t((height + 3) / 4);
    if (blocks.size() < count * blockBytes || out.size() < size_t(width) * size_t(height) * 4) {
        throw ArgumentError("The block data does not match the picture size.");
    }
}

template <class PixelOf>
void decode(int32_t width, int32_t height, std::span<uint8_t> out, size_t blockBytes,
            std::span<const uint8_t> blocks, PixelOf pixelOf) {
    const int32_t across = (width + 3) / 4;
    for (int32_t by = 0; by < (height + 3) / 4; ++by) {
        for (int32_t bx = 0; bx < across; ++bx) {
            const uint8_t* block = blocks.data() + (size_t(by) * across + bx) * blockBytes;
            std::array<std::array<uint8_t, 4>, 16> pixels = pixelOf(block);
            for (int i = 0; i < 16; ++i) {
                const int32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Blocks at the right and bottom may hang over the edge; in a picture 5 wide, the
                // second block gives only its first column.
                if (x >= width || y >= height) continue;
                std::copy(pixels[i].begin(), pixels[i].end(),
                          out.data() + (size_t(y) * width + x) * 4);
            }
        }
    }
}

std::array<std::array<uint8_t, 4>, 16> colourBlock(const uint8_t* block, bool alwaysFour) {
    const Palette palette = colourPalette(block, alwaysFour);
    const uint32_t indices = uint32_t(block[4]) | uint32_t(block[5]) << 8 |
                             uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    std::array<std::array<uint8_t, 4>, 16> pixels;
    // Two bits a pixel, lowest bits first, row by row from the top left.
    for (int i = 0; i < 16; ++i) pixels[i] = palette[(indices >> (2 * i)) & 3];
    return pixels;
}

}  // namespace

void BlockDecoder::decodeBc1(std::span<const uint8_t> blocks, int32_t width, int32_t height,
                             std::span<uint8_t> out) {
    check(blocks, width, height, out, 8);
    decode(width, height, out, 8, blocks,
           [](const uint8_t* block) { return colourBlock(block, false); });
}

void BlockDecoder::decodeBc3(std::span<const uint8_t> blocks, int32_t width, int32_t height,
                             std::span<uint8_t> out) {
    check(blocks, width, height, out, 16);
    decode(width, height, out, 16, blocks, [](const uint8_t* block) {
        const std::array<uint8_t, 8> alphas = alphaPalette(block);
        uint64_t indices = 0;
        // Sixteen indices of three bits fill the 48 bits of bytes 2 to 7, too many for a 32-bit
        // value.
        for (int i = 0; i < 6; ++i) indices |= uint64_t(block[2 + i]) << (8 * i);
        // The colour half starts at byte 8; its alpha of 255 is then replaced pixel by pixel.
        auto pixels = colourBlock(block + 8, true);
        for (int i = 0; i < 16; ++i) pixels[i][3] = alphas[(indices >> (3 * i)) & 7];
        return pixels;
    });
}

namespace {

// The ordered dither's thresholds, sixteenths a step: each 4 x 4 tile takes every one once.
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// v (0..255) to `bits` bits: the step below, or the one above where the value's fraction
// between them passes the pixel's threshold (a value on a step stays there).
constexpr uint16_t toBits(uint8_t v, int bits, int threshold) {
    // 100 in 5 bits lies at 12.16 steps: thresholds 13 to 15 give 13, the lower ones 12. 255 gives
    // top at every threshold, so the result never outgrows its bits.
    const int top = (1 << bits) - 1;
    // v * top / 255 in 255 x 16ths of a step, the threshold moved to the middle of its sixteenth.
    return uint16_t((v * top * 16 + 255 * threshold + 127) / (255 * 16));
}

template <typename Pack>
void packPixels(std::span<uint8_t> pixels, int32_t width, int32_t height, Pack pack) {
    // A negative side counts as 0, and the loops below then write nothing.
    const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    if (pixels.size() < count * 4) throw ArgumentError("The picture is shorter than its pixels.");
    // Each 16-bit value lands at or before the pixel it is made from: in place is safe.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const uint8_t* p = &pixels[i * 4];
            // The bytes lie as B, G, R, A, so red comes from p[2].
            const uint16_t v = pack(p[2], p[1], p[0], p[3], BAYER[y % 4][x % 4]);
            std::memcpy(&pixels[i * 2], &v, 2);
        }
    }
}

}  // namespace

// Alpha is cut at the middle and not dithered: 127 gives 0, 128 gives 1.
void BlockDecoder::packRgb5A1(std::span<uint8_t> pixels, int32_t width, int32_t height) {
    packPixels(pixels, width, height, [](uint8_t r, uint8_t g, uint8_t b, uint8_t a, int t) {
        return uint16_t(toBits(r, 5, t) << 11 | toBits(g, 5, t) << 6 | toBits(b, 5, t) << 1 |
                        (a >= 128 ? 1 : 0));
    });
}

// Alpha is dithered like the colours, but 0 and 255 lie on steps, so clear and opaque pixels stay
// exact.
void BlockDecoder::packRgba4(std::span<uint8_t> pixels, int32_t width, int32_t height) {
    packPixels(pixels, width, height, [](uint8_t r, uint8_t g, uint8_t b, uint8_t a, int t) {
        return uint16_t(toBits(r, 4, t) << 12 | toBits(g, 4, t) << 8 | toBits(b, 4, t) << 4 |
                        toBits(a, 4, t));
    });
}

// Fully transparent pixels pass whatever their colour. A buffer that is too short gives false
// instead of throwing, and a count of 0 gives true.
bool BlockDecoder::visibleWhite(std::span<const uint8_t> pixels, size_t count) {
    if (pixels.size() < count * 4) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &pixels[i * 4];
        if (p[3] != 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255)) return false;
    }
    return true;
}

// Must run front to back: byte i is written only after the alphas up to pixel i are read, as with
// pixel 1, whose byte 7 moves to byte 1. Bytes from count on keep their old contents.
void BlockDecoder::packAlpha8(std::span<uint8_t> pixels, size_t count) {
    if (pixels.size() < count * 4) throw ArgumentError("The picture is shorter than its pixels.");
    for (size_t i = 0; i < count; ++i) pixels[i] = pixels[i * 4 + 3];
}

}  // namespace platform::gpu::textures
