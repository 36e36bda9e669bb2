/*
 * Builds a bitmap with one bit per 4 x 4 tile and answers rectangle queries from it. Each builder
 * calls resize first, which sets the tile grid and zeroes the bits, and then sets the bits of the
 * tiles it finds opaque; data too short for the size leaves the mask empty. Tiles are numbered row
 * by row, mAcross to a row, which is also the order of the blocks in BC1 and BC3 data, so a
 * block's index gives its tile directly.
 */
#include "platform/gpu/textures/OpacityMask.h"

#include <algorithm>

namespace platform::gpu::textures {

void OpacityMask::resize(int32_t width, int32_t height) {
    mWidth = std::max(0, width);
    mHeight = std::max(0, height);
    // Rounded up so that a partly covered edge tile counts: a width of 10 gives 3 tiles.
    mAcross = (mWidth + TILE - 1) / TILE;
    mDown = (mHeight + TILE - 1) / TILE;
    mBits.assign((size_t(mAcross) * size_t(mDown) + 63) / 64, 0);
}

void OpacityMask::clear() {
    mWidth = mHeight = mAcross = mDown = 0;
    // Swapping with a temporary gives the memory back, which mBits.clear() would not.
    std::vector<uint64_t>().swap(mBits);
}

void OpacityMask::allOpaque(int32_t width, int32_t height) {
    resize(width, height);
    for (int32_t ty = 0; ty < mDown; ++ty)
        for (int32_t tx = 0; tx < mAcross; ++tx) set(tx, ty);
}

void OpacityMask::fromPixels(std::span<const uint8_t> pixels, int32_t width, int32_t height,
                             int alphaOffset) {
    resize(width, height);
    if (pixels.size() < size_t(mWidth) * size_t(mHeight) * 4) {
        clear();
        return;
    }
    for (int32_t ty = 0; ty < mDown; ++ty) {
        for (int32_t tx = 0; tx < mAcross; ++tx) {
            bool opaque = true;
            // Edge tiles are judged by the pixels inside the picture alone: at width 10 the third
            // tile covers columns 8 and 9.
            const int32_t yEnd = std::min(mHeight, ty * TILE + TILE);
            const int32_t xEnd = std::min(mWidth, tx * TILE + TILE);
            for (int32_t y = ty * TILE; opaque && y < yEnd; ++y)
                for (int32_t x = tx * TILE; x < xEnd; ++x)
                    if (pixels[(size_t(y) * size_t(mWidth) + size_t(x)) * 4 +
                               size_t(alphaOffset)] != 255) {
                        opaque = false;
                        break;
                    }
            if (opaque) set(tx, ty);
        }
    }
}

void OpacityMask::fromBc1(std::span<const uint8_t> blocks, int32_t width, int32_t height) {
    resize(width, height);
    if (blocks.size() < size_t(mAcross) * size_t(mDown) * 8) {
        clear();
        return;
    }
    for (size_t i = 0; i < size_t(mAcross) * size_t(mDown); ++i) {
        const uint8_t* b = &blocks[i * 8];
        const unsigned c0 = unsigned(b[0] | b[1] << 8), c1 = unsigned(b[2] | b[3] << 8);
        bool opaque = c0 > c1;
        if (!opaque) {
            // Three colours and transparent black: index 3 is transparent.
            const uint32_t indices = uint32_t(b[4] | b[5] << 8 | b[6] << 16) | uint32_t(b[7]) << 24;
            opaque = true;
            // All 16 indices are tested, also those beyond the picture's edge, so padding with
            // index 3 costs an edge tile its bit. That only loses the shortcut of drawing without
            // blending.
            for (int p = 0; p < 16; ++p)
                if ((indices >> (2 * p) & 3) == 3) opaque = false;
        }
        if (opaque) set(int32_t(i % size_t(mAcross)), int32_t(i / size_t(mAcross)));
    }
}

void OpacityMask::fromBc3(std::span<const uint8_t> blocks, int32_t width, int32_t height) {
    resize(width, height);
    if (blocks.size() < size_t(mAcross) * size_t(mDown) * 16) {
        clear();
        return;
    }
    for (size_t i = 0; i < size_t(mAcross) * size_t(mDown); ++i) {
        const uint8_t* b = &blocks[i * 16];
        const int a0 = b[0], a1 = b[1];
        // Which of the eight indices give 255: the ends when they are 255, and index 7 of the
        // six-step form (a0 <= a1), whose index 6 is always 0. The steps between two ends
        // reach 255 only when both ends are 255, which is the six-step form.
        const bool both = a0 == 255 && a1 == 255;
        // With a0 = 255 and a1 = 0 only index 0 gives 255; with a0 = 0 and a1 = 255 indices 1 and
        // 7 do.
        bool full[8] = {a0 == 255, a1 == 255, both, both, both, both, false, a0 <= a1};
        uint64_t indices = 0;
        // Six bytes, lowest first, make 48 bits: three for each of the 16 texels.
        for (int k = 0; k < 6; ++k) indices |= uint64_t(b[2 + k]) << (8 * k);
        bool opaque = true;
        for (int p = 0; p < 16 && opaque; ++p) opaque = full[indices >> (3 * p) & 7];
        if (opaque) set(int32_t(i % size_t(mAcross)), int32_t(i / size_t(mAcross)));
    }
}

bool OpacityMask::opaque(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, mWidth);
    y1 = std::min(y1, mHeight);
    if (x0 >= x1 || y0 >= y1 || mBits.empty()) return false;
    // The far edges are exclusive, so the last tile is the one of pixel x1 - 1: columns [4, 8)
    // touch tile 1 alone.
    for (int32_t ty = y0 / TILE; ty <= (y1 - 1) / TILE; ++ty) {
        for (int32_t tx = x0 / TILE; tx <= (x1 - 1) / TILE; ++tx) {
            const size_t i = size_t(ty) * size_t(mAcross) + size_t(tx);
            if (!(mBits[i / 64] >> (i % 64) & 1)) return false;
        }
    }
    return true;
}

}  // namespace platform::gpu::textures
