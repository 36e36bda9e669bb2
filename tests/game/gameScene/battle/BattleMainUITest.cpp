#include <gtest/gtest.h>

#include "game/gameScene/battle/BattleMainUI.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/PictureFixture.h"
#include "game/tools/TextureCache.h"

namespace game_test {
namespace {

using game::gameScene::battle::BattleMainUI;
using game::tools::TextureCache;

class BattleMainUITest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        writeGridAtlas("battleUI", {"image88", "b_baomu", "bat_fight"});
        writeGridAtlas("iconUI", {"u_star"});
    }
    void TearDown() override { PictureFixture::TearDown(); }
};

TEST_F(BattleMainUITest, TheAtlasIsBuiltOnceAndASecondRequestComesFromTheCache) {
    EXPECT_EQ(BattleMainUI::battleTextureAtlas, nullptr);
    auto first = BattleMainUI::getBattleTexture("image88");
    ASSERT_NE(first, nullptr);
    auto* atlas = BattleMainUI::battleTextureAtlas.get();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(TextureCache::gi()->getTexture("image88"), first.get());
    // The second request does not touch the atlas: the region may even be gone from it.
    atlas->removeRegion("image88");
    EXPECT_EQ(BattleMainUI::getBattleTexture("image88"), first);
    BattleMainUI::initBattleTexture();
    EXPECT_EQ(BattleMainUI::battleTextureAtlas.get(), atlas);
    EXPECT_NE(BattleMainUI::getBattleTexture("bat_fight"), nullptr);
}

TEST_F(BattleMainUITest, ANameCachedElsewhereComesFromTheCacheAndAMissingOneIsNull) {
    auto* icon = game::managers::NAssetManager::getIconUI("u_star");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(BattleMainUI::getBattleTexture("u_star").get(), icon);
    // A region name cached from elsewhere shares the cache's one name space.
    ASSERT_NE(BattleMainUI::getBattleTexture("b_baomu").get(), icon);
    TextureCache::gi()->cacheTexture("b_baomu", icon);
    EXPECT_EQ(BattleMainUI::getBattleTexture("b_baomu").get(), icon);
    const size_t before = TextureCache::gi()->size();
    EXPECT_EQ(BattleMainUI::getBattleTexture("no_such_region"), nullptr);
    EXPECT_EQ(TextureCache::gi()->size(), before);
}

}  // namespace
}  // namespace game_test
