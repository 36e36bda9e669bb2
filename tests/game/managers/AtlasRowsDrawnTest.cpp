#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/AppFiles.h"
#include "game/tools/PictureFixture.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/textures/TextureBase.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/EmbeddedAsset.h"

namespace game_test {
namespace {

using engine::textures::Texture;
using engine::textures::TextureAtlas;
using game::managers::NAssetManager;
using platform::geom::Rectangle;

// The game's own atlases, made as the game makes them, against textures of their whole files.
class AtlasRowsDrawnTest : public PictureFixture {
protected:
    AtlasRowsDrawnTest() {
        engineWidth = kSide;
        engineHeight = kSide;
    }
    void SetUp() override {
        PictureFixture::SetUp();
        platform::utils::EmbeddedAssetLibrary::setFolder(
            game::tools::AppFiles::applicationDirectory() + "/assets/embedded");
        context()->setPackedBlocksForTesting(true);
    }

    static platform::Ref<platform::utils::ByteArray> embedded(const std::string& name) {
        auto asset = platform::utils::EmbeddedAssetLibrary::lookup(name);
        EXPECT_NE(asset, nullptr) << name;
        auto instance = asset->newInstance();
        return platform::Ref<platform::utils::ByteArray>(
            dynamic_cast<platform::utils::ByteArray*>(instance.get()));
    }

    // Every region of the atlas, in cells of 32 x 32, two regions a row of eight cells: the
    // picture scaled to fit its cell, its lower left corner (8 x 8 texels) enlarged four times
    // (both smoothed: every region's lower edge is sampled from the row below it too), and its
    // lower left 32 x 32 texels as they are. One picture of the back buffer a page of cells.
    std::vector<std::vector<uint32_t>> drawn(TextureAtlas& atlas, Texture* texture) {
        std::vector<std::vector<uint32_t>> pages;
        const std::vector<std::string> names = atlas.getNames();
        constexpr int kRegions = (kSide / 32) * 2;
        for (size_t first = 0; first < names.size(); first += kRegions) {
            auto page = platform::make<engine::display::Sprite>();
            auto add = [&](platform::Ref<Texture> picture, double x, double y, double scale) {
                auto image = platform::make<engine::display::Image>(picture.get());
                image->setScaleX(scale);
                image->setScaleY(scale);
                image->setX(x);
                image->setY(y);
                page->addChild(image.get());
            };
            for (size_t i = first; i < std::min(names.size(), first + kRegions); ++i) {
                const double x = double((i - first) % 2) * 128, y = double((i - first) / 2) * 32;
                const Rectangle& r = *atlas.getRegion(names[i]);
                const Rectangle* frame = atlas.getFrame(names[i]);
                const bool rotated = atlas.getRotation(names[i]);
                const double longest = std::max(frame ? std::max(frame->width, frame->height) : 0,
                                                std::max(r.width, r.height));
                add(Texture::fromTexture(texture, r, frame ? std::optional(*frame) : std::nullopt,
                                         rotated),
                    x, y, 32 / longest);
                for (const double side : {8.0, 32.0}) {
                    const double w = std::min(side, r.width), h = std::min(side, r.height);
                    add(Texture::fromTexture(texture, Rectangle(r.x, r.y + r.height - h, w, h)),
                        x + (side == 8 ? 32 : 64), y, 32 / side);
                }
            }
            root()->addChild(page.get());
            loop().runFrames(1);
            root()->removeChild(page.get());
            const auto picture = backBuffer();
            pages.push_back(picture->getVector(picture->rect()));
        }
        return pages;
    }

