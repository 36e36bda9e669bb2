/*
 * Builds CTF files in memory and checks that the reader accepts both header layouts, refuses
 * damaged files with an exact message and keeps the levels it hands out inside the given buffer.
 * Helpers write a well-formed file, which the refusal and mutation tests then cut, extend or
 * overwrite. The levels point into the caller's bytes, so those bytes must outlive the CtfFile. A
 * last test decodes hand-written BC1 and BC3 blocks whose pixels are known.
 */
#include "platform/gpu/textures/CtfFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/Error.h"
#include "platform/gpu/textures/BlockDecoder.h"

using platform::gpu::textures::BlockDecoder;
using platform::gpu::textures::CtfFile;
using Encoding = CtfFile::Encoding;

namespace {

// A file of the given header whose levels hold `fill`, each with the length it needs.
std::vector<uint8_t> ctfFile(uint8_t format, int log2Width, int log2Height, int count,
                             bool longLayout = false, uint8_t countOverride = 0,
                             uint8_t fill = 0x5A) {
    // Byte 5 carries the level count override, which counts in the long layout alone.
    std::vector<uint8_t> file{'C', 'T', 'F', 0, 0, countOverride};
    // The long layout puts 0xFF where the short one has its format and moves the last four header
    // bytes from offset 6 to 12, making the header 16 bytes instead of 10.
    if (longLayout) file.insert(file.end(), {0xFF, 0, 0, 0, 0, 0});
    file.insert(file.end(), {format, uint8_t(log2Width), uint8_t(log2Height), uint8_t(count)});
    // Formats above 5 still get BC3-sized levels, so a file with an unknown format is built
    // without trouble and the format is what the reader has to object to.
    const Encoding encoding = format < 2   ? Encoding::Bgra
                              : format < 4 ? Encoding::Bc1
                                           : Encoding::Bc3;
    int levels = count;
    // An odd override means one level, an even one half its value: 0x01 gives 1 and 0x0A gives 5,
    // whatever count says. The header keeps the original count, so a reader that ignores the
    // override finds a different number of levels.
    if (longLayout && countOverride) levels = (countOverride & 1) ? 1 : countOverride >> 1;
    for (int level = 0; level < levels; ++level) {
        // The size comes from the reader's own helpers; the literal sizes in the layout test are
        // what check those helpers.
        const size_t size = CtfFile::levelSize(encoding, CtfFile::levelSide(1 << log2Width, level),
                                               CtfFile::levelSide(1 << log2Height, level));
        // Lengths are stored low byte first in four bytes, directly before the level's data.
        for (int b = 0; b < 4; ++b) file.push_back(uint8_t(size >> (8 * b)));
        file.insert(file.end(), size, fill);
    }
    return file;
}

// Overwrites a length in place, low byte first, and leaves the data as it was. The four bytes from
// `at` must already exist.
void setLength(std::vector<uint8_t>& file, size_t at, uint32_t length) {
    for (int b = 0; b < 4; ++b) file[at + b] = uint8_t(length >> (8 * b));
}

// Gives the message of the error the reader throws. Just platform::Error is caught, so any other
// exception escapes and fails the test.
std::string refusal(const std::vector<uint8_t>& bytes) {
    try {
        // Parsing and checking happen in the constructor, so building the object is the whole
        // test.
        CtfFile file(bytes);
    } catch (const platform::Error& e) {
        return e.message();
    }
    return "";
}

}  // namespace

