#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/BattleScene.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "game/gameScene/battle/MissionBattle.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/BattleResultScreen.h"
#include "game/gameScene/battle/result/DupBattleResult.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/UserInfo.h"
#include "game/model/DuplicateVO.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/gameUI/ExSlot.h"
#include "game/ui/windows/BasePopUp.h"

namespace game_test {
namespace {

using game::Global;
using game::net::ApiLoader;
using Values = game::gameScene::battle::IBattleResultScreen::Values;

// Stands in for the result screen and its popups: it keeps what it is shown, and its buttons
// are the callbacks it was handed.
class FlowResultScreen : public game::gameScene::battle::IBattleResultScreen {
public:
    void show(const Values& values, platform::Function onRepeat,
              platform::Function onClose) override {
        shown.push_back(values);
        repeat = std::move(onRepeat);
        close = std::move(onClose);
    }
    void takeOff() override {}
    void release() override {}
    void openAward(const platform::Json&, bool, platform::Function closeFun) override {
        popups.push_back("award");
        awardClose = std::move(closeFun);
    }
    void openGifts(const platform::Json&) override { popups.push_back("gifts"); }
    void noviceCloseAward() override {}

    std::vector<Values> shown;
    std::vector<std::string> popups;
    platform::Function repeat, close, awardClose;
};

// A player of the local server on the home page, started through the program's own wiring,
// fights the current stage mission as the stages screen does.
class BattleFlowTest : public StartUpFixture {
protected:
    void TearDown() override {
        game::gameScene::battle::IBattleResultScreen::install(nullptr);
        if (auto* page = game::ui::MainPage::current()) page->removeFromParent(false);
        game::tools::AlertManager::resetForTesting();
        game::ui::windows::BasePopUp::resetForTesting();
        resetMainPage();
        game::tools::TextureCache::resetForTesting();
        Global::showLevelUp = true;
        Global::hasLevelUp = false;
        // The stage list and the hand-over of this run's battles.
        game::managers::DuplicateManager::resetInstance();
        StartUpFixture::TearDown();
    }

