#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/LayoutCheck.h"
#include "game/ListRows.h"
#include "game/ScreenShot.h"
#include "game/ServerStateCheck.h"
#include "game/ShownParts.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/battle/BattleScene.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/BattleResultScreen.h"
#include "game/gameScene/duplication/ClearCDPopUp.h"
#include "game/gameScene/duplication/ContinueBattlePan.h"
#include "game/gameScene/duplication/DuplicateItem.h"
#include "game/gameScene/duplication/DuplicationScene.h"
#include "game/gameScene/duplication/MissionInfo.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/managers/DuplicateManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/UserUpgradePan.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/FormParams.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::duplication::ContinueBattlePan;
using game::gameScene::duplication::DuplicationScene;
using game::gameScene::duplication::MissionInfo;
using game::managers::DuplicateManager;
using game::net::ApiLoader;
using platform::Json;

// The game as the program starts it, through its own wiring, on the generated art and against
// the local server, for a stored VIP 3 player whose line-up is strong and who has passed every
// mission of the first area but its last.
class StagesFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }

    void storePlayer(const std::string& token) {
        const std::filesystem::path data = storage.path() + "/server-data";
        std::filesystem::create_directories(data);
        tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                          "config");
        tools::server::PlayerStore players(data / "players.sqlite");
        tools::server::Routes routes(players, config, 7);
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        tools::server::PlayerStore::Transaction transaction(players);
        std::string player;
        tools::server::FormParams signIn;
        ASSERT_TRUE(signIn.addEncoded("tokenkey=" + token));
        const auto account = routes.handle("/gamecenter/QzUserLogin", signIn, now, player);
        ASSERT_EQ(account.errnoValue, 0) << account.error;
        const int64_t id = account.data["userid"].get<int64_t>();
        tools::server::FormParams create;
        ASSERT_TRUE(create.addEncoded("openId=" + std::to_string(id) + "&name=Stager&cardId=2040"));
        ASSERT_EQ(routes.handle("/user/createuser", create, now, player).errnoValue, 0);
        auto state = *players.player(id);
        state["user_info"]["vipLevel"] = 3;
        for (auto& card : state["user_cards"])
            for (const char* key : {"baseHp", "baseAtk", "baseDef", "baseWis"}) card[key] = 90000;
        Json missions = Json::object();
        for (const auto& [key, row] : config.table("duplicate")["mission"].items())
            if (row["area"] == 1) {
                missions[key] = Json{{"star", 3}, {"times", 0}};
                lastOfArea1 = std::max<int64_t>(lastOfArea1, row["id"].get<int64_t>());
            }
        missions.erase(std::to_string(lastOfArea1));
        if (areaPassedWithTwoStars) {
            missions[std::to_string(lastOfArea1)] = Json{{"star", 2}, {"times", 0}};
            for (auto& [key, mission] : missions.items()) mission["star"] = 2;
        }
        if (noMissionPassed) missions = Json::object();
        state["duplicate"] = Json{{"missions", missions}, {"energy", Json::object()}};
        if (missionsUsedUp) {
            const Json& table = config.table("duplicate");
            for (auto& [key, mission] : state["duplicate"]["missions"].items()) {
                const Json& row = table["mission"][key];
                mission["times"] =
                    table["type"][std::to_string(row["type"].get<int64_t>())]["limit_times"];
            }
            state["duplicate"]["day"] = now / 86400;
        }
        players.savePlayer(id, state);
        transaction.commit();
    }

    void homePage(const std::string& token) {
        storePlayer(token);
        withGameServer();
        startGame(640, 960);
        waitLong([this] { return controlsUp(); });
        store->signInForTesting(token);
        waitFor([] { return ApiLoader::openId.has_value(); });
        tapOn(loader()->_loginBtn.get());
        waitLong([this] { return game()->handedOver(); });
        loop().advance(2000);
        ASSERT_NE(game::ui::MainPage::current(), nullptr);
    }
    DuplicationScene* stages() const {
        return dynamic_cast<DuplicationScene*>(
            game::gameScene::SceneController::gi()->scene("duplication"));
    }
    // The mission list scrolled to its top (the stages open scrolled towards the current one).
    static void toTop(DuplicationScene* scene) {
        scene->cardList()->setVerticalScrollPosition(0);
        scene->cardList()->validate();
    }

    // Closes the battle's result screen and the award and gifts popups after it, as a player
    // does, and waits for the stages.
    void closeResult(const std::string& battle) {
        closeBattle(battle);
        auto* controller = game::gameScene::SceneController::gi();
        waitFor([controller, this] { return controller->currentSnece == stages(); });
        loop().advance(2000);
    }

    int64_t lastOfArea1 = 0;
    // The stored player starts the stages from the first mission.
    bool noMissionPassed = false;
    // The stored player has passed the whole first area, with two stars each.
    bool areaPassedWithTwoStars = false;
    // The stored player has fought each passed mission as often as it may today.
    bool missionsUsedUp = false;
};

