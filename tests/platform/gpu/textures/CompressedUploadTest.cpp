#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/gpu/GpuFixture.h"
#include "platform/gpu/textures/BlockDecoder.h"
#include "platform/gpu/textures/CtfFile.h"
#include "platform/gpu/textures/Texture.h"
#include "platform/utils/ByteArray.h"

using platform::gpu::textures::BlockDecoder;
using platform::gpu::textures::CtfFile;
using platform::utils::ByteArray;

namespace {

class CompressedUploadTest : public gpu_test::GpuFixture {
protected:
    void SetUp() override {
        loop().reset(std::make_shared<platform::ManualClock>());
        GpuFixture::SetUp();
    }
    void TearDown() override {
        GpuFixture::TearDown();
        loop().reset(std::make_shared<platform::ManualClock>());
    }
    static platform::MainLoop& loop() { return platform::MainLoop::current(); }

    // A file of random level data (every block is valid data) with levels down to 1 x 1, or
    // with `oneLevel` level 0 alone. With `white`, every BC3 block's colours are white (a
    // font's glyphs): only alpha varies.
    platform::Ref<ByteArray> randomFile(uint8_t format, int log2W, int log2H,
                                        std::vector<std::vector<uint8_t>>* levels,
                                        bool white = false, bool oneLevel = false) {
        std::vector<uint8_t> file{'C', 'T', 'F', 0, 0, 0, format, uint8_t(log2W), uint8_t(log2H)};
        const int count = oneLevel ? 1 : std::max(log2W, log2H) + 1;
        file.push_back(uint8_t(count));
        const auto encoding = format < 2   ? CtfFile::Encoding::Bgra
                              : format < 4 ? CtfFile::Encoding::Bc1
                                           : CtfFile::Encoding::Bc3;
        for (int level = 0; level < count; ++level) {
            std::vector<uint8_t> data(CtfFile::levelSize(encoding,
                                                         CtfFile::levelSide(1 << log2W, level),
                                                         CtfFile::levelSide(1 << log2H, level)));
            for (uint8_t& b : data) b = uint8_t(random());
            if (white && encoding == CtfFile::Encoding::Bc3)
                for (size_t block = 0; block + 16 <= data.size(); block += 16)
                    std::fill_n(data.begin() + std::ptrdiff_t(block) + 8, 4, uint8_t(0xFF));
            for (int b = 0; b < 4; ++b) file.push_back(uint8_t(data.size() >> (8 * b)));
            file.insert(file.end(), data.begin(), data.end());
            levels->push_back(std::move(data));
        }
        return platform::make<ByteArray>(std::move(file));
    }

    // The decoder's pixels as 0xAARRGGBB.
    static std::vector<uint32_t> decoded(uint8_t format, const std::vector<uint8_t>& data, int w,
                                         int h) {
        std::vector<uint8_t> bgra(size_t(w) * h * 4);
        if (format >= 4) {
            BlockDecoder::decodeBc3(data, w, h, bgra);
        } else if (format >= 2) {
            BlockDecoder::decodeBc1(data, w, h, bgra);
        } else {
            bgra = data;
        }
        std::vector<uint32_t> argb(size_t(w) * h);
        for (size_t i = 0; i < argb.size(); ++i) {
            argb[i] = uint32_t(bgra[i * 4 + 3]) << 24 | uint32_t(bgra[i * 4 + 2]) << 16 |
                      uint32_t(bgra[i * 4 + 1]) << 8 | bgra[i * 4];
        }
        return argb;
    }

    std::mt19937 random{42};
};

}  // namespace

// What the GPU holds after an upload, read back level by level, is what the software decoder
// makes of the same bytes. The software path and BGRA data agree exactly; the driver's own S3TC
// decoding rounds some interpolated steps the other way (as the format allows), so there each
// channel may differ by one.
TEST_F(CompressedUploadTest, ReadBackEqualsTheSoftwareDecoder) {
    auto near = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)) > 1)
                    return false;
            }
        }
        return true;
    };
    for (const bool s3tc : {true, false}) {
        context->setBlockCompressionForTesting(s3tc);
        if (s3tc && !context->blockCompression()) continue;  // a driver without S3TC
        for (const auto& [format, name] : {std::pair<uint8_t, const char*>{0, "bgra"},
                                           {2, "compressed"},
                                           {5, "compressedAlpha"}}) {
            SCOPED_TRACE(std::string(name) + (s3tc ? " on the driver" : " in software"));
            std::vector<std::vector<uint8_t>> levels;
            auto file = randomFile(format, 4, 3, &levels);
            auto texture = context->createTexture(16, 8, name, false);
            texture->uploadCompressedTextureFromByteArray(file, 0);
            EXPECT_EQ(texture->levels(), 5);
            for (uint32_t level = 0; level < levels.size(); ++level) {
                const int w = CtfFile::levelSide(16, level), h = CtfFile::levelSide(8, level);
                const std::vector<uint32_t> expected = decoded(format, levels[level], w, h);
                if (s3tc && format != 0) {
                    EXPECT_TRUE(near(texture->readLevel(level), expected)) << "level " << level;
                } else {
                    EXPECT_EQ(texture->readLevel(level), expected) << "level " << level;
                }
            }
            texture->dispose();
        }
    }
}

