#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/TypedNames.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/BattleBg.h"
#include "game/gameScene/battle/BattleScene.h"
#include "game/gameScene/battle/result/DupBattleResult.h"
#include "game/gameScene/duplication/DuplicateItem.h"
#include "game/gameScene/duplication/DuplicationScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/UserInfo.h"
#include "game/model/DuplicateVO.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/windows/BasePopUp.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::battle::BattleScene;
using game::gameScene::duplication::DuplicationScene;
using game::net::ApiLoader;

// A player of the local server on the home page, started through the program's own wiring,
// fights the current stage mission from the stages screen.
class BattleFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }

    // The server's current mission: the first without stars.
    int64_t currentMissionId() {
        platform::Json missions;
        platform::make<ApiLoader>(false)->load(
            ApiLoader::DUPLICATE, {}, platform::Function([&](const platform::Value& data) {
                missions = platform::toJson(data)["duplicateList"];
            }));
        waitFor([&] { return !missions.is_null(); });
        for (const auto& [area, entry] : missions.items())
            for (const auto& m : entry["missions"])
                if (m["star"] == 0) return m["id"].get<int64_t>();
        return 0;
    }
    DuplicationScene* stages() const {
        return dynamic_cast<DuplicationScene*>(
            game::gameScene::SceneController::gi()->scene("duplication"));
    }
    BattleScene* battle() const {
        return dynamic_cast<BattleScene*>(game::gameScene::SceneController::gi()->_battleScene);
    }
    // The stages from the home page, then the current mission's battle button.
    void fightTheCurrentMission() {
        auto* controller = game::gameScene::SceneController::gi();
        auto* scene = openStages();
        ASSERT_NE(scene, nullptr);
        expectLayoutOk(Global::gameLayer.get(), "the stages", kStrictLayout);
        tapCurrentMission(scene);
        waitFor(
            [controller] { return controller->_battleScene && ApiLoader::pendingCount() == 0; });
    }
};

TEST_F(BattleFlowTest, TheCurrentMissionIsFoughtReplayedAndClosedBackToTheStages) {
    storePlayer("flow", "Mira");
    enterStored("flow");
    const int64_t mission = currentMissionId();
    ASSERT_GT(mission, 0);
    const auto& user = game::managers::UserInfo::gi();
    const int32_t coinBefore = user.coin;
    const int32_t expBefore = user.exp;

    fightTheCurrentMission();
    EXPECT_EQ(count(serverLog(), "/duplicate/start"), 1u);
    EXPECT_FALSE(Global::showLevelUp);
    const auto seen = watchBattle("the stage battle");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(seen.front(), "as it enters");
    EXPECT_EQ(seen.back(), "on the result screen");
    ASSERT_NE(battle(), nullptr);
    const auto values = battle()->resultValues();
    EXPECT_TRUE(values.win);
    EXPECT_GE(values.rounds, 1);
    // The header took the battle's values when the battle began.
    EXPECT_EQ(user.coin, coinBefore + values.coin);
    EXPECT_GT(user.exp + user.level * 1000, expBefore);
    auto* header = game::ui::baseUI::MainHeader::gi();
    EXPECT_EQ(header->goldNum->textTf()->text(), std::to_string(user.coin));
    auto* wired = dynamic_cast<game::gameScene::battle::result::BattleResultScreen*>(
        game::gameScene::battle::IBattleResultScreen::current());
    ASSERT_NE(wired, nullptr);
    // A first win's card experience, shown as the cards gained it (three times the mission's):
    // the leader, a new card, holds just that.
    const auto leader = game::managers::CardManager::gi().getCardVoByCardId(
        game::managers::FightingTeamManager::gi().cardIdAt(1));
    ASSERT_NE(leader, nullptr);
    ASSERT_GT(leader->totalExp, 0);
    ASSERT_NE(wired->screen()->batResult(), nullptr);
    EXPECT_EQ(wired->screen()->batResult()->cards()[0]->expTf()->text(),
              "+" + std::to_string(leader->totalExp));

    // The replay shows the same record and books nothing again.
    tapOn(wired->screen()->repBtn());

    EXPECT_EQ(watchBattle("the replay").back(), "on the result screen");
    EXPECT_EQ(count(serverLog(), "/duplicate/start"), 1u);
    EXPECT_EQ(user.coin, coinBefore + values.coin);

    closeBattle("the stage battle");
    auto* controller = game::gameScene::SceneController::gi();
    waitFor([controller, this] { return controller->currentSnece == stages(); });
    EXPECT_TRUE(header->visible());
    expectLayoutOk(Global::gameLayer.get(), "the stages after the battle", kStrictLayout);
    EXPECT_EQ(wired->screen(), nullptr) << "the screen goes with the battle scene";
    EXPECT_EQ(battle()->battleBg()->bgImg(), nullptr) << "the field's picture goes too";
    EXPECT_EQ(game::gameScene::battle::result::BattleAward::current(), nullptr);
    EXPECT_EQ(game::gameScene::battle::result::BattleGifts::current(), nullptr);
    // The server booked the win: the next mission is the current one.
    EXPECT_NE(currentMissionId(), mission);
    expectClientMatchesServer("the end");
}

// Fighters that hardly hurt each other stand all three rounds: the battle shows a skill,
// round 2 and the finale before its result. The player's name plate shows the typed name whole.
TEST_F(BattleFlowTest, AnEvenBattleIsLookedAtAsItEntersAtASkillInRoundTwoTheFinaleAndTheResult) {
    storePlayer("even", kTypedName, [](platform::Json& state) {
        for (auto& card : state["user_cards"]) {
            card["baseHp"] = 200000;
            card["baseAtk"] = 1;
            card["baseDef"] = 1;
            card["baseWis"] = 1;
            // A rarity-B skill shows its effect (a C or D one shows as a critical blow).
            card["skillId"] = 1002;
        }
    });
    enterStored("even");
    fightTheCurrentMission();
    const auto seen = watchBattle("the even battle");
    EXPECT_EQ(seen, (std::vector<std::string>{"as it enters", "at a skill", "as round 2 enters",
                                              "in the finale", "on the result screen"}));
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(battle()->resultValues().rounds, 3);
    closeBattle("the even battle");
    auto* controller = game::gameScene::SceneController::gi();
    waitFor([controller, this] { return controller->currentSnece == stages(); });
    expectLayoutOk(Global::gameLayer.get(), "the stages after the even battle", kStrictLayout);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
