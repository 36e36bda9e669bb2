/*
 * Writes a small opaque and a small translucent canvas as .ctf files, reads each back with the
 * platform's own CtfFile and BlockDecoder, and compares one pixel with the source. Both cases use
 * the same temporary path, so each must be read before the next is written.
 */
#include "artgen/CtfExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gpu/textures/BlockDecoder.h"
#include "platform/gpu/textures/CtfFile.h"

using tools::artgen::Canvas;
using tools::artgen::CtfExport;

namespace {

// Pictures are block-compressed (BC1 only when nothing is translucent); every file holds the one
// level the game samples and decodes to the picture within the block format's error.
TEST(CtfExportTest, PicturesAreBlockCompressedWithOneLevel) {
    using platform::gpu::textures::CtfFile;
    using Encoding = CtfFile::Encoding;
    Canvas opaque(16, 8);
    opaque.fill({40, 90, 200, 255});
    Canvas translucent = opaque;
    // A single pixel with partial alpha is enough to require BC3 for the whole picture.
    translucent.set(3, 5, {40, 90, 200, 128});
    const std::pair<const Canvas*, Encoding> cases[] = {{&opaque, Encoding::Bc1},
                                                        {&translucent, Encoding::Bc3}};
    const std::string path =
        (std::filesystem::temp_directory_path() / "ctf_export_test.ctf").string();
    for (const auto& [canvas, encoding] : cases) {
        EXPECT_EQ(CtfExport::encoding(*canvas), encoding);
        CtfExport::write(*canvas, path);
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const CtfFile file(bytes);
        EXPECT_EQ(file.encoding(), encoding);
        ASSERT_EQ(file.levels().size(), 1u);
        // The decoders fill four bytes for each pixel, 512 for 16 x 8.
        std::vector<uint8_t> bgra(16 * 8 * 4);
        if (encoding == Encoding::Bc1) {
            platform::gpu::textures::BlockDecoder::decodeBc1(file.levels()[0], 16, 8, bgra);
        } else {
            platform::gpu::textures::BlockDecoder::decodeBc3(file.levels()[0], 16, 8, bgra);
        }
        // Pixel (3, 5) starts at byte (5 * 16 + 3) * 4 = 332 in both buffers.
        const size_t at = (5 * 16 + 3) * 4;  // the pixel that may be translucent
        EXPECT_NEAR(bgra[at + 3], canvas->pixels()[at + 3], 1);
        // Red is byte 2 of the decoded BGRA but byte 0 of the canvas's RGBA, hence the different
        // offsets. Colour gets a wider tolerance than alpha because the block format rounds it
        // more coarsely.
        EXPECT_NEAR(bgra[at + 2], canvas->pixels()[at], 4);
    }
    std::filesystem::remove(path);
}

}  // namespace
