#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "CtfEncoder.h"
#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/errors/MissingContextError.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/CtfData.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureOptions.h"
#include "platform/Error.h"
#include "platform/gpu/textures/Texture.h"
#include "platform/utils/ByteArray.h"

using namespace engine_test;
using engine::textures::ConcreteTexture;
using engine::textures::CtfData;
using engine::textures::Texture;
using platform::geom::Rectangle;
using platform::utils::ByteArray;
using tools::ctf::CtfEncoder;
using tools::ctf::Picture;

namespace {

Ref<ByteArray> bytes(std::vector<uint8_t> b) {
    return make<ByteArray>(std::move(b));
}

// A picture of four colour bands, one for each quarter of its rows.
Picture bands(int32_t width, int32_t height) {
    Picture p{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    const uint8_t colours[4][4] = {
        {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            std::copy(colours[y * 4 / height], colours[y * 4 / height] + 4, p.pixel(x, y));
        }
    }
    return p;
}

Ref<ByteArray> ctf(const Picture& picture, CtfEncoder::Encoding encoding, bool mipMaps) {
    CtfEncoder::Options options;
    options.encoding = encoding;
    options.mipMaps = mipMaps;
    return bytes(CtfEncoder::encode(picture, options));
}

using CtfTextureTest = EngineFixture;

}  // namespace

TEST(CtfData, ReadsTheHeaderOfBothLayouts) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* format;
        int width, height, count;
    };
    // Short layout: format at 6, sizes at 7 and 8, count at 9. Long layout: 0xFF at 6, byte 5
    // overrides the count at 15 unless it is 0.
    auto shortHeader = [](uint8_t format, uint8_t w, uint8_t h, uint8_t count, uint8_t byte5 = 0) {
        return std::vector<uint8_t>{'C', 'T', 'F', 0, 0, byte5, format, w, h, count};
    };
    auto longHeader = [](uint8_t format, uint8_t w, uint8_t h, uint8_t count, uint8_t byte5) {
        return std::vector<uint8_t>{'C', 'T', 'F', 0, 0,      byte5, 0xFF, 0,
                                    0,   0,   0,   0, format, w,     h,    count};
    };
    const Case cases[] = {
        {"short 0", shortHeader(0, 3, 2, 1), "bgra", 8, 4, 1},
        {"short 1", shortHeader(1, 0, 0, 1), "bgra", 1, 1, 1},
        {"short 2", shortHeader(2, 4, 4, 5), "compressed", 16, 16, 5},
        {"short 3", shortHeader(3, 1, 5, 6), "compressed", 2, 32, 6},
        {"short 4", shortHeader(4, 2, 2, 3), "compressedAlpha", 4, 4, 3},
        {"short 5, byte 5 ignored", shortHeader(5, 2, 2, 3, 0x0A), "compressedAlpha", 4, 4, 3},
        {"long 3, 1024 x 512", longHeader(3, 10, 9, 2, 0), "compressed", 1024, 512, 2},
        {"long, override 0x01", longHeader(0, 4, 4, 5, 0x01), "bgra", 16, 16, 1},
        {"long, override 0x0A", longHeader(0, 4, 4, 1, 0x0A), "bgra", 16, 16, 5},
        {"long, override 0", longHeader(4, 4, 4, 3, 0), "compressedAlpha", 16, 16, 3},
        {"2^31 wraps", shortHeader(0, 31, 32, 1), "bgra", -2147483647 - 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = bytes(c.bytes);
        ASSERT_TRUE(CtfData::isCtfData(data));
        const auto header = make<CtfData>(data);
        EXPECT_EQ(header->format(), c.format);
        EXPECT_EQ(header->width(), c.width);
        EXPECT_EQ(header->height(), c.height);
        EXPECT_EQ(header->numTextures(), c.count);
        EXPECT_EQ(header->data(), data.get());
        EXPECT_EQ(data->position(), c.bytes.size() == 10 ? 10u : 16u);
    }
}