// Packed into two bytes a pixel, a decoded picture reads back as the decoder's pixels at 4
// bits a channel (BC3) or 5 bits and one of alpha (BC1), each channel on one of the two steps
// around the decoded value (dithered; the driver may widen 5 bits back to 8 by a rounding of
// its own, so a channel may differ by one); the choice is reported. A BC3 picture whose
// visible texels are all white keeps its alpha alone, exactly.
TEST_F(CompressedUploadTest, PackedPicturesReadBackAsTheDecoderAtTheirBits) {
    // Whether the channel `read` is a step of `bits` bits next to the decoded `v`.
    auto channelNear = [](uint32_t read, uint32_t v, int bits) {
        const uint32_t top = (1u << bits) - 1;
        const uint32_t low = v * top / 255, high = (v * top + 254) / 255;
        for (uint32_t step : {low, high})
            if (std::abs(int(read) - int(step * 255 / top)) <= 1) return true;
        return false;
    };
    auto near = [&](uint32_t read, uint32_t argb, int colourBits, bool alphaBit) {
        const uint32_t a = read >> 24, sa = argb >> 24;
        if (alphaBit ? a != (sa >= 128 ? 255u : 0u) : !channelNear(a, sa, 4)) return false;
        for (int shift = 0; shift < 24; shift += 8)
            if (!channelNear(read >> shift & 0xFF, argb >> shift & 0xFF, colourBits)) return false;
        return true;
    };
    context->setPackedBlocksForTesting(true);
    EXPECT_EQ(context->blockStorage(), "packed16");
    for (const auto& [format, name] :
         {std::pair<uint8_t, const char*>{2, "compressed"}, {5, "compressedAlpha"}}) {
        SCOPED_TRACE(name);
        std::vector<std::vector<uint8_t>> levels;
        auto file = randomFile(format, 3, 3, &levels);
        auto texture = context->createTexture(8, 8, name, false);
        texture->uploadCompressedTextureFromByteArray(file, 0);
        const std::vector<uint32_t> source = decoded(format, levels[0], 8, 8);
        const std::vector<uint32_t> read = texture->readLevel(0);
        ASSERT_EQ(read.size(), source.size());
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_TRUE(near(read[i], source[i], format == 2 ? 5 : 4, format == 2))
                << "pixel " << i << ": " << std::hex << read[i] << " for " << source[i];
        texture->dispose();
    }
    std::vector<std::vector<uint8_t>> levels;
    auto glyphs = context->createTexture(8, 8, "compressedAlpha", false);
    glyphs->uploadCompressedTextureFromByteArray(randomFile(5, 3, 3, &levels, true), 0);
    for (uint32_t level = 0; level < levels.size(); ++level) {
        const int side = 8 >> level;
        EXPECT_EQ(glyphs->readLevel(level), decoded(5, levels[level], side, side))
            << "level " << level;
    }
    glyphs->dispose();
    context->setBlockCompressionForTesting(false);
    EXPECT_EQ(context->blockStorage(), "rgba8");
}

// A picture drawn enlarged keeps four bytes a pixel among packed ones: it reads back as
// decoded, with no dither; the storage of later pictures is packed again.
TEST_F(CompressedUploadTest, PicturesUploadedForFullDepthKeepEveryBitAmongPackedOnes) {
    context->setPackedBlocksForTesting(true);
    std::vector<std::vector<uint8_t>> levels;
    auto file = randomFile(5, 3, 3, &levels);
    const std::vector<uint32_t> source = decoded(5, levels[0], 8, 8);
    auto whole = context->createTexture(8, 8, "compressedAlpha", false);
    {
        const platform::gpu::GpuContext::FullDepthDecodes fullDepth(context.get());
        whole->uploadCompressedTextureFromByteArray(file, 0);
    }
    EXPECT_EQ(whole->readLevel(0), source);
    auto packed = context->createTexture(8, 8, "compressedAlpha", false);
    packed->uploadCompressedTextureFromByteArray(file, 0);
    EXPECT_NE(packed->readLevel(0), source);
    whole->dispose();
    packed->dispose();
}