    // The largest difference of a colour channel between two sets of pages, in the scaled
    // cells (the first two of a region's three) and in those drawn as they are (the third).
    static std::pair<int, int> largestSteps(const std::vector<std::vector<uint32_t>>& a,
                                            const std::vector<std::vector<uint32_t>>& b) {
        std::pair<int, int> steps{a.size() == b.size() ? 0 : 255, a.size() == b.size() ? 0 : 255};
        for (size_t page = 0; page < std::min(a.size(), b.size()); ++page)
            for (size_t i = 0; i < std::min(a[page].size(), b[page].size()); ++i) {
                int& step = (i % kSide) % 128 / 32 == 2 ? steps.second : steps.first;
                for (int shift = 0; shift < 24; shift += 8)
                    step = std::max(step, std::abs(int(a[page][i] >> shift & 0xFF) -
                                                   int(b[page][i] >> shift & 0xFF)));
            }
        return steps;
    }

    static constexpr int kSide = 256;
};

// The atlas drawn over most screens (decoded at four bytes a pixel), a shared background's
// (packed into two) and the icons' (its blocks kept) hold only the rows their pictures reach,
// and draw every picture as the whole file does; so does an atlas whose storage was let go and
// its file uploaded again. At four bytes a pixel a picture drawn scaled and smoothed may come
// out a step or two apart in a channel: the rasteriser filters such texels at eight bits, and
// a texture coordinate of a side that is no power of two misses the texel grid by rounding.
TEST_F(AtlasRowsDrawnTest, AtlasesHeldToTheirPicturesRowsDrawAsTheirWholeFiles) {
    struct Case {
        const char* name;
        bool fullDepth, keptBlocks;
    };
    for (const Case& c : {Case{"mainScene", true, false}, Case{"bgUI", false, false},
                          Case{"iconUI", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.keptBlocks && !context()->driverBlockCompression()) continue;
        const std::string ctf = std::string(c.name) + "_ctf";
        std::optional<platform::gpu::GpuContext::FullDepthDecodes> fullDepth;
        if (c.fullDepth) fullDepth.emplace(context());
        auto atlas = NAssetManager::makeTextureAtlasFromCTF(ctf, std::string(c.name) + "_xml");
        std::optional<platform::gpu::GpuContext::CompressedUploads> blocks;
        if (c.keptBlocks) blocks.emplace(context());
        auto whole = Texture::fromCtfData(embedded(ctf), 1, true, nullptr, false);
        blocks.reset();

        auto* held = atlas->texture()->root();
        const auto xmlBytes = embedded(std::string(c.name) + "_xml");
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_buffer(xmlBytes->data(), xmlBytes->length()));
        const int32_t rows =
            std::min(int32_t(whole->nativeHeight()), (TextureAtlas::rowsDrawn(xml) + 4) / 4 * 4);
        ASSERT_LT(rows, whole->nativeHeight()) << "the sheet's lower rows are empty";
        const size_t bytes =
            whole->base()->storageBytes() / size_t(whole->nativeHeight()) * size_t(rows);
        EXPECT_EQ(held->nativeHeight(), rows);
        EXPECT_EQ(held->base()->storageBytes(), bytes);

        // The software driver draws a program's first frames by another path than the later
        // ones, a step apart in some channels: what is compared comes after a page drawn so.
        drawn(*atlas, whole.get());
        const auto expected = drawn(*atlas, whole.get());
        const int scaledSteps = c.fullDepth ? 2 : 0;
        auto [scaled, asTheyAre] = largestSteps(drawn(*atlas, held), expected);
        EXPECT_LE(scaled, scaledSteps);
        EXPECT_EQ(asTheyAre, 0);

        held->releaseStorage();
        EXPECT_EQ(held->base()->storageBytes(), 0u);
        NAssetManager::uploadCtfAgain(held, ctf);
        EXPECT_EQ(held->nativeHeight(), rows);
        EXPECT_EQ(held->base()->storageBytes(), bytes);
        std::tie(scaled, asTheyAre) = largestSteps(drawn(*atlas, held), expected);
        EXPECT_LE(scaled, scaledSteps) << "uploaded again";
        EXPECT_EQ(asTheyAre, 0) << "uploaded again";
        whole->dispose();
        atlas->dispose();
    }
}

}  // namespace
}  // namespace game_test