    void homePage(const std::string& account) {
        withGameServer();
        startGame(640, 960);
        waitLong([this] { return controlsUp(); });
        store->signInForTesting(account);
        waitFor([] { return ApiLoader::openId.has_value(); });
        bool created = false;
        platform::make<ApiLoader>(false)->load(ApiLoader::USERCREATE,
                                               game::net::ApiParams{{"name", "Mira"}},
                                               platform::Function([&] { created = true; }),
                                               platform::Function([&] { created = true; }));
        waitFor([&] { return created; });
        tapOn(loader()->_loginBtn.get());
        waitLong([this] { return game()->handedOver(); });
        loop().advance(2000);
        ASSERT_NE(game::ui::MainPage::current(), nullptr);
    }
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
    FlowResultScreen results;
};

TEST_F(BattleFlowTest, TheCurrentMissionIsFoughtReplayedAndClosedBackToTheHomePage) {
    homePage("flow");
    game::gameScene::battle::IBattleResultScreen::install(&results);
    auto* controller = game::gameScene::SceneController::gi();
    auto* home = controller->currentSnece;
    ASSERT_NE(home, nullptr);
    const int64_t mission = currentMissionId();
    ASSERT_GT(mission, 0);
    const auto& user = game::managers::UserInfo::gi();
    const int32_t coinBefore = user.coin;
    const int32_t expBefore = user.exp;

    std::string failure = "-";
    int begins = 0;
    game::gameScene::battle::MissionBattle::fightCurrent([&](const std::string& f) { failure = f; },
                                                         platform::Function([&] { ++begins; }));
    waitFor([&] { return failure != "-"; });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(count(serverLog(), "/duplicate/start"), 1u);
    EXPECT_FALSE(Global::showLevelUp);

    // The replay, on a fast manual clock.
    auto* battle = dynamic_cast<game::gameScene::battle::BattleScene*>(controller->_battleScene);
    ASSERT_NE(battle, nullptr);
    bool checked = false;
    for (int t = 0; t < 200000 && results.shown.empty(); t += 16) {
        loop().advance(16);
        if (!checked && battle->phase() == game::gameScene::battle::BattleScene::Phase::Playing) {
            checked = true;
            EXPECT_EQ(controller->currentSnece, controller->_battleScene);
            expectLayoutOk(Global::gameLayer.get(), "the battle scene");
        }
    }
    ASSERT_TRUE(checked);
    ASSERT_EQ(results.shown.size(), 1u);
    EXPECT_EQ(begins, 1);
    const Values& values = results.shown[0];
    EXPECT_TRUE(values.win);
    EXPECT_GE(values.rounds, 1);
    // The header took the battle's values when the battle began.
    EXPECT_EQ(user.coin, coinBefore + values.coin);
    EXPECT_GT(user.exp + user.level * 1000, expBefore);
    auto* header = game::ui::baseUI::MainHeader::gi();
    EXPECT_EQ(header->goldNum->textTf()->text(), std::to_string(user.coin));

    results.close();
    loop().advance(2000);
    for (size_t i = 0; i < results.popups.size(); ++i)
        if (results.popups[i] == "award" && results.awardClose) results.awardClose();
    EXPECT_EQ(controller->currentSnece, home);
    EXPECT_TRUE(header->visible());
    expectLayoutOk(Global::gameLayer.get(), "the home page after the battle");
    // The server booked the win: the next mission is the current one.
    EXPECT_NE(currentMissionId(), mission);
    expectClientMatchesServer("the end");
}

TEST_F(BattleFlowTest, TheWiredResultScreenFollowsTheReplayAndItsButtonsLeadBackHome) {
    homePage("wired");
    using game::gameScene::battle::result::BattleAward;
    using game::gameScene::battle::result::BattleGifts;
    using game::gameScene::battle::result::BattleResultScreen;
    auto* wired =
        dynamic_cast<BattleResultScreen*>(game::gameScene::battle::IBattleResultScreen::current());
    ASSERT_NE(wired, nullptr) << "the wiring installs the game's result screen";
    auto* controller = game::gameScene::SceneController::gi();
    auto* home = controller->currentSnece;
    ASSERT_NE(home, nullptr);

    std::string failure = "-";
    game::gameScene::battle::MissionBattle::fightCurrent([&](const std::string& f) { failure = f; },
                                                         platform::Function());
    waitFor([&] { return failure != "-"; });
    ASSERT_EQ(failure, "");
    auto shown = [wired] { return wired->screen() && wired->screen()->parent(); };
    for (int t = 0; t < 200000 && !shown(); t += 16) loop().advance(16);
    ASSERT_TRUE(shown()) << "no result screen after the replay";
    loop().advance(2000);
    expectLayoutOk(wired->screen(), "the result screen");
    // A first win's card experience, shown as the cards gained it (three times the mission's):
    // the leader, a new card, holds just that.
    const auto leader = game::managers::CardManager::gi().getCardVoByCardId(
        game::managers::FightingTeamManager::gi().cardIdAt(1));
    ASSERT_NE(leader, nullptr);
    ASSERT_GT(leader->totalExp, 0);
    ASSERT_NE(wired->screen()->batResult(), nullptr);
    EXPECT_EQ(wired->screen()->batResult()->cards()[0]->expTf()->text(),
              "+" + std::to_string(leader->totalExp));

    tapOn(wired->screen()->closeBtn());
    // The award and gifts popups that the reply brings, each closed as a player does.
    for (int i = 0; i < 4; ++i) {
        loop().advance(1000);
        game::ui::windows::BasePopUp* popup = BattleAward::current();
        if (!popup || !popup->parent()) popup = BattleGifts::current();
        if (!popup || !popup->parent()) continue;
        expectLayoutOk(popup, "a popup after the battle");
        auto* button = popup->closeBtnb() && popup->closeBtnb()->visible()
                           ? static_cast<engine::display::DisplayObject*>(popup->closeBtnb())
                           : popup->closeBtn();
        tapOn(button);
    }
    loop().advance(2000);
    EXPECT_EQ(controller->currentSnece, home);
    EXPECT_EQ(wired->screen(), nullptr) << "the screen goes with the battle scene";
    EXPECT_EQ(BattleAward::current(), nullptr);
    EXPECT_EQ(BattleGifts::current(), nullptr);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
