#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Picture.h"
#include "platform/gpu/textures/CtfFile.h"

namespace tools::ctf {

// Writes compressed texture files (layout in docs/ctf.md) from pictures whose sides are powers
// of two, and reads them back into pictures. Block compression picks each block's end colours
// from the corners of its colour box; BC1 blocks with a pixel below half opacity use the
// three-colour form with transparent black.
class CtfEncoder {
public:
    using Encoding = platform::gpu::textures::CtfFile::Encoding;

    struct Options {
        Encoding encoding = Encoding::Bgra;
        // Every level down to 1 x 1, each halved from the one above with a box filter.
        bool mipMaps = false;
        // The 16-byte header; countOverride goes into its byte 5.
        bool longLayout = false;
        uint8_t countOverride = 0;
    };

    CtfEncoder() = delete;

    // std::invalid_argument for sides that are not powers of two up to 32768.
    static std::vector<uint8_t> encode(const Picture& picture, const Options& options);
    // One level's data: BGRA bytes, or BC1 or BC3 blocks.
    static std::vector<uint8_t> encodeLevel(const Picture& picture, Encoding encoding);
    // The level as the decoder of the upload sees it (Error "Invalid CTF data: ..." from the
    // reader for bad files).
    static Picture decode(std::span<const uint8_t> file, uint32_t level = 0);
    // Half the size (at least 1 x 1), each pixel the mean of the ones it covers.
    static Picture halve(const Picture& picture);
};

}  // namespace tools::ctf