// A player reads what the stages say: the mission info's suggested level once, after its label,
// and the meal's notice of an area not passed with three stars on one line of its plate, inside
// the stage.
TEST_F(StagesFlowTest, TheSuggestedLevelAndTheMealsNoticeReadAsWorded) {
    areaPassedWithTwoStars = true;
    homePage("stages-words");
    openStages();
    auto* scene = stages();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->areaIdx(), 1) << "the second area is the open one";
    scene->areaList()->cardList()->validate();
    ASSERT_NE(scene->areaList()->button(0)->stage(), nullptr);
    tapOn(scene->areaList()->button(0));
    loop().advance(1000);
    ASSERT_EQ(scene->areaIdx(), 0);
    toTop(scene);
    tapOn(scene->missionRow(0));
    ASSERT_EQ(scene->beforeIdx(), 2);
    scene->cardList()->validate();
    auto* info = MissionInfo::gi();
    EXPECT_EQ(info->lvinfo()->text(), game::tools::Lang::gi().getSentence("proposelevel"));
    EXPECT_EQ(info->lvTf()->text(), "5") << "the level alone, after the label and its banner";
    expectLayoutOk(Global::gameLayer.get(), "the mission info");
    saveShot(engineObject.get(), "stages-info");
    tapOn(scene->missionRow(0));

    // The meal of an area passed with two stars.
    scene->cardList()->setVerticalScrollPosition(scene->cardList()->maxVerticalScrollPosition());
    scene->cardList()->validate();
    ASSERT_TRUE(scene->fanItem()->visible());
    ASSERT_NE(scene->fanItem()->eatBtn()->stage(), nullptr) << "the meal row is drawn";
    tapOn(scene->fanItem()->eatBtn());
    auto* flying = game::tools::AlertManager::gi();
    ASSERT_NE(flying->langTf(), nullptr);
    EXPECT_EQ(flying->langTf()->text(), game::tools::Lang::gi().getSentence("allthcaneat"));
    EXPECT_EQ(count(serverLog(), "/duplicate/getAreaEnergy"), 0u) << "nothing is sent";
    auto* stage = engineObject->stage();
    const auto text = glyphBounds(flying->langTf(), stage);
    const auto plate = flying->langTf()->getBounds(stage);
    EXPECT_GE(text.x, plate.x);
    EXPECT_LE(text.x + text.width, plate.x + plate.width) << "on its plate";
    EXPECT_LE(text.height, 40) << "one line";
    expectLayoutOk(flying->langSpr(), "the meal's notice");
    saveShot(engineObject.get(), "stages-meal-notice");
    expectClientMatchesServer("the end");
}

