#include "game/managers/ServiceLinks.h"

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"

namespace game_testing {
namespace {

using namespace game::managers;

class ServiceLinksTest : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        // Runs before install, so the links are made against freshly reset managers.
        resetManagers();
        ServiceLinks::install();
    }
    void TearDown() override {
        resetManagers();
        ManagerFixture::TearDown();
    }
    static void resetManagers() {
        CardManager::resetForTesting();
        FightingTeamManager::resetForTesting();
        SkillManager::resetForTesting();
        EquipmentManager::resetForTesting();
        UserInfo::resetForTesting();
    }
};

TEST_F(ServiceLinksTest, RepliesReachTheGamesManagers) {
    game::gameScene::cardInfo::CardSendURL::onChangeCardSucc(
        Json::parse(R"({"cards": [], "deck_info": {"cardId1": 11, "cardId2": 22}})"));
    EXPECT_EQ(FightingTeamManager::gi().deckArr, (std::vector<int32_t>{11, 22}));
    // The hook must give the same deck that the team manager now holds.
    EXPECT_EQ(StandIns::deckCardIds(), (std::vector<int32_t>{11, 22}));

    // The gift's type may be a name or a number, and info a single object or an array: here
    // "skill" with one object, below 2 with two records, both of which must be stored.
    GiftsManager::saveGifts(Json::parse(
        R"({"type": "skill", "num": 1, "info": {"id": 5, "skillId": 501, "belonging": 0}})"));
    ASSERT_NE(SkillManager::gi().getSkillInfo(5), nullptr);
    GiftsManager::saveGifts(Json::parse(
        R"({"type": 2, "num": 2, "info": [{"id": 7, "eqTypeId": 3001}, {"id": 8, "eqTypeId": 3002}]})"));
    EXPECT_NE(EquipmentManager::gi().getEquipInfo(7), nullptr);
    EXPECT_NE(EquipmentManager::gi().getEquipInfo(8), nullptr);
    auto shown =
        GiftsManager::getShowGiftVO(Json::parse(R"({"type": 3, "num": 4, "info": {"id": 5}})"));
    // The cast gives null for any other kind of gift, so this checks that type 3 is shown as a
    // skill. The 4 comes from the gift's own num, since info carries none.
    auto* skill = dynamic_cast<game::model::SkillVo*>(shown.get());
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->num, 4);
}

TEST_F(ServiceLinksTest, TheChecksReadThePlayerState) {
    auto& user = UserInfo::gi();
    user.energy = 0;
    user.power = 2;
    user.level = 11;
    user.vipLevel = 3;
    const auto player = StandIns::currentPlayer();
    EXPECT_EQ(player.level, 11);
    EXPECT_EQ(player.vipLevel, 3);
    // Energy 0 fails while power 2 passes, so the two checks read separate fields.
    EXPECT_FALSE(DuplicateManager::checkHasEnergy());
    EXPECT_TRUE(DuplicateManager::checkHasPower());
    user.energy = 4;
    // No new install is needed: the check reads UserInfo at the time of the call.
    EXPECT_TRUE(DuplicateManager::checkHasEnergy());
}

}  // namespace
}  // namespace game_testing