TEST(CtfData, RefusesWhatIsNoHeader) {
    EXPECT_FALSE(CtfData::isCtfData(bytes({'C', 'T'}).get()));
    EXPECT_FALSE(CtfData::isCtfData(nullptr));
    try {
        make<CtfData>(bytes({'C', 'T'}));
        ADD_FAILURE();
    } catch (const platform::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Invalid CTF data");
    }
    EXPECT_TRUE(CtfData::isCtfData(bytes({'C', 'T', 'F'}).get()));
    EXPECT_THROW(make<CtfData>(bytes({'C', 'T', 'F'})), platform::EOFError);
    EXPECT_THROW(make<CtfData>(bytes({'C', 'T', 'F', 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0})),
                 platform::EOFError);
    for (const uint8_t format : {uint8_t(6), uint8_t(0x82), uint8_t(0xFE)}) {
        try {
            make<CtfData>(bytes({'C', 'T', 'F', 0, 0, 0, format, 1, 1, 1}));
            ADD_FAILURE() << int(format);
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), "Invalid CTF format");
        }
    }
}

TEST_F(CtfTextureTest, MakesATextureOfTheFilesSizeAndFormatAndShowsIt) {
    struct Case {
        CtfEncoder::Encoding encoding;
        const char* format;
    };
    for (const Case c :
         {Case{CtfEncoder::Encoding::Bgra, "bgra"}, Case{CtfEncoder::Encoding::Bc1, "compressed"},
          Case{CtfEncoder::Encoding::Bc3, "compressedAlpha"}}) {
        SCOPED_TRACE(c.format);
        auto texture = Texture::fromCtfData(ctf(bands(16, 16), c.encoding, true), 2);
        auto* concrete = dynamic_cast<ConcreteTexture*>(texture.get());
        ASSERT_NE(concrete, nullptr);
        EXPECT_EQ(texture->format(), c.format);
        EXPECT_EQ(texture->nativeWidth(), 16);
        EXPECT_EQ(texture->width(), 8);
        EXPECT_TRUE(texture->mipMapping());
        EXPECT_FALSE(texture->premultipliedAlpha());
        EXPECT_EQ(texture->base()->levels(), 5);

        // Drawn at one pixel a texel: the bands as encoded (these colours survive compression).
        auto image = make<engine::display::Image>(texture);
        image->setScaleX(2);
        image->setScaleY(2);
        image->setSmoothing("none");
        renderFrame(*image);
        EXPECT_EQ(pixel(3, 1), 0xFFFF0000u);
        EXPECT_EQ(pixel(3, 5), 0xFF00FF00u);
        EXPECT_EQ(pixel(3, 9), 0xFF0000FFu);
        EXPECT_EQ(pixel(3, 13), 0xFFFFFFFFu);
        EXPECT_EQ(pixel(20, 3), 0xFF000000u);
        texture->dispose();
    }

    // One level, or mip maps not asked for: no mip mapping.
    EXPECT_FALSE(
        Texture::fromCtfData(ctf(bands(8, 8), CtfEncoder::Encoding::Bgra, false))->mipMapping());
    EXPECT_FALSE(Texture::fromCtfData(ctf(bands(8, 8), CtfEncoder::Encoding::Bgra, true), 1, false)
                     ->mipMapping());
    // A long header whose override byte has bit 0 set counts one level whatever else it says.
    auto single = Texture::fromCtfData(
        bytes(CtfEncoder::encode(bands(8, 8), {CtfEncoder::Encoding::Bgra, false, true, 0x01})));
    EXPECT_FALSE(single->mipMapping());
    EXPECT_EQ(single->base()->levels(), 1);
    // The generic factory takes any byte array as CTF data, without mip maps by default.
    auto generic = Texture::fromData(ctf(bands(8, 8), CtfEncoder::Encoding::Bc1, true));
    EXPECT_EQ(generic->format(), "compressed");
    EXPECT_FALSE(generic->mipMapping());
}

