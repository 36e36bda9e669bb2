#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::gpu::textures {

// Which 4 x 4 tiles of a picture are wholly opaque (every alpha 255), so that the renderer can
// draw a region that lies in opaque tiles without blending. Made once when a level 0 is
// uploaded; an empty mask (the default, and after the picture was drawn into) has no opaque
// tile.
class OpacityMask {
public:
    static constexpr int32_t TILE = 4;

    // From pixels of four bytes, the alpha at `alphaOffset` of each.
    void fromPixels(std::span<const uint8_t> pixels, int32_t width, int32_t height,
                    int alphaOffset);
    // From BC1 or BC3 blocks (a block is a tile).
    void fromBc1(std::span<const uint8_t> blocks, int32_t width, int32_t height);
    void fromBc3(std::span<const uint8_t> blocks, int32_t width, int32_t height);
    // Every pixel opaque (a picture without an alpha channel).
    void allOpaque(int32_t width, int32_t height);
    void clear();

    // Whether every pixel of the rectangle [x0, x1) x [y0, y1), cut to the picture, lies in an
    // opaque tile; false for an empty rectangle or mask.
    bool opaque(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

private:
    void resize(int32_t width, int32_t height);
    void set(int32_t tileX, int32_t tileY) {
        const size_t i = size_t(tileY) * size_t(mAcross) + size_t(tileX);
        mBits[i / 64] |= uint64_t(1) << (i % 64);
    }

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mAcross = 0;
    int32_t mDown = 0;
    std::vector<uint64_t> mBits;
};

}  // namespace platform::gpu::textures
