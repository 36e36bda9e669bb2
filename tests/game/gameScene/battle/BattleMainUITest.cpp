#include <gtest/gtest.h>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/textures/ConcreteTexture.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/PictureFixture.h"
#include "game/tools/TextureCache.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/textures/TextureBase.h"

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

// Drawn: the battle left lets the atlas's storage go, and the next battle's upload into the same
// texture draws the same pixels; an atlas set from outside is never let go.
using BattleMainUIDrawnTest = BattleMainUITest;

TEST_F(BattleMainUIDrawnTest, TheAtlasLetGoAndUploadedAgainDrawsTheSamePixels) {
    auto region = BattleMainUI::getBattleTexture("bat_fight");
    ASSERT_NE(region, nullptr);
    auto* atlas = BattleMainUI::battleTextureAtlas.get();
    auto* texture = atlas->texture()->root();
    auto image = platform::make<engine::display::Image>(region.get());
    image->setScaleX(8);
    image->setScaleY(8);
    root()->addChild(image.get());
    // A program's first draws take the rasteriser's general path, its later ones the fast one.
    engineObject->stage()->drawToBitmapData();
    const auto before = engineObject->stage()->drawToBitmapData();

    BattleMainUI::releaseBattleTexture();
    EXPECT_FALSE(texture->base()->allocated());
    const auto blank = engineObject->stage()->drawToBitmapData();
    EXPECT_NE(blank->getPixel32(40, 40), before->getPixel32(40, 40)) << "the region shows nothing";

    BattleMainUI::initBattleTexture();
    EXPECT_EQ(BattleMainUI::battleTextureAtlas.get(), atlas) << "the same atlas, uploaded again";
    EXPECT_TRUE(texture->base()->allocated());
    const auto after = engineObject->stage()->drawToBitmapData();
    EXPECT_TRUE(after->getVector(after->rect()) == before->getVector(before->rect()));

    auto outside = platform::make<engine::textures::TextureAtlas>(
        engine::textures::Texture::fromColor(16, 16, 0xFF884422u).get());
    BattleMainUI::battleTextureAtlas = outside;
    BattleMainUI::releaseBattleTexture();
    EXPECT_TRUE(outside->texture()->root()->base()->allocated()) << "not built here";
    image->removeFromParent(true);
}

}  // namespace
}  // namespace game_test