TEST_F(CtfTextureTest, AsynchronousUploadsReportOnALaterTurn) {
    auto data = ctf(bands(8, 8), CtfEncoder::Encoding::Bc3, false);
    std::vector<Texture*> received;
    int calls = 0;
    auto texture = Texture::fromCtfData(data, 1, true, [&](Texture* t) { received.push_back(t); });
    auto quiet = Texture::fromCtfData(data, 1, true, [&] { ++calls; });
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(calls, 0);
    loop().runPosted();
    EXPECT_EQ(received, std::vector<Texture*>{texture.get()});
    EXPECT_EQ(calls, 1);
    loop().runPosted();
    EXPECT_EQ(calls, 1);

    // `true` uploads asynchronously and tells nobody; the options' callback arrives the same way.
    auto* root = texture->root();
    root->uploadCtfData(data, 0, true);
    auto options = make<engine::textures::TextureOptions>();
    options->setOnReady([&] { ++calls; });
    auto fromOptions = Texture::fromData(data, options);
    loop().runPosted();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(CtfTextureTest, RefusedDataLeavesNothingBehind) {
    const auto before = context->resourceCounts().textures;
    auto good = CtfEncoder::encode(bands(8, 8), {CtfEncoder::Encoding::Bc1, true});
    const std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    std::vector<uint8_t> grown = good;
    for (int i = 0; i < 5; ++i) grown.push_back(0);
    int called = 0;
    for (const auto& bad : {cut, grown}) {
        try {
            Texture::fromCtfData(bytes(bad), 1, true, [&] { ++called; });
            ADD_FAILURE();
        } catch (const platform::Error& e) {
            EXPECT_TRUE(e.message().starts_with("Invalid CTF data: ")) << e.message();
        }
    }
    EXPECT_THROW(Texture::fromCtfData(bytes({'C', 'T', 'F', 0, 0, 0, 9, 1, 1, 1})),
                 platform::Error);
    loop().runPosted();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(context->resourceCounts().textures, before);

    // Rectangle textures take no CTF data; without a context nothing is read.
    auto rectangle = Texture::empty(10, 10, true, false);
    try {
        rectangle->root()->uploadCtfData(bytes(good));
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "This texture type does not support CTF data");
    }
    stopEngine();
    EXPECT_THROW(Texture::fromCtfData(bytes(good)), engine::errors::MissingContextError);
}

// Damaged files through the whole path, header reader and upload: each either makes a texture
// or throws the runtime's error, and a refused one leaves no GPU texture behind.
TEST_F(CtfTextureTest, MutatedFilesMakeATextureOrAnErrorAndLeakNothing) {
    const std::vector<std::vector<uint8_t>> seeds = {
        CtfEncoder::encode(bands(8, 4), {CtfEncoder::Encoding::Bgra, true}),
        CtfEncoder::encode(bands(8, 8), {CtfEncoder::Encoding::Bc1, true, true}),
        CtfEncoder::encode(bands(4, 8), {CtfEncoder::Encoding::Bc3, false, true, 0x01})};
    std::mt19937 random(7);
    const auto before = context->resourceCounts().textures;
    int made = 0;
    // A header that claims the largest texture with nothing behind it makes no texture at all.
    EXPECT_THROW(Texture::fromCtfData(bytes({'C', 'T', 'F', 0, 0, 0, 0, 14, 14, 1, 0, 0, 0, 0})),
                 platform::Error);
    for (int i = 0; i < 400; ++i) {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        if (random() % 2) {
            bytes.resize(random() % bytes.size());
        } else {
            for (int n = 1 + int(random() % 3); n > 0; --n) {
                bytes[random() % std::min<size_t>(bytes.size(), 24)] = uint8_t(random());
            }
        }
        try {
            Texture::fromCtfData(make<ByteArray>(bytes))->dispose();
            ++made;
        } catch (const platform::Error&) {
        }
    }
    EXPECT_GT(made, 10);
    EXPECT_EQ(context->resourceCounts().textures, before);
}

