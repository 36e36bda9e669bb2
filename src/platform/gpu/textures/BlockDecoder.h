#pragma once

#include <cstdint>
#include <span>

namespace platform::gpu::textures {

// Decodes block-compressed pictures into BGRA bytes (4 a pixel, top row first, straight alpha),
// for drivers without block-compression support. BC1: two 5:6:5 colours and 2-bit indices per
// 4 x 4 block, four colours when the first colour is greater, else three and transparent black.
// BC3: an alpha block (two alphas, 3-bit indices; eight steps when the first is greater, else
// six and 0 and 255) before a BC1 colour block read always with four colours. Steps between
// two values are a + ((b - a) x w >> 8) with the weight w = 255 x k / n, and the mean of two
// colours rounds up: the rounding of the headless driver's own decoder, so that pictures are
// the same whichever path they take.
class BlockDecoder {
public:
    BlockDecoder() = delete;

    // `blocks` must hold ceil(width / 4) x ceil(height / 4) blocks and `out` width x height x 4
    // bytes (ArgumentError otherwise).
    static void decodeBc1(std::span<const uint8_t> blocks, int32_t width, int32_t height,
                          std::span<uint8_t> out);
    static void decodeBc3(std::span<const uint8_t> blocks, int32_t width, int32_t height,
                          std::span<uint8_t> out);
    // Packs the decoded BGRA pixels of a width x height picture in place into its first
    // 2 x width x height bytes, as 16-bit values in the machine's order (red in the highest
    // bits): 5:5:5:1 for BC1 (whose alpha is 0 or 255) and 4:4:4:4 for BC3. A value between
    // two steps takes the lower or the upper one by an ordered 4 x 4 dither, so that a
    // gradient keeps its mean instead of falling into bands; a value on a step stays on it.
    static void packRgb5A1(std::span<uint8_t> pixels, int32_t width, int32_t height);
    static void packRgba4(std::span<uint8_t> pixels, int32_t width, int32_t height);
    // Whether every decoded BGRA pixel that is not wholly transparent is white (a font's
    // glyphs, tinted when drawn), so that its alpha alone says what it shows.
    static bool visibleWhite(std::span<const uint8_t> pixels, size_t count);
    // Keeps only the alpha of `count` BGRA pixels, in place in the first `count` bytes.
    static void packAlpha8(std::span<uint8_t> pixels, size_t count);
};

}  // namespace platform::gpu::textures
