#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::gpu::textures {

// A compressed texture file read with every bound checked (the layout is in docs/ctf.md): the
// header's format, size and level count, and one span of data per mip level, largest first.
// Anything that does not fit (a short header, a format byte above 5, a level count that is 0 or
// more than the size allows, a level whose length is not the one its size needs or runs past
// the end, bytes after the last level) throws Error "Invalid CTF data: ..." without reading
// outside `bytes`.
class CtfFile {
public:
    enum class Encoding { Bgra, Bc1, Bc3 };

    explicit CtfFile(std::span<const uint8_t> bytes);

    Encoding encoding() const { return mEncoding; }
    // "bgra", "compressed" or "compressedAlpha": the texture format the data belongs in.
    const char* format() const;
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    const std::vector<std::span<const uint8_t>>& levels() const { return mLevels; }

    // Bytes of one level of that size: 4 a pixel, or 8 (BC1) or 16 (BC3) a 4 x 4 block.
    static size_t levelSize(Encoding encoding, int32_t width, int32_t height);
    // Side of level `level` of a side: halved per level, at least 1.
    static int32_t levelSide(int32_t side, uint32_t level);

private:
    Encoding mEncoding = Encoding::Bgra;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<std::span<const uint8_t>> mLevels;
};

}  // namespace platform::gpu::textures