// With the rows its pictures reach, a one-level file is held to them, one row more (a smoothed
// sample at a picture's lower edge reads it) and whole blocks; a file of mip levels, a
// repeating texture, or pictures reaching the last rows keep the file's height.
TEST_F(CtfTextureTest, AFileIsHeldToTheRowsItsPicturesReach) {
    struct Case {
        const char* what;
        int32_t rowsDrawn;
        bool mipMaps, repeat;
        int32_t height;
    };
    const Case cases[] = {
        {"rows in whole blocks", 20, false, false, 24},
        {"rows between blocks", 21, false, false, 24},
        {"one row", 1, false, false, 4},
        {"all but the last row", 63, false, false, 64},
        {"every row", 64, false, false, 64},
        {"more than the file", 1000, false, false, 64},
        {"no extent known", std::numeric_limits<int32_t>::max(), false, false, 64},
        {"no rows given", 0, false, false, 64},
        {"mip levels", 20, true, false, 64},
        {"repeating", 20, false, true, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto texture =
            Texture::fromCtfData(ctf(bands(16, 64), CtfEncoder::Encoding::Bc3, c.mipMaps), 1, true,
                                 nullptr, c.repeat, c.rowsDrawn);
        EXPECT_EQ(texture->nativeHeight(), c.height);
        EXPECT_EQ(texture->height(), c.height);
        EXPECT_EQ(texture->base()->height(), c.height);
        EXPECT_EQ(texture->base()->takesTopRows(), c.height < 64);
        texture->dispose();
    }
}

// A picture of a file held to its top rows draws, enlarged and smoothed down to its lower edge,
// as from a texture of the whole file: uploaded, let go and uploaded again, and restored after
// a lost context. Its storage is its rows' alone.
TEST_F(CtfTextureTest, APictureOfTheTopRowsDrawsAsFromTheWholeFile) {
    stopEngine();
    engine::core::Engine::setHandleLostContext(true);
    startEngine("baseline");
    std::mt19937 random(11);
    Picture noise{16, 64, std::vector<uint8_t>(16 * 64 * 4)};
    for (uint8_t& b : noise.bgra) b = uint8_t(random());
    for (const auto encoding : {CtfEncoder::Encoding::Bgra, CtfEncoder::Encoding::Bc3}) {
        SCOPED_TRACE(encoding == CtfEncoder::Encoding::Bgra ? "bgra" : "BC3");
        auto file = ctf(noise, encoding, false);
        auto whole = Texture::fromCtfData(file);
        // The picture's lower edge is the 20th row: the texture holds 24.
        auto held = Texture::fromCtfData(file, 1, true, nullptr, false, 20);
        ASSERT_EQ(held->nativeHeight(), 24);
        const size_t bytes = whole->base()->storageBytes() / 64 * 24;
        EXPECT_EQ(held->base()->storageBytes(), bytes);
        auto drawn = [&](Texture* texture) {
            auto image = make<engine::display::Image>(
                Texture::fromTexture(texture, Rectangle(2, 8, 12, 12)));
            image->setScaleX(2.6);
            image->setScaleY(1.3);
            renderFrame(*image);
            return colours();
        };
        // The software driver draws a program's first frames by another path than the later
        // ones, a step apart in some channels: what is compared comes after a frame drawn so.
        drawn(whole);
        const std::vector<uint32_t> expected = drawn(whole);
        EXPECT_EQ(drawn(held), expected);

        held->root()->releaseStorage();
        EXPECT_EQ(held->base()->storageBytes(), 0u);
        held->root()->uploadCtfData(file);
        EXPECT_EQ(held->base()->storageBytes(), bytes);
        EXPECT_EQ(drawn(held), expected);

        gpuStage->simulateContextLoss();
        loop().runPosted();
        context = gpuStage->gpuContext();
        ASSERT_TRUE(engineObject->contextValid());
        context->configureBackBuffer(W, H, 0, false);
        EXPECT_EQ(held->base()->height(), 24);
        EXPECT_EQ(held->base()->storageBytes(), bytes);
        drawn(whole);  // the new context's programs, drawn once
        EXPECT_EQ(drawn(whole), expected);
        EXPECT_EQ(drawn(held), expected);
        whole->dispose();
        held->dispose();
    }
}

// A picture of a texture held to the top rows never counts as opaque where the same picture of
// the whole file does not, for any band of rows: its coordinates in a side of 44 texels are
// rounded, which may take in a texel row more, never fewer, and the row below the pictures is
// still held. (The other way round it may: then it is only drawn without covering anything.)
TEST_F(CtfTextureTest, PicturesOfTheTopRowsAreOpaqueOnlyWhereThoseOfTheWholeFileAre) {
    Picture half{16, 64, std::vector<uint8_t>(16 * 64 * 4, 0)};
    // Opaque down to the pictures' lower edge, transparent from the row below on.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 16; ++x) std::fill_n(half.pixel(x, y), 4, uint8_t(255));
    auto file = ctf(half, CtfEncoder::Encoding::Bgra, false);
    auto whole = Texture::fromCtfData(file);
    auto held = Texture::fromCtfData(file, 1, true, nullptr, false, 40);
    ASSERT_EQ(held->nativeHeight(), 44);
    int opaque = 0;
    for (int32_t y = 0; y < 44; ++y)
        for (int32_t h = 1; y + h <= 44; ++h) {
            const Rectangle band(0, y, 16, h);
            const bool expected =
                make<engine::display::Image>(Texture::fromTexture(whole, band))->drawsOpaque();
            opaque += expected;
            if (make<engine::display::Image>(Texture::fromTexture(held, band))->drawsOpaque())
                EXPECT_TRUE(expected) << "rows " << y << " to " << y + h;
        }
    EXPECT_GT(opaque, 0);
}