// Pictures uploaded for compressed storage keep their blocks (one byte a pixel for BC3, half
// for BC1) among packed ones and read back as the decoder's pixels (the driver's S3TC decoding
// may round an interpolated step the other way); BGRA files and later pictures are stored as
// before.
TEST_F(CompressedUploadTest, PicturesUploadedForCompressedStorageKeepTheirBlocks) {
    context->setPackedBlocksForTesting(true);
    for (const auto& [format, name] :
         {std::pair<uint8_t, const char*>{0, "bgra"}, {2, "compressed"}, {5, "compressedAlpha"}}) {
        SCOPED_TRACE(name);
        std::vector<std::vector<uint8_t>> levels;
        auto file = randomFile(format, 4, 3, &levels);
        auto kept = context->createTexture(16, 8, name, false);
        {
            const platform::gpu::GpuContext::CompressedUploads compressed(context.get());
            kept->uploadCompressedTextureFromByteArray(file, 0);
        }
        auto packed = context->createTexture(16, 8, name, false);
        packed->uploadCompressedTextureFromByteArray(file, 0);
        auto full = context->createTexture(16, 8, name, false);
        {
            const platform::gpu::GpuContext::CompressedUploads compressed(context.get());
            const platform::gpu::GpuContext::FullDepthDecodes fullDepth(context.get());
            full->uploadCompressedTextureFromByteArray(file, 0);
        }
        // 16 x 8 and its levels 8 x 4, 4 x 2 (one block), 2 x 1 and 1 x 1 (one block each).
        const size_t pixels = 16 * 8 + 8 * 4 + 4 * 2 + 2 + 1;
        const size_t blocks = 8 + 2 + 1 + 1 + 1;
        const size_t packedBytes = format == 0 ? pixels * 4 : pixels * 2;
        EXPECT_EQ(packed->storageBytes(), packedBytes);
        // A picture asked for at full depth is decoded so, compressed scope or not.
        EXPECT_EQ(full->storageBytes(), pixels * 4);
        full->dispose();
        if (format != 0 && !context->driverBlockCompression()) continue;
        EXPECT_EQ(kept->storageBytes(),
                  format == 0 ? packedBytes : blocks * (format == 2 ? 8 : 16));
        for (uint32_t level = 0; level < levels.size(); ++level) {
            const int w = CtfFile::levelSide(16, level), h = CtfFile::levelSide(8, level);
            const std::vector<uint32_t> expected = decoded(format, levels[level], w, h);
            const std::vector<uint32_t> read = kept->readLevel(level);
            ASSERT_EQ(read.size(), expected.size());
            for (size_t i = 0; i < read.size(); ++i)
                for (int shift = 0; shift < 32; shift += 8)
                    EXPECT_LE(
                        std::abs(int(read[i] >> shift & 0xFF) - int(expected[i] >> shift & 0xFF)),
                        1)
                        << "level " << level << " pixel " << i;
        }
        kept->dispose();
        packed->dispose();
    }
}

TEST_F(CompressedUploadTest, RefusesFilesOfAnotherSizeOrFormatAndReportsAsyncUploadsLater) {
    std::vector<std::vector<uint8_t>> levels;
    auto file = randomFile(2, 3, 3, &levels);
    auto wrongSize = context->createTexture(16, 8, "compressed", false);
    EXPECT_THROW(wrongSize->uploadCompressedTextureFromByteArray(file, 0), platform::ArgumentError);
    auto wrongFormat = context->createTexture(8, 8, "bgra", false);
    EXPECT_THROW(wrongFormat->uploadCompressedTextureFromByteArray(file, 0),
                 platform::ArgumentError);
    EXPECT_THROW(wrongFormat->uploadCompressedTextureFromByteArray(file, file->length() + 1),
                 platform::RangeError);

    // A file placed after other bytes is read from the offset.
    auto texture = context->createTexture(8, 8, "compressed", false);
    auto shifted = platform::make<ByteArray>(std::vector<uint8_t>(3, 0xEE));
    shifted->setPosition(3);
    shifted->writeRaw(file->bytes());
    int ready = 0;
    texture->addEventListener("textureReady", [&] { ++ready; });
    texture->uploadCompressedTextureFromByteArray(shifted, 3, true);
    EXPECT_EQ(ready, 0);
    loop().runPosted();
    EXPECT_EQ(ready, 1);

    // A texture disposed before the turn comes hears nothing.
    texture->uploadCompressedTextureFromByteArray(file, 0, true);
    texture->dispose();
    loop().runPosted();
    EXPECT_EQ(ready, 1);
}

