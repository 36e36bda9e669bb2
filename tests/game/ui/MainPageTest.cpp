/*
 * Checks how MainPage finds its small pictures by name, first in the shared texture cache and
 * otherwise in its own atlas, caching what it takes from there. The fixture writes two small
 * atlases and loads the page's one before each case.
 */
#include <gtest/gtest.h>

#include "game/managers/NAssetManager.h"
#include "game/tools/PictureFixture.h"
#include "game/ui/MainPage.h"

namespace game_test {
namespace {

using game::ui::MainPage;

class MainPageTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // Comes first because initUI keeps an atlas that is already loaded; one left by an earlier
        // case would hide the files written below.
        MainPage::disposeUI();
        writeGridAtlas("mainScene", {"u_new", "u_package", "u_lock"});
        writeGridAtlas("iconUI", {"icon_xue"});
        MainPage::initUI();
    }
    void TearDown() override { PictureFixture::TearDown(); }
};

TEST_F(MainPageTest, OneTextureObjectForTwoCallsAndNoRebuild) {
    auto* atlas = MainPage::UItextureAtlas.get();
    ASSERT_NE(atlas, nullptr);
    auto first = MainPage::getMainTexture("u_package");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MainPage::getMainTexture("u_package"), first);
    EXPECT_EQ(game::tools::TextureCache::gi()->getTexture("u_package"), first.get());
    MainPage::initUI();
    EXPECT_EQ(MainPage::UItextureAtlas.get(), atlas);
}

TEST_F(MainPageTest, ANameAnotherAtlasCachedComesFromTheCache) {
    auto* icon = game::managers::NAssetManager::getIconUI("icon_xue");
    ASSERT_NE(icon, nullptr);
    // The page's own atlas has no icon_xue, so the same pointer can come only from the shared
    // cache that getIconUI filled.
    EXPECT_EQ(MainPage::getMainTexture("icon_xue").get(), icon);
}

TEST_F(MainPageTest, AMissingNameGivesNullAndCachesNothing) {
    const size_t before = game::tools::TextureCache::gi()->size();
    EXPECT_EQ(MainPage::getMainTexture("u_nothing"), nullptr);
    EXPECT_EQ(game::tools::TextureCache::gi()->size(), before);
    // Disposing keeps what was cached.
    auto lock = MainPage::getMainTexture("u_lock");
    MainPage::disposeUI();
    EXPECT_FALSE(MainPage::isUIinit);
    EXPECT_EQ(MainPage::UItextureAtlas, nullptr);
    // The atlas is gone by now, so this answer comes from the cache.
    EXPECT_EQ(MainPage::getMainTexture("u_lock"), lock);
}

}  // namespace
}  // namespace game_test
