#include <gtest/gtest.h>

#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/gpu/ContextCore.h"
#include "platform/gpu/GpuFixture.h"
#include "platform/gpu/textures/RectangleTexture.h"
#include "platform/gpu/textures/Texture.h"
#include "platform/utils/ByteArray.h"

namespace {

using platform::make;
using platform::display::BitmapData;

class TextureStorageTest : public gpu_test::GpuFixture {
protected:
    // A one-level BGRA compressed texture file of a 2^log2W x 2^log2H picture of one colour.
    static platform::Ref<platform::utils::ByteArray> bgraFile(int log2W, int log2H, uint32_t argb) {
        std::vector<uint8_t> file{'C', 'T', 'F', 0, 0, 0, 0, uint8_t(log2W), uint8_t(log2H), 1};
        const uint32_t bytes = (4u << log2W) << log2H;
        for (int b = 0; b < 4; ++b) file.push_back(uint8_t(bytes >> (8 * b)));
        for (uint32_t i = 0; i < bytes / 4; ++i) {
            for (int b = 0; b < 4; ++b) file.push_back(uint8_t(argb >> (8 * b)));
        }
        return make<platform::utils::ByteArray>(std::move(file));
    }
};

}  // namespace

// A mip-mapped picture reserves its chain before level 0: the storage is made once (the GL
// name never changes) and every level keeps what was uploaded into it.
TEST_F(TextureStorageTest, ReservedLevelsAreMadeOnceAtTheFirstUpload) {
    auto texture = context->createTexture(8, 4, "bgra", false);
    EXPECT_FALSE(texture->allocated());
    texture->reserveLevels(31);  // more than the chain: clamped to 8x4, 4x2, 2x1, 1x1
    EXPECT_EQ(texture->levels(), 4);
    EXPECT_FALSE(texture->allocated());
    const uint32_t name = texture->glName();
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (uint32_t level = 0; level < 4; ++level) {
        texture->uploadFromBitmapData(
            make<BitmapData>(std::max(1, 8 >> level), std::max(1, 4 >> level), false,
                             colours[level]),
            level);
        EXPECT_TRUE(texture->allocated());
        EXPECT_EQ(texture->glName(), name) << "level " << level;
    }
    for (uint32_t level = 0; level < 4; ++level) {
        EXPECT_EQ(texture->readLevel(level)[0], colours[level]) << "level " << level;
    }
}

// Without a reservation a later level grows the storage; the levels uploaded before keep their
// pixels. A compressed texture file then replaces the storage with exactly its own levels.
TEST_F(TextureStorageTest, GrowingOrChangingTheStorageKeepsWhatItMust) {
    auto texture = context->createTexture(4, 4, "bgra", false);
    texture->uploadFromBitmapData(make<BitmapData>(4, 4, false, 0xFFFF0000));
    EXPECT_EQ(texture->levels(), 1);
    texture->uploadFromBitmapData(make<BitmapData>(1, 1, false, 0xFF0000FF), 2);
    EXPECT_EQ(texture->levels(), 3);
    EXPECT_EQ(texture->readLevel(0), std::vector<uint32_t>(16, 0xFFFF0000));
    EXPECT_EQ(texture->readLevel(2)[0], 0xFF0000FFu);

    texture->uploadCompressedTextureFromByteArray(bgraFile(2, 2, 0xFF336699), 0);
    EXPECT_EQ(texture->levels(), 1);
    EXPECT_EQ(texture->readLevel(0), std::vector<uint32_t>(16, 0xFF336699));
}

// A texture nobody uploaded into is made at first use: drawn into, sampled or read.
TEST_F(TextureStorageTest, StorageIsMadeWhenFirstDrawnIntoOrRead) {
    auto target = context->createRectangleTexture(5, 3, "bgra", false);
    context->setRenderToTexture(target);
    EXPECT_TRUE(target->allocated());
    context->clear(0, 1, 0, 1);
    context->setRenderToBackBuffer();
    EXPECT_EQ(target->readLevel(0), std::vector<uint32_t>(15, 0xFF00FF00));
    EXPECT_EQ(target->levels(), 1);

    auto unread = context->createTexture(2, 2, "bgra", false);
    EXPECT_EQ(unread->readLevel(0).size(), 4u);
    EXPECT_TRUE(unread->allocated());
}

// A large upload's conversion buffer is given back afterwards; small ones are kept for reuse.
TEST_F(TextureStorageTest, LargeConversionBuffersAreNotKept) {
    auto texture = context->createTexture(512, 512, "bgra", false);
    texture->uploadFromBitmapData(make<BitmapData>(512, 512, false, 0xFF102030));
    EXPECT_LE(texture->core()->scratch.capacity(), platform::gpu::ContextCore::SCRATCH_KEEP_BYTES);
    EXPECT_EQ(texture->readLevel(0)[512 * 512 - 1], 0xFF102030u);
}