TEST_F(StagesFlowTest, HomeStagesInfoBattleReplayResultAndBackWithTheNextAreaOpen) {
    homePage("stages-flow");
    openStages();
    auto* scene = stages();
    ASSERT_NE(scene, nullptr);
    expectLayoutOk(Global::gameLayer.get(), "the stages", kStrictLayout);
    EXPECT_EQ(scene->areaIdx(), 0) << "one open area";
    const int32_t missions = static_cast<int32_t>(scene->itemLen());
    auto* last = scene->missionRow(missions - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->dupVO()->id, lastOfArea1);

    // The first mission's info, below it.
    toTop(scene);
    tapOn(scene->missionRow(0));
    EXPECT_EQ(scene->beforeIdx(), 2);
    scene->cardList()->validate();
    expectLayoutOk(Global::gameLayer.get(), "the stages with a mission's info", kStrictLayout);
    tapOn(scene->missionRow(0));
    EXPECT_EQ(scene->beforeIdx(), -1);

    // The battle of the area's last mission, won.
    ASSERT_NE(listRow(scene->cardList(), missions - 1), nullptr);
    tapOn(last->batBtn());
    auto* controller = game::gameScene::SceneController::gi();
    waitFor([controller] { return controller->_battleScene && ApiLoader::pendingCount() == 0; });
    for (int t = 0; t < 20000 && controller->currentSnece != controller->_battleScene; t += 16)
        loop().advance(16);
    ASSERT_EQ(controller->currentSnece, controller->_battleScene);
    // The lists are up to date while the replay plays.
    EXPECT_EQ(scene->areaIdx(), 1) << "the next area is selected";
    EXPECT_TRUE(scene->areaList()->button(1)->enabled());
    EXPECT_EQ(watchBattle("the area's last battle").back(), "on the result screen");
    closeResult("the area's last battle");
    EXPECT_EQ(scene->areaIdx(), 1);
    auto* next = scene->missionRow(0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->dupVO()->status, game::model::DuplicateVO::CURR) << "the next mission";
    EXPECT_TRUE(last->batBtn()->enabled());
    expectLayoutOk(Global::gameLayer.get(), "the stages after the battle", kStrictLayout);
    expectClientMatchesServer("the end");
}

TEST_F(StagesFlowTest, AVip3BatchShowsItsResultsAndCountsDown) {
    homePage("stages-batch");
    openStages();
    auto* scene = stages();
    ASSERT_NE(scene, nullptr);
    toTop(scene);
    tapOn(scene->missionRow(0));
    ASSERT_EQ(scene->beforeIdx(), 2);
    scene->cardList()->validate();
    auto* info = MissionInfo::gi();
    EXPECT_TRUE(info->continueBtn()->visible());
    EXPECT_EQ(info->battleTime(), 10);
    EXPECT_TRUE(info->continueBtn()->btnEnabel());
    // The info stands in the list below its mission: scrolled into view.
    ASSERT_NE(listRow(scene->cardList(), scene->beforeIdx()), nullptr);
    tapOn(info->continueBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0 && ContinueBattlePan::current(); });
    auto* pan = ContinueBattlePan::current();
    EXPECT_EQ(pan->rowCount(), 10u);
    loop().advance(1000);
    expectLayoutOk(pan, "the batch results", kStrictLayout);
    pan->cardList()->validate();
    EXPECT_EQ(textsOnSiblingPictures(pan), std::vector<std::string>{}) << "values beside icons";
    tapOn(pan->closeBtn());
    EXPECT_EQ(ContinueBattlePan::current(), nullptr);
    // Ten battles level the new player up: the level-up popup follows the results.
    auto* levelUp = game::ui::baseUI::UserUpgradePan::current();
    ASSERT_NE(levelUp, nullptr);
    ASSERT_NE(levelUp->parent(), nullptr);
    expectLayoutOk(levelUp, "the level-up after the batch", kStrictLayout);
    tapClose(levelUp);
    loop().advance(500);
    EXPECT_TRUE(info->cdTf()->visible());
    EXPECT_FALSE(info->continueBtn()->btnEnabel());
    const std::string before = info->cdTf()->text();
    loop().advance(3000);
    EXPECT_NE(info->cdTf()->text(), before) << "the countdown runs";
    expectLayoutOk(Global::gameLayer.get(), "the stages cooling down", kStrictLayout);

    // The clear, paid in silver.
    ASSERT_NE(listRow(scene->cardList(), scene->beforeIdx()), nullptr);
    tapOn(info->continueBtn());
    auto* popup = game::gameScene::duplication::ClearCDPopUp::current();
    ASSERT_NE(popup, nullptr);
    expectLayoutOk(popup, "the cool-down popup", kStrictLayout);
    const int32_t silver = game::managers::UserInfo::gi().money;
    // A double tap clears once: its second touch reaches nothing that the closing popup
    // uncovered (below "恢复" lies a mission row here, "下一关" with the list at its end).
    const int32_t area = scene->areaIdx();
    const int32_t open = scene->beforeIdx();
    doubleTapOn(popup->rightBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(scene->areaIdx(), area) << "the next area was chosen";
    EXPECT_EQ(scene->beforeIdx(), open) << "a mission's info was opened or closed";
    EXPECT_FALSE(info->cdTf()->visible());
    EXPECT_EQ(game::managers::UserInfo::gi().money, silver - 30);
    expectLayoutOk(Global::gameLayer.get(), "the stages cooled down", kStrictLayout);
    expectClientMatchesServer("the end");
}

