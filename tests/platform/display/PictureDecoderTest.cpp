/*
 * Checks that encoded picture files become BitmapData, and that bad input ends in an IOError. PNG
 * pixels must come back exactly and JPEG colours closely. The rest is about refusal: foreign or
 * cut-off data, thousands of randomly altered files, and a header with an enormous width. The
 * input files are made by the test support encoders, so no picture files are needed on disk.
 */
#include "platform/display/PictureDecoder.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/Error.h"
#include "platform/display/BitmapData.h"
#include "support/PictureFiles.h"

using platform::display::BitmapData;
using platform::display::PictureDecoder;

namespace {

// A view of the string's bytes, not a copy, so the string must outlive the span. Passing a
// temporary is fine within a single call, because it lives until the full expression ends.
std::span<const uint8_t> span(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Six pixels for a 3 by 2 picture, mixing opaque, partly transparent and fully transparent values.
std::vector<uint32_t> sample() {
    return {0xFFFF0000, 0x8000FF00, 0x00000000, 0xFF0000FF, 0xFFFFFFFF, 0x40102030};
}

TEST(PictureDecoder, PngKeepsEveryPixelWithStraightAlpha) {
    auto bitmap = PictureDecoder::decode(span(testing_support::encodePng(3, 2, sample())));
    ASSERT_EQ(bitmap->width(), 3);
    ASSERT_EQ(bitmap->height(), 2);
    EXPECT_TRUE(bitmap->transparent());
    auto px = sample();
    // The samples are stored row by row: index 4 is column 1, row 1.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap->getPixel32(i % 3, i / 3), px[i]) << i;
}

TEST(PictureDecoder, JpegIsOpaqueAndCloseToItsColours) {
    // One flat colour, because JPEG is lossy and detail would add errors larger than the tolerance
    // of 3 per channel.
    std::vector<uint32_t> flat(16 * 16, 0xFF3366CC);
    auto bitmap = PictureDecoder::decode(span(testing_support::encodeJpeg(16, 16, flat)));
    ASSERT_EQ(bitmap->width(), 16);
    EXPECT_FALSE(bitmap->transparent());
    uint32_t p = bitmap->getPixel32(5, 7);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0x33, 3);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 0x66, 3);
    EXPECT_NEAR(int(p & 0xFF), 0xCC, 3);
}

TEST(PictureDecoder, RecognisesBySignatureOnly) {
    std::string png = testing_support::encodePng(1, 1, {0xFF000000});
    EXPECT_TRUE(PictureDecoder::isPng(span(png)));
    EXPECT_FALSE(PictureDecoder::isJpeg(span(png)));
    // The last entry has a complete PNG signature but only half the file, so passing the signature
    // check is not enough to decode.
    for (std::string bad : {std::string(), std::string("GIF89a....."), std::string("\x89PNG"),
                            std::string("\xFF\xD8\xFF"), png.substr(0, png.size() / 2)}) {
        EXPECT_THROW(PictureDecoder::decode(span(bad)), platform::IOError) << bad.size();
    }
}

// Mutated PNG and JPEG files: every one decodes or throws IOError, nothing else.
TEST(PictureDecoder, SurvivesMutatedFiles) {
    std::vector<uint32_t> pixels(24 * 24);
    // The multiplication scatters the colour bits so neighbouring pixels differ, and the OR keeps
    // every pixel opaque.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    std::vector<std::string> seeds = {testing_support::encodePng(24, 24, pixels),
                                      testing_support::encodeJpeg(24, 24, pixels)};
    // A fixed seed gives the same sequence of mutations on every run, so a failing round can be
    // repeated.
    std::mt19937 rng(1234);
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        // Even rounds start from the PNG and odd rounds from the JPEG, each from an unaltered
        // copy.
        std::string data = seeds[round % 2];
        int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            size_t at = rng() % data.size();
            // Four kinds of damage: overwrite a byte, remove up to 16, insert up to 16 equal ones,
            // or cut off the tail.
            switch (rng() % 4) {
                case 0:
                    data[at] = static_cast<char>(rng());
                    break;
                case 1:
                    data.erase(at, 1 + rng() % 16);
                    break;
                case 2:
                    data.insert(at, std::string(1 + rng() % 16, static_cast<char>(rng())));
                    break;
                default:
                    // Keeps 8 bytes beyond the chosen place; when that would pass the end, the
                    // length stays as it is, so this never pads the data.
                    data.resize(at + 8 < data.size() ? at + 8 : data.size());
                    break;
            }
            // An erase at the start can remove everything, and the next edit takes a remainder by
            // the size, which must not be zero.
            if (data.empty()) data.push_back('x');
        }
        try {
            auto b = PictureDecoder::decode(span(data));
            decoded += b->width() > 0;
        } catch (const platform::IOError&) {
        }
    }
    // Guards the test itself: if every mutated file were refused, the successful path would not
    // have been exercised.
    EXPECT_GT(decoded, 0);
    // Headers that claim huge sides are refused before anything is allocated for them.
    std::string huge = seeds[0];
    // The width is a big-endian number at bytes 16 to 19. Setting its two high bytes turns 24 into
    // 0x7F7F0018, more than two thousand million.
    huge[16] = huge[17] = 0x7F;  // IHDR width
    EXPECT_THROW(PictureDecoder::decode(span(huge)), platform::IOError);
}

}  // namespace
