/*
 * Checks that the functions held in StandIns, left at their defaults, carry server replies into
 * the game's managers and answer questions about the player's state. Replies go in through
 * CardSendURL and GiftsManager and are read back from FightingTeamManager, SkillManager and
 * EquipmentManager. The last two tests read the trace, where a request that cannot be carried out
 * leaves a line; one of them clears two functions and restores them with reset().
 */
#include "game/managers/StandIns.h"

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/LevelManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/managers/VipManager.h"
#include "platform/Trace.h"

namespace game_testing {
namespace {

using namespace game::managers;

class StandInsTest : public ManagerFixture {
protected:
    void SetUp() override { ManagerFixture::SetUp(); }
    void TearDown() override { ManagerFixture::TearDown(); }
};

// Nothing connects the services: they are the defaults.
TEST_F(StandInsTest, RepliesReachTheGamesManagers) {
    EXPECT_TRUE(StandIns::unset().empty());
    game::gameScene::cardInfo::CardSendURL::onChangeCardSucc(
        Json::parse(R"({"cards": [], "deck_info": {"cardId1": 11, "cardId2": 22}})"));
    EXPECT_EQ(FightingTeamManager::gi().deckArr, (std::vector<int32_t>{11, 22}));
    EXPECT_EQ(StandIns::deckCardIds(), (std::vector<int32_t>{11, 22}));

    // A gift's type may be a word or a number, and its info one object or an array: here a single
    // object brings skill 5, below an array of two brings pieces 7 and 8.
    GiftsManager::saveGifts(Json::parse(
        R"({"type": "skill", "num": 1, "info": {"id": 5, "skillId": 501, "belonging": 0}})"));
    ASSERT_NE(SkillManager::gi().getSkillInfo(5), nullptr);
    GiftsManager::saveGifts(Json::parse(
        R"({"type": 2, "num": 2, "info": [{"id": 7, "eqTypeId": 3001}, {"id": 8, "eqTypeId": 3002}]})"));
    EXPECT_NE(EquipmentManager::gi().getEquipInfo(7), nullptr);
    EXPECT_NE(EquipmentManager::gi().getEquipInfo(8), nullptr);
    auto shown =
        GiftsManager::getShowGiftVO(Json::parse(R"({"type": 3, "num": 4, "info": {"id": 5}})"));
    auto* skill = dynamic_cast<game::model::SkillVo*>(shown.get());
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->num, 4);
}

TEST_F(StandInsTest, TheChecksReadThePlayerState) {
    auto& user = UserInfo::gi();
    // Energy 0 beside power 2 keeps the two checks apart: the power check passes from power alone,
    // and the energy check is asked only after energy is raised to 4.
    user.energy = 0;
    user.power = 2;
    user.level = 11;
    user.vipLevel = 3;
    EXPECT_EQ(LevelManager::openCampBattle(), "");
    EXPECT_TRUE(LevelManager::openDashBattle());
    EXPECT_TRUE(VipManager::getIsClickJumpBattle());
    EXPECT_TRUE(DuplicateManager::checkHasPower());
    user.energy = 4;
    EXPECT_TRUE(DuplicateManager::checkHasEnergy());
}

// The buy-back window is not built in: asking for it says so instead of passing in silence.
TEST_F(StandInsTest, AWindowNotBuiltInIsTraced) {
    platform::TraceCapture trace;
    EXPECT_FALSE(DuplicateManager::checkHasEnergy());
    EXPECT_NE(trace.text().find("StandIns::openWindow: no buy-back window"), std::string::npos)
        << trace.text();
}

// A function a test cleared is named where it is called, and reset() brings the service back.
TEST_F(StandInsTest, AClearedFunctionIsNamedAndResetRestoresIt) {
    StandIns::send = nullptr;
    StandIns::setDeckData = nullptr;
    EXPECT_EQ(StandIns::unset(), (std::vector<std::string>{"send", "setDeckData"}));
    platform::TraceCapture trace;
    // Each call leads to one of the cleared functions, saveLayout() to send and onChangeCardSucc()
    // to setDeckData, and has to return normally for the test to go on.
    game::gameScene::cardInfo::CardSendURL::saveLayout({11}, nullptr);
    game::gameScene::cardInfo::CardSendURL::onChangeCardSucc(
        Json::parse(R"({"deck_info": {"cardId1": 11}})"));
    EXPECT_NE(trace.text().find("StandIns::send is not set"), std::string::npos);
    EXPECT_NE(trace.text().find("StandIns::setDeckData is not set"), std::string::npos);
    StandIns::reset();
    EXPECT_TRUE(StandIns::unset().empty());
}

}  // namespace
}  // namespace game_testing