TEST(CtfFile, ReadsBothLayoutsWithTheirLevels) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Encoding encoding;
        int width, height;
        // Bytes per level, written out by hand: BC1 at 8 x 8 has four 8-byte blocks, 32 bytes, and
        // each smaller level still takes one whole block.
        std::vector<size_t> sizes;
    };
    const Case cases[] = {
        {"short bgra 4 x 2, 3 levels", ctfFile(1, 2, 1, 3), Encoding::Bgra, 4, 2, {32, 8, 4}},
        {"short bc1 8 x 8, 4 levels", ctfFile(2, 3, 3, 4), Encoding::Bc1, 8, 8, {32, 8, 8, 8}},
        {"long bc3 1024 x 512",
         ctfFile(5, 10, 9, 1, true),
         Encoding::Bc3,
         1024,
         512,
         {256 * 128 * 16}},
        {"long, override 0x01 beats count 4",
         ctfFile(3, 3, 3, 4, true, 0x01),
         Encoding::Bc1,
         8,
         8,
         {32}},
        {"long, override 0x0A gives 5",
         ctfFile(0, 4, 4, 1, true, 0x0A),
         Encoding::Bgra,
         16,
         16,
         {1024, 256, 64, 16, 4}},
        {"short ignores byte 5", ctfFile(0, 1, 1, 1, false, 0x0A), Encoding::Bgra, 2, 2, {16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CtfFile file(c.bytes);
        EXPECT_EQ(file.encoding(), c.encoding);
        EXPECT_EQ(file.width(), c.width);
        EXPECT_EQ(file.height(), c.height);
        // Stops here if the counts differ, since the loop below indexes both lists.
        ASSERT_EQ(file.levels().size(), c.sizes.size());
        for (size_t i = 0; i < c.sizes.size(); ++i) EXPECT_EQ(file.levels()[i].size(), c.sizes[i]);
    }
}

TEST(CtfFile, RefusesFilesThatDoNotFitTheirBytes) {
    // Lengths at 10 and 78, data at 14 (64 bytes) and 82 (16 bytes).
    std::vector<uint8_t> good = ctfFile(0, 2, 2, 2);
    // Keeps the first n of the 98 bytes. Cutting at 12 or 80 splits a length field, so the level
    // counts as missing; cutting at 50 leaves 36 of 64 data bytes, so it counts as cut short.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    // Changes a copy, so `good` stays intact for the other cases. A huge length must be reported
    // as the wrong size, not as a cut level, so the length is compared with the needed size first.
    auto withLength = [&](size_t at, uint32_t length) {
        auto bytes = good;
        setLength(bytes, at, length);
        return bytes;
    };
    auto appended = good;
    appended.push_back(0);
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{'C', 'T'}, "no signature"},
        {{'C', 'T', 'F'}, "no signature"},
        {{'X', 'T', 'F', 0, 0, 0, 0, 0, 0, 1}, "no signature"},
        {cut(9), "the header is cut short"},
        {ctfFile(6, 2, 2, 1), "unknown format 6"},
        {ctfFile(0x82, 2, 2, 1), "unknown format 130"},
        {ctfFile(0, 16, 2, 1), "the size is too large"},
        {ctfFile(0, 2, 2, 0), "bad level count 0"},
        {ctfFile(0, 2, 1, 4), "bad level count 4"},
        {cut(12), "level 0 is missing"},
        {cut(50), "level 0 is cut short"},
        {cut(good.size() - 1), "level 1 is cut short"},
        {cut(80), "level 1 is missing"},
        {withLength(10, 63), "level 0 has 63 bytes instead of 64"},
        {withLength(10, 0xFFFFFFFF), "level 0 has 4294967295 bytes instead of 64"},
        {withLength(78, 1u << 31), "level 1 has 2147483648 bytes instead of 16"},
        {appended, "bytes follow the last level"},
    };
    for (const auto& [bytes, why] : cases) {
        SCOPED_TRACE(why);
        // The whole text is compared, so a file refused for another reason than the intended one
        // fails too.
        EXPECT_EQ(refusal(bytes), std::string("Invalid CTF data: ") + why);
    }
}

// Thousands of damaged copies of valid files: each is either refused or read with every level
// inside the buffer, and decoding what was read stays inside it too (checked by the sanitizers).
TEST(CtfFile, MutatedFilesAreRefusedOrReadInBounds) {
    // Both layouts and all three encodings are covered, with sides down to 1 x 1. The override
    // 0x06 gives the 4 x 8 file three levels although its count says 1.
    const std::vector<std::vector<uint8_t>> seeds = {
        ctfFile(0, 3, 2, 4), ctfFile(2, 4, 4, 5, true), ctfFile(4, 3, 1, 1),
        ctfFile(5, 2, 3, 1, true, 0x06), ctfFile(3, 0, 0, 1)};
    // A fixed seed, used without distributions, gives the same sequence on every platform, so a
    // failure can be repeated.
    std::mt19937 random(20261217);
    std::vector<uint8_t> pixels;
    int read = 0, refused = 0;
    for (int i = 0; i < 6000; ++i) {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        switch (random() % 4) {
            case 0:  // a few bytes changed
                // One to four writes; they may hit the same byte or store the value already there,
                // so some copies stay valid.
                for (int n = 1 + int(random() % 4); n > 0; --n) {
                    bytes[random() % bytes.size()] = uint8_t(random());
                }
                break;
            case 1:  // cut anywhere
                // The new size is below the old one, so at least one byte goes, and the result may
                // be empty.
                bytes.resize(random() % bytes.size());
                break;
            case 2:  // bytes added at the end
                for (int n = 1 + int(random() % 64); n > 0; --n) bytes.push_back(uint8_t(random()));
                break;
            default:  // a header byte changed (format, size, count, override)
                // Offsets 3 to 15, past the signature. That covers the rest of a long header; in a
                // short file offsets 10 to 15 fall on the first level's length and data.
                bytes[3 + random() % std::min<size_t>(13, bytes.size() - 3)] = uint8_t(random());
                break;
        }
        try {
            const CtfFile file(bytes);
            ++read;
            for (size_t level = 0; level < file.levels().size(); ++level) {
                const auto data = file.levels()[level];
                // Together with the next check this proves that the level is a view lying wholly
                // within the input.
                ASSERT_GE(data.data(), bytes.data());
                ASSERT_LE(data.data() + data.size(), bytes.data() + bytes.size());
                const int32_t w = CtfFile::levelSide(file.width(), uint32_t(level));
                const int32_t h = CtfFile::levelSide(file.height(), uint32_t(level));
                // Exactly four bytes a pixel for this level, with no padding to whole blocks, so
                // the decoders must clip at the edges.
                pixels.resize(size_t(w) * size_t(h) * 4);
                // BGRA levels need no decoding, so neither branch runs for them.
                if (file.encoding() == Encoding::Bc1) BlockDecoder::decodeBc1(data, w, h, pixels);
                if (file.encoding() == Encoding::Bc3) BlockDecoder::decodeBc3(data, w, h, pixels);
            }
        } catch (const platform::Error&) {
            ++refused;
        }
    }
    // These bounds keep the test from passing on one outcome alone. About half of the 6000 copies
    // are shortened or lengthened, which the reader refuses, so 1000 refusals is a low bar.
    EXPECT_GT(read, 100);
    EXPECT_GT(refused, 1000);

    // A header that claims the largest size with nothing behind it is refused at once.
    EXPECT_EQ(refusal({'C', 'T', 'F', 0, 0, 0, 0, 15, 15, 16, 0xFF, 0xFF, 0xFF, 0xFF}),
              "Invalid CTF data: level 0 has 4294967295 bytes instead of 4294967296");
}