// With pictures kept, level 0 as given stays readable on the processor whichever way it went
// up (compressed blocks are decoded where read); a clear keeps its colour, drawing into the
// texture forgets it, and with the switch off nothing is kept.
TEST_F(CompressedUploadTest, KeptPicturesAreLevelZeroAsGivenUntilDrawnInto) {
    using platform::gpu::textures::TextureBase;
    struct Kept {
        Kept() { TextureBase::setKeepPictures(true); }
        ~Kept() { TextureBase::setKeepPictures(false); }
    };
    auto kept = std::make_unique<Kept>();
    for (const auto& [format, name] :
         {std::pair<uint8_t, const char*>{0, "bgra"}, {2, "compressed"}, {5, "compressedAlpha"}}) {
        SCOPED_TRACE(name);
        std::vector<std::vector<uint8_t>> levels;
        auto file = randomFile(format, 4, 3, &levels);
        auto texture = context->createTexture(16, 8, name, false);
        texture->uploadCompressedTextureFromByteArray(file, 0);
        const std::vector<uint32_t> expected = decoded(format, levels[0], 16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(texture->keptTexel(x, y), expected[size_t(y) * 16 + size_t(x)])
                    << x << ", " << y;
        EXPECT_EQ(texture->keptTexel(99, -3), expected[15]) << "clamped to the level";
        std::vector<uint32_t> region;
        ASSERT_TRUE(texture->keptTexels(3, 2, 20, 3, region));
        ASSERT_EQ(region.size(), 13u * 3u) << "cut to the level";
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 13; ++x)
                EXPECT_EQ(region[size_t(y) * 13 + size_t(x)],
                          expected[size_t(y + 2) * 16 + size_t(x + 3)]);
        texture->dispose();
        EXPECT_FALSE(texture->keptTexel(0, 0));
    }

    auto picture = platform::make<platform::display::BitmapData>(W, H, true, 0x80FF0000);
    auto target = context->createTexture(W, H, "bgra", true);
    target->uploadFromBitmapData(picture);
    EXPECT_EQ(target->keptTexel(3, 3), 0x80800000u) << "premultiplied, as the GPU holds it";
    context->setRenderToTexture(target);
    EXPECT_FALSE(target->keptTexel(3, 3));
    context->clear(0, 0, 1, 1);
    EXPECT_EQ(target->keptTexel(3, 3), 0xFF0000FFu);
    context->setProgram(colourProgram());
    drawQuad(0, 0, 4, 4);
    EXPECT_FALSE(target->keptTexel(3, 3));
    context->setRenderToBackBuffer();

    kept.reset();
    auto unkept = context->createTexture(W, H, "bgra", false);
    unkept->uploadFromBitmapData(picture);
    EXPECT_FALSE(unkept->keptTexel(0, 0));
}