// The question that resets a spent mission's day names its price in gold at every opening.
TEST_F(StagesFlowTest, TheDailyLimitsResetNamesItsPriceEveryTimeItIsAsked) {
    missionsUsedUp = true;
    homePage("stages-reset");
    openStages();
    auto* scene = stages();
    ASSERT_NE(scene, nullptr);
    toTop(scene);
    auto* spent = scene->missionRow(0);
    ASSERT_NE(spent, nullptr);
    ASSERT_TRUE(spent->usedUp());
    // The strict check finds a message that shows none of its glyphs (once disposed with the
    // first question's window).
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        tapOn(spent->batBtn());
        auto* dialogue = game::ui::windows::DialoguePopUp::current();
        ASSERT_NE(dialogue, nullptr);
        loop().advance(500);
        ASSERT_NE(scene->msgTf(), nullptr);
        EXPECT_EQ(scene->msgTf()->text(),
                  game::tools::Lang::gi().getSentence("battlelimit") +
                      game::tools::Lang::gi().getSentence("battlecost1", {platform::Value(1)}));
        EXPECT_TRUE(dialogue->contains(scene->msgTf()));
        expectLayoutOk(dialogue, "the reset's question", kStrictLayout);
        if (opening < 3) {
            tapOn(dialogue->rightBtn());  // "取消"
            lookAgain();
        }
    }
    // Agreed to, the reset takes the gold it named and frees the mission.
    saveShot(engineObject.get(), "stages-reset-question");
    const int32_t gold = game::managers::UserInfo::gi().coin;
    tapOn(game::ui::windows::DialoguePopUp::current()->leftBtn());  // "确定"
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(1000);
    EXPECT_EQ(game::managers::UserInfo::gi().coin, gold - 1);
    EXPECT_FALSE(scene->missionRow(0)->usedUp());
    expectClientMatchesServer("the end");
}

// A win fought while a mission's info is open: back on the stages, the list draws the
// missions as the data now holds them (every row, in order, the next one open), and the player
// goes on with the next mission.
TEST_F(StagesFlowTest, AWinWithAMissionsInfoOpenDrawsTheNextMissions) {
    noMissionPassed = true;
    homePage("stages-info-win");
    openStages();
    auto* scene = stages();
    ASSERT_NE(scene, nullptr);
    toTop(scene);
    auto* first = scene->missionRow(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->dupVO()->status, game::model::DuplicateVO::CURR);
    tapOn(first);
    ASSERT_EQ(scene->beforeIdx(), 2) << "the first mission's info is open";
    scene->cardList()->validate();
    // Two quick taps fight once.
    doubleTapOn(first->batBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(count(serverLog(), "/duplicate/start"), 1u);

    EXPECT_EQ(watchBattle("the first mission's battle").back(), "on the result screen");
    closeResult("the first mission's battle");
    toTop(scene);

    // What the rows draw is the data: the won mission, the new current one and the next.
    std::vector<int32_t> drawn;
    for (auto* object :
         expectRowsFollowData(scene->cardList(), "content", "the missions after the win"))
        if (auto* row = dynamic_cast<game::gameScene::duplication::DuplicateItem*>(object))
            drawn.push_back(row->dupVO()->id);
    std::vector<int32_t> data;
    const auto& areas = DuplicateManager::gi().areaLists();
    ASSERT_FALSE(areas.empty());
    for (const auto& mission : areas.begin()->second) data.push_back(mission->id);
    ASSERT_GE(data.size(), 3u);
    EXPECT_EQ(drawn, data);
    auto* next = scene->missionRow(1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->dupVO()->status, game::model::DuplicateVO::CURR) << "the next mission";
    expectLayoutOk(Global::gameLayer.get(), "the missions after a win with the info open",
                   kStrictLayout);
    expectClientMatchesServer("after the win");

    // And the player goes on: the next mission's battle is sent and fought.
    tapOn(next->batBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(count(serverLog(), "/duplicate/start"), 2u);
    EXPECT_EQ(watchBattle("the next mission's battle").back(), "on the result screen");
    closeResult("the next mission's battle");
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