TEST(BlockDecoder, ReadsBothColourFormsAndBothAlphaForms) {
    // Colours 0xF800 (red) and 0x001F (blue): red > blue, so four colours; indices 0, 1, 2, 3.
    // Steps are rounded down with 8-bit weights (85 and 170 of 256); a mean rounds up.
    const std::vector<uint8_t> four = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    // Pixels come out as B, G, R, A, so a pixel's alpha is at offset 3 and the second pixel starts
    // at 4.
    std::vector<uint8_t> out(4 * 4 * 4);
    BlockDecoder::decodeBc1(four, 4, 4, out);
    const std::vector<uint8_t> firstRow = {0,  0, 255, 255, 255, 0, 0,  255,
                                           84, 0, 170, 255, 169, 0, 85, 255};
    // The index byte 0xE4 holds 0, 1, 2, 3 from its low bits up. Index 2 goes 85/256 of the way
    // from red to blue: blue is 255 * 85 / 256 = 84.7, cut to 84, and red is 255 - 84.7, cut to
    // 170.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 16), firstRow);
    // Swapped: three colours, the mean, then transparent black.
    const std::vector<uint8_t> three = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4};
    BlockDecoder::decodeBc1(three, 4, 4, out);
    // Pixels 2 and 3 alone are compared: the mean (0 + 255 + 1) / 2 = 128, and index 3, which has
    // zero alpha in this form.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8, out.begin() + 16),
              (std::vector<uint8_t>{128, 0, 128, 255, 0, 0, 0, 0}));

    // BC3: alphas 255 > 0 (eight steps; index 2 is near 6/7 of 255); 0 < 255 (index 6 is 0, 7 is
    // 255). The colour block is read with four colours even though its first colour is lower.
    std::vector<uint8_t> bc3 = {255, 0, 0x02, 0, 0, 0, 0, 0};
    bc3.insert(bc3.end(), three.begin(), three.end());
    BlockDecoder::decodeBc3(bc3, 4, 4, out);
    EXPECT_EQ(out[3], 219);
    EXPECT_EQ(out[7], 255);
    // Pixel 2 lies a third of the way from blue to red. Had the block been read in the
    // three-colour form, it would be the mean, 128, 0, 128.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8, out.begin() + 11),
              (std::vector<uint8_t>{170, 0, 84}));
    bc3[0] = 0;
    bc3[1] = 255;
    // Alpha indices take three bits each from the low end, so pixel 0 gets 6 and pixel 1 gets 7.
    bc3[2] = 0x06 | 0x07 << 3;
    BlockDecoder::decodeBc3(bc3, 4, 4, out);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[7], 255);

    // A 2 x 1 level takes a whole block and keeps the pixels inside the picture.
    std::vector<uint8_t> small(2 * 1 * 4);
    // The full 8-byte block is read, but just 2 x 4 bytes may be written, so rows follow the
    // picture's width and not the block's.
    BlockDecoder::decodeBc1(four, 2, 1, small);
    EXPECT_EQ(small, std::vector<uint8_t>(firstRow.begin(), firstRow.begin() + 8));
    // Seven bytes are one short of the single block a 4 x 4 picture needs.
    EXPECT_THROW(BlockDecoder::decodeBc1(std::vector<uint8_t>(7), 4, 4, out),
                 platform::ArgumentError);
}