// A texture that takes top rows holds a taller one-level file's top rows whichever way the
// file goes up (as it is, decoded at full depth, packed into 16 bits, alpha alone, blocks
// kept): what it reads back, keeps and marks opaque is the top of what a texture of the file's
// whole size holds, and its storage holds its rows alone.
TEST_F(CompressedUploadTest, TopRowsTexturesHoldTheTopOfATallerFile) {
    using platform::gpu::textures::TextureBase;
    struct Case {
        const char* what;
        uint8_t format;
        const char* name;
        bool packed, keptBlocks, white;
        int rows;
    };
    const Case cases[] = {
        {"bgra", 0, "bgra", false, false, false, 10},
        {"BC1 decoded", 2, "compressed", false, false, false, 12},
        {"BC3 decoded", 5, "compressedAlpha", false, false, false, 12},
        {"BC1 packed", 2, "compressed", true, false, false, 8},
        {"BC3 packed", 5, "compressedAlpha", true, false, false, 12},
        {"BC3 alpha alone", 5, "compressedAlpha", true, false, true, 12},
        {"BC3 blocks kept", 5, "compressedAlpha", true, true, false, 12},
        {"BC1 blocks kept", 2, "compressed", true, true, false, 4},
        {"BC3 rows between blocks", 5, "compressedAlpha", false, false, false, 10},
    };
    TextureBase::setKeepPictures(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.keptBlocks && !context->driverBlockCompression()) continue;
        context->setPackedBlocksForTesting(c.packed);
        std::vector<std::vector<uint8_t>> levels;
        auto file = randomFile(c.format, 4, 5, &levels, c.white, true);
        auto full = context->createTexture(16, 32, c.name, false);
        auto top = context->createTopRowsTexture(16, c.rows, c.name);
        {
            std::optional<platform::gpu::GpuContext::CompressedUploads> blocks;
            if (c.keptBlocks) blocks.emplace(context.get());
            full->uploadCompressedTextureFromByteArray(file, 0);
            top->uploadCompressedTextureFromByteArray(file, 0);
        }
        EXPECT_TRUE(top->takesTopRows());
        EXPECT_FALSE(full->takesTopRows());
        EXPECT_EQ(top->height(), c.rows);
        EXPECT_EQ(top->levels(), 1);
        const std::vector<uint32_t> whole = full->readLevel(0);
        const std::vector<uint32_t> expected(whole.begin(), whole.begin() + 16 * c.rows);
        EXPECT_EQ(top->readLevel(0), expected);
        std::vector<uint32_t> kept, keptWhole;
        ASSERT_TRUE(top->keptTexels(0, 0, 16, c.rows, kept));
        ASSERT_TRUE(full->keptTexels(0, 0, 16, c.rows, keptWhole));
        EXPECT_EQ(kept, keptWhole);
        for (int y = 0; y < c.rows; y += 2)
            for (int x = 0; x < 16; x += 4)
                EXPECT_EQ(top->opaqueTexels(x, y, x + 4, std::min(y + 2, c.rows)),
                          full->opaqueTexels(x, y, x + 4, std::min(y + 2, c.rows)))
                    << x << ", " << y;
        // Kept blocks are stored in whole block rows.
        const int storedRows = c.keptBlocks ? (c.rows + 3) / 4 * 4 : c.rows;
        EXPECT_EQ(top->storageBytes(), full->storageBytes() / 32 * size_t(storedRows));
        full->dispose();
        top->dispose();
    }
    TextureBase::setKeepPictures(false);
    context->setPackedBlocksForTesting(false);
}

// Only a file of one level, of the texture's width and format and at least its height, goes
// into a texture that takes top rows; a texture of a file's size still refuses a taller file.
TEST_F(CompressedUploadTest, TopRowsTexturesRefuseFilesOfAnotherWidthShorterOrMipMapped) {
    std::vector<std::vector<uint8_t>> levels;
    auto top = context->createTopRowsTexture(16, 12, "compressed");
    EXPECT_NO_THROW(
        top->uploadCompressedTextureFromByteArray(randomFile(2, 4, 4, &levels, false, true), 0));
    EXPECT_NO_THROW(context->createTopRowsTexture(16, 16, "compressed")
                        ->uploadCompressedTextureFromByteArray(randomFile(2, 4, 4, &levels), 0))
        << "a file of the texture's own size, mip maps and all";
    struct Case {
        const char* what;
        uint8_t format;
        int log2W, log2H;
        bool oneLevel;
    };
    for (const Case& c : {Case{"narrower", 2, 3, 5, true}, Case{"wider", 2, 5, 5, true},
                          Case{"shorter", 2, 4, 3, true}, Case{"mip-mapped", 2, 4, 5, false},
                          Case{"another format", 5, 4, 5, true}}) {
        SCOPED_TRACE(c.what);
        auto file = randomFile(c.format, c.log2W, c.log2H, &levels, false, c.oneLevel);
        EXPECT_THROW(top->uploadCompressedTextureFromByteArray(file, 0), platform::ArgumentError);
    }
    auto plain = context->createTexture(16, 16, "compressed", false);
    EXPECT_THROW(
        plain->uploadCompressedTextureFromByteArray(randomFile(2, 4, 5, &levels, false, true), 0),
        platform::ArgumentError);
    // One level, of a width that is a power of two and at least one row.
    auto picture = platform::make<platform::display::BitmapData>(8, 6, true, 0);
    EXPECT_THROW(top->uploadFromBitmapData(picture, 1), platform::ArgumentError);
    EXPECT_THROW(context->createTopRowsTexture(12, 8, "bgra"), platform::ArgumentError);
    EXPECT_THROW(context->createTopRowsTexture(16, 0, "bgra"), platform::ArgumentError);
}
