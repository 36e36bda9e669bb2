/*
 * Checks how InitCacheImage works through a list of picture ids by way of the shared
 * TextureLoader. Prefix and id make a name, the loader reports it as loaded or failed, and that
 * report moves the list on until LOADOVER is sent. The fixture records the loader's reports in
 * asked and counts the ends in overs, so the tests can compare order and number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RunningEngineFixture.h"
#include "engine/textures/Texture.h"
#include "game/RunState.h"
#include "game/net/InitCacheImage.h"
#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"
#include "platform/Trace.h"
#include "platform/filesystem/File.h"
#include "support/TempFolder.h"

namespace game_test {
namespace {

using game::net::InitCacheImage;
using game::tools::TextureLoader;

// A running engine (for the textures), empty application and storage folders and no picture
// server: a picture is either in the texture cache or fails.
class InitCacheImageTest : public engine_test::RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(64, 64);
        platform::filesystem::File::setApplicationDirectoryPath(folder.path());
        platform::filesystem::File::setApplicationStorageDirectoryPath(folder.path());
        game::resetGame();
        TextureLoader::gi()->addEventListener(
            TextureLoader::LOADEDTEXTURE,
            platform::Function([this] { asked.push_back(TextureLoader::gi()->name()); }));
        TextureLoader::gi()->addEventListener(
            TextureLoader::LOADFAULT, platform::Function([this] {
                // The suffix lets one list hold both outcomes in the order they happened.
                asked.push_back(TextureLoader::gi()->name() + " failed");
            }));
        // After the test's own listeners: they see each completion before the list moves on.
        auto& cache = InitCacheImage::gi();
        cache.addEventListener(InitCacheImage::LOADOVER, platform::Function([this] { ++overs; }));
    }
    void TearDown() override {
        // The game's state goes while the engine its textures were made with is still there.
        game::resetGame();
        platform::filesystem::File::resetForTesting();
        RunningEngineFixture::TearDown();
    }
    void cache(const std::string& name) {
        game::tools::TextureCache::gi()->cacheTexture(
            name, engine::textures::Texture::fromColor(4, 4, 0xFFFF0000u).get());
    }

    platform::TraceCapture trace;
    testing_support::TempFolder folder;
    // Names in the order the loader finished them, not the order they were requested.
    std::vector<std::string> asked;
    int overs = 0;
};

TEST_F(InitCacheImageTest, CachedListsEndInsideTheCallAnEmptyOneAtOnce) {
    std::vector<int32_t> ids;
    for (int32_t id = 1; id <= 3000; ++id) {
        ids.push_back(id);
        cache("card_" + std::to_string(id));
    }
    // The checks follow without a turn of the loop, so 3000 cached pictures must complete within
    // this call. An advance that nested one call in the next would go thousands of levels deep.
    InitCacheImage::gi().initCacheData(ids, "card_", TextureLoader::CARD);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(asked.size(), 3000u);
    EXPECT_EQ(asked.back(), "card_3000");
    InitCacheImage::gi().initCacheData({}, "card_", TextureLoader::CARD);
    EXPECT_EQ(overs, 2);
}

TEST_F(InitCacheImageTest, FailuresCountAsDoneAndOnlyTheAskedPictureAdvances) {
    cache("skill_2");
    // skill_1 is not cached, so its load is still open when this returns; skill_2 is cached and
    // would complete at once.
    InitCacheImage::gi().initCacheData({1, 2}, "skill_", TextureLoader::SKILLEQUIPMENT);
    // Another picture through the shared loader: the awaited one is asked for again.
    cache("other");
    // Completes at once under the name "other". As that is not the awaited "skill_1", the list
    // must stay where it is.
    TextureLoader::gi()->load("other", true, TextureLoader::OTHER);
    EXPECT_EQ(overs, 0);
    EXPECT_EQ(InitCacheImage::gi().awaited(), "skill_1");
    ASSERT_TRUE(runUntil([this] { return overs > 0; }));
    // The failure of skill_1 arrives with the loop and counts as done, so skill_2 follows and ends
    // the list.
    EXPECT_EQ(asked, (std::vector<std::string>{"other", "skill_1 failed", "skill_2"}));
    EXPECT_EQ(overs, 1);
    // Done: later completions change nothing.
    TextureLoader::gi()->load("other", true, TextureLoader::OTHER);
    EXPECT_EQ(overs, 1);
}

}  // namespace
}  // namespace game_test
