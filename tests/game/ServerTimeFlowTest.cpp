#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/text/TextField.h"
#include "game/ScreenShot.h"
#include "game/ServerClockFixture.h"
#include "game/ServerStateCheck.h"
#include "game/gameScene/campbattle/CampBattleScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/practice/PracticeInfoItem.h"
#include "game/gameScene/practice/PracticeInfoScene.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/gameScene/store/recruit/RecruitCard.h"
#include "game/gameScene/store/recruit/RecruitItem.h"
#include "game/gameScene/store/recruit/RecruitResultPan.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/TimeCountDown.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/baseUI/UserDetailInfo.h"
#include "game/ui/baseUI/UserUpgradePan.h"
#include "game/ui/gameUI/ExSlot.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "tools/server/ConfigFiles.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::SceneController;
using game::net::ApiLoader;
using game::ui::windows::DialoguePopUp;
using platform::Json;

// Scenes that follow the server's day and periods left open across them and then acted on, a
// level-up between two visits, and a second device acting between two taps; the client ends
// holding what the server holds.
class ServerTimeFlowTest : public ServerClockFixture {
protected:
    // The whole first area passed with three stars; the line-up strong enough to win.
    static void strongWithTheFirstArea(Json& state) {
        for (auto& card : state["user_cards"])
            for (const char* key : {"hp", "atk", "def", "wis"}) card[key] = 90000;
        const tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                                "config");
        Json missions = Json::object();
        for (const auto& [key, row] : config.table("duplicate")["mission"].items())
            if (row["area"] == 1) missions[key] = Json{{"star", 3}, {"times", 0}};
        state["duplicate"] = Json{{"missions", missions}, {"energy", Json::object()}};
    }
    void checkLayout(const std::string& where) {
        settle();
        expectLayoutOk(Global::gameLayer.get(), where, kStrictLayout);
    }
    // Closes the level-up's popup when one shows (over the result screen or after it), checked
    // as a player sees it.
    void closeLevelUp(const std::string& where) {
        settle();
        loop().advance(1000);
        if (auto* up = game::ui::baseUI::UserUpgradePan::current(); up && up->parent()) {
            expectLayoutOk(up, where, kStrictLayout);
            tapClose(up);
            loop().advance(1000);
        }
    }
    // Closes the battle's result and popups, and the level-up's popup when one came.
    void closeBattleAndLevelUp(const std::string& battle) {
        closeLevelUp(battle + "'s level-up");
        closeBattle(battle);
        closeLevelUp(battle + "'s level-up");
    }
    game::gameScene::main::HomeScene* home() const {
        return dynamic_cast<game::gameScene::main::HomeScene*>(SceneController::gi()->currentSnece);
    }
    game::gameScene::campbattle::CampBattleScene* camp() const {
        return dynamic_cast<game::gameScene::campbattle::CampBattleScene*>(
            SceneController::gi()->scene("campBattle"));
    }
    game::gameScene::store::StoreScene* storeScene() const {
        return dynamic_cast<game::gameScene::store::StoreScene*>(
            SceneController::gi()->_storeScene);
    }
    game::gameScene::store::recruit::RecruitItem* tier(int32_t t) const {
        return storeScene() && storeScene()->recruitCard() ? storeScene()->recruitCard()->item(t)
                                                           : nullptr;
    }
    // The draw's show, once its buttons show, closed by its "continue" button.
    void closeDrawShow() {
        auto* card = storeScene()->recruitCard();
        waitFor([card] {
            auto* pan = card->resultPan();
            return pan && pan->parent() && pan->rightBtn()->visible();
        });
        expectLayoutOk(card->resultPan(), "the draw's show", kStrictLayout);
        tapOn(card->resultPan()->rightBtn());
        settle();
    }
    static std::string freeToday(const std::string& counts) {
        return game::tools::Lang::gi().getSentence("todayfreetime", {platform::Value(counts)});
    }
    static std::string barText() {
        return game::ui::baseUI::MainHeader::gi()->exSlot->numTf()->text();
    }
};

// A mission used up today: the stages stay open over midnight, its row shows the new day's
// count where the list stood, and it is fought (before, its tap offered the paid reset, which the
// server refused).
TEST_F(ServerTimeFlowTest, AMissionUsedUpTodayIsFoughtAfterMidnightWithTheStagesOpen) {
    const tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                            "config");
    int64_t last = 0, limit = 0;
    for (const auto& [key, row] : config.table("duplicate")["mission"].items())
        if (row["area"] == 1 && row["id"].get<int64_t>() > last) {
            last = row["id"].get<int64_t>();
            limit = config
                        .table("duplicate")["type"][std::to_string(row["type"].get<int64_t>())]
                                           ["limit_times"]
                        .get<int64_t>();
        }
    storedPlayerAt("stages-clock", 23 * kHour + 59 * 60 + 50, [&](Json& state) {
        state["user_info"]["vipLevel"] = 3;
        strongWithTheFirstArea(state);
        state["duplicate"]["missions"][std::to_string(last)]["times"] = limit;
        state["duplicate"]["day"] = kToday / kDay;
    });
    auto* stages = openStages();
    ASSERT_NE(stages, nullptr);
    stages->areaList()->cardList()->validate();
    tapOn(stages->areaList()->button(0));
    loop().advance(1000);
    ASSERT_EQ(stages->areaIdx(), 0);
    int32_t index = -1;
    for (int32_t i = 0; i < int32_t(stages->itemLen()); ++i)
        if (stages->missionRow(i)->dupVO()->id == last) index = i;
    ASSERT_GE(index, 0);
    ASSERT_NE(listRow(stages->cardList(), index + 1), nullptr);
    auto* row = stages->missionRow(index);
    ASSERT_TRUE(row->usedUp());
    tapOn(row->batBtn());
    loop().advance(600);
    auto* offer = DialoguePopUp::current();
    ASSERT_NE(offer, nullptr) << "the used-up mission offers the paid reset";
    expectLayoutOk(offer, "the reset's offer", kStrictLayout);
    tapOn(offer->rightBtn());
    loop().advance(600);
    stages->cardList()->validate();
    const double scrolled = stages->cardList()->verticalScrollPosition();
    EXPECT_GT(scrolled, 0) << "the row stands below the list's top";

    passUntil(3, 1);
    EXPECT_GE(count(serverLog(), "/duplicate/getData"), 2u) << "asked again at midnight";
    ASSERT_EQ(stages->areaIdx(), 0) << "the area shown stays";
    stages->cardList()->validate();
    EXPECT_DOUBLE_EQ(stages->cardList()->verticalScrollPosition(), scrolled)
        << "the refill keeps the list where it stood";
    row = stages->missionRow(index);
    ASSERT_EQ(row->dupVO()->id, last);
    EXPECT_FALSE(row->usedUp());
    EXPECT_EQ(row->dupVO()->times, 0);
    checkLayout("the stages after midnight");
    saveShot(engineObject.get(), "midnight-stages");

    tapOn(row->batBtn());
    auto* controller = SceneController::gi();
    waitFor([controller] { return controller->_battleScene && ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(count(serverLog(), "/duplicate/start"), 1u);
    EXPECT_EQ(count(serverLog(), "/duplicate/clearTimes"), 0u);
    const auto seen = watchBattle("the new day's fight");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "on the result screen");
    closeBattleAndLevelUp("the new day's fight");
    waitFor([controller, stages] { return controller->currentSnece == stages; });
    expectClientMatchesServer("the end");
}

// The tourney's sign-up turns into its battle at 12:00 with the scene open (this clock a touch
// ahead of the server's, so the first answer is the sign-up's last second), a battle is fought,
// and at midnight the battle turns into the next day's sign-up.
TEST_F(ServerTimeFlowTest, TheTourneyTurnsFromSignUpToBattleAtNoonAndBackAtMidnight) {
    serverAt(11 * kHour + 59 * 60 + 50);
    startServer([](tools::server::ServerOptions& options) { options.newPlayerLevel = 5; });
    enterAsNewPlayer("tourney-clock", {{"name", "Camper"}}, true);
    closeActivityList();
    auto* controller = SceneController::gi();
    ASSERT_NE(home(), nullptr);
    tapOn(buttonWith(
        home(), platform::Function::weak(home(), &game::gameScene::main::HomeScene::onCampClick)));
    waitFor([this, controller] {
        return camp() && controller->currentSnece == camp() && camp()->type() != 0 &&
               ApiLoader::pendingCount() == 0;
    });
    auto* scene = camp();
    ASSERT_NE(scene->signPan(), nullptr);
    tapOn(scene->signPan()->bottomBtn());
    settle();
    auto* done = DialoguePopUp::current();
    ASSERT_NE(done, nullptr) << "the sign-up is confirmed";
    tapOn(done->leftBtn());
    loop().advance(600);
    checkLayout("the sign-up, signed");

    serverLagsBy(2);
    passUntil(12 * kHour + 3);
    EXPECT_GE(count(serverLog(), "/tourney/getList"), 3u)
        << "asked at the end here, and again until the server answered the battle";
    ASSERT_EQ(scene->type(), 2);
    auto* pan = scene->battlePan();
    ASSERT_NE(pan, nullptr);
    EXPECT_TRUE(pan->visible());
    EXPECT_TRUE(scene->signPan() == nullptr || !scene->signPan()->visible());
    ASSERT_TRUE(pan->battleBtn()->enabled());
    if (pan->cardList()) pan->cardList()->validate();
    checkLayout("the battle period at noon");
    saveShot(engineObject.get(), "noon-tourney");

    tapOn(pan->battleBtn());
    waitFor([controller] { return controller->_battleScene && ApiLoader::pendingCount() == 0; });
    const auto seen = watchBattle("the tourney battle");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "on the result screen");
    closeBattle("the tourney battle");
    waitFor([controller, this] {
        return controller->currentSnece == camp() && ApiLoader::pendingCount() == 0;
    });
    expectClientMatchesServer("after the battle");

    serverAt(23 * kHour + 59 * 60 + 50);
    syncClient();
    serverLagsBy(2);
    passUntil(3, 1);
    ASSERT_EQ(scene->type(), 1) << "the next day's sign-up";
    ASSERT_NE(scene->signPan(), nullptr);
    ASSERT_TRUE(scene->signPan()->visible());
    EXPECT_FALSE(pan->visible());
    checkLayout("the next day's sign-up");
    saveShot(engineObject.get(), "midnight-tourney");
    if (scene->signPan()->type() == 2) {
        // Yesterday's place or camp earned a reward: collecting it shows today's sign-up.
        tapOn(scene->signPan()->bottomBtn());
        settle();
        auto* window = game::ui::windows::ReceiveAwardPopUp::current();
        ASSERT_TRUE(window && window->parent());
        EXPECT_GT(window->shownRows(), 0) << "a reward offered holds something";
        lookAgain();
        tapClose(window);
        settle();
        lookAgain();
    }
    ASSERT_EQ(scene->signPan()->type(), 0) << "today's sign-up";
    tapOn(scene->signPan()->bottomBtn());
    settle();
    EXPECT_EQ(scene->signPan()->type(), 1);
    if (auto* signedUp = DialoguePopUp::current()) tapOn(signedUp->leftBtn());
    settle();
    expectClientMatchesServer("the end");
}

// The store open over midnight reads the new day's free draws; the player's other phone takes
// the free draw shown here, and the tap on it is refused without a charge and shows the tier's
// countdown.
TEST_F(ServerTimeFlowTest, TheStoresFreeDrawsFollowTheDayAndADrawTakenOnAnotherPhone) {
    serverAt(23 * kHour + 49 * 60);
    startServer();
    enterAsNewPlayer("store-clock", {{"name", "Shopper"}}, true);
    closeActivityList();
    tapFooter(3);
    settle();
    // The store shows once the window background's picture is in and it has been laid out
    // and drawn hidden, a few frames on.
    waitFor([this] { return storeScene() && storeScene()->stage() && storeScene()->visible(); });
    ASSERT_NE(tier(1), nullptr);
    EXPECT_EQ(tier(1)->timeTf()->text(), freeToday("5/5"));
    tapOn(tier(1)->freeBtn());
    closeDrawShow();
    EXPECT_TRUE(tier(1)->counting());

    // Ten minutes on: the tier's countdown is over.
    serverAt(23 * kHour + 59 * 60 + 55);
    syncClient();
    passSeconds(1);
    EXPECT_EQ(tier(1)->timeTf()->text(), freeToday("4/5")) << "the countdown is over";
    const size_t before = count(serverLog(), "/card/getRecruitData");
    passUntil(3, 1);
    EXPECT_GT(count(serverLog(), "/card/getRecruitData"), before) << "asked again at midnight";
    EXPECT_EQ(tier(1)->timeTf()->text(), freeToday("5/5")) << "the new day's free draws";
    ASSERT_TRUE(tier(1)->freeBtn()->visible());
    checkLayout("the store after midnight");

    // The other phone takes the free draw this one shows.
    SecondDevice other(serverPort(), "store-clock");
    const Json drawn = other.send("card", "recruit", "type=1&free=1");
    ASSERT_EQ(drawn["errno"], 0) << drawn.dump();
    const int32_t silver = game::managers::UserInfo::gi().money;
    const size_t draws = count(serverLog(), "/card/recruit");
    tapOn(tier(1)->freeBtn());
    settle();
    EXPECT_EQ(count(serverLog(), "/card/recruit"), draws + 1);
    EXPECT_EQ(storeScene()->recruitCard()->resultPan()->parent(), nullptr) << "nothing drawn";
    EXPECT_TRUE(tier(1)->counting()) << "the refusal asked the tiers again";
    EXPECT_TRUE(tier(1)->buyBtn()->visible());
    EXPECT_EQ(game::managers::UserInfo::gi().money, silver) << "nothing was charged";
    checkLayout("the store after the other phone's draw");
    saveShot(engineObject.get(), "second-phone-store");

    // This client cannot know the card the other phone drew until its next sign-in; all else
    // is as the server holds it.
    const Json server = serverPlayerState();
    ASSERT_TRUE(server.is_object());
    const std::string card = std::to_string(drawn["data"]["new_cards"][0]["cardId"].get<int64_t>());
    for (const std::string& difference : clientServerDifferences(server))
        EXPECT_NE(difference.find(card), std::string::npos) << difference;
}

// A level-up between two visits: the header's bar measures the new level's need, practice opens
// the attribute of the new level, and the detail's next-point countdown, opened after the point
// fell due, runs toward the next one.
TEST_F(ServerTimeFlowTest, ALevelUpReachesTheHeaderAndPracticeAndTheDetailCountdownRuns) {
    const auto& needs = [] {
        return tools::server::ConfigFiles(std::filesystem::path(GAMEDATA_DIR) / "server" / "config")
            .table("levelConfig");
    };
    const int64_t needAt4 = needs()["4"].get<int64_t>();
    const int64_t needAt5 = needs()["5"].get<int64_t>();
    const int64_t login = 10 * kHour;
    storedPlayerAt("level-clock", login, [&](Json& state) {
        strongWithTheFirstArea(state);
        // The area's last mission still to win, as a player reaches it: the ones before it won.
        state["duplicate"]["missions"].erase("6");
        state["user_info"]["level"] = 4;
        state["user_info"]["exp"] = needAt4 - 5;
        state["user_info"]["energy"] = 20;
        // The next energy point falls due ten seconds after the sign-in.
        state["energy_since"] = kToday + login - 350;
    });
    EXPECT_EQ(barText(), std::to_string(needAt4 - 5) + "/" + std::to_string(needAt4));

    // The detail opened after the point fell due counts toward the next one.
    passSeconds(15);
    tapOn(game::ui::baseUI::MainHeader::gi());
    settle();
    auto* detail = game::ui::baseUI::UserDetailInfo::current();
    ASSERT_TRUE(detail && detail->parent());
    auto* header = game::ui::baseUI::MainHeader::gi();
    auto* next = header->_enTmTxt.get();
    EXPECT_NE(next->text(), "00:00:00") << "the countdown runs toward the next point";
    passSeconds(2);
    EXPECT_GT(header->_energyCD->saveTime(), Global::serverTime);
    EXPECT_EQ(next->text(), game::tools::TimeCountDown::foramtNumberToTimeString(
                                header->_energyCD->saveTime() - Global::serverTime))
        << "and counts";
    tapClose(detail);
    loop().advance(600);

    auto* controller = SceneController::gi();
    tapOn(buttonWith(home(), platform::Function::weak(
                                 home(), &game::gameScene::main::HomeScene::clickPracticeBtn)));
    settle();
    auto* practice = dynamic_cast<game::gameScene::practice::PracticeInfoScene*>(
        controller->scene("practiceInfo"));
    ASSERT_NE(practice, nullptr);
    ASSERT_NE(practice->rowOf("wis"), nullptr);
    EXPECT_FALSE(practice->rowOf("wis")->hasOpen()) << "will opens at level 5";
    tapHome();
    loop().advance(1000);

    auto* stages = openStages();
    ASSERT_NE(stages, nullptr);
    tapCurrentMission(stages);
    waitFor([controller] { return controller->_battleScene && ApiLoader::pendingCount() == 0; });
    const auto seen = watchBattle("the level-up fight");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "on the result screen");
    closeBattleAndLevelUp("the level-up fight");
    waitFor([controller, stages] { return controller->currentSnece == stages; });
    settle();
    ASSERT_EQ(game::managers::UserInfo::gi().level, 5);
    tapHome();
    loop().advance(1000);
    EXPECT_EQ(barText(),
              std::to_string(game::managers::UserInfo::gi().exp) + "/" + std::to_string(needAt5))
        << "the bar measures level 5's need";
    checkLayout("the home page after the level-up");
    saveShot(engineObject.get(), "level-up-home");

    tapOn(buttonWith(home(), platform::Function::weak(
                                 home(), &game::gameScene::main::HomeScene::clickPracticeBtn)));
    settle();
    EXPECT_EQ(count(serverLog(), "/annex/getData"), 2u) << "asked again after the level-up";
    ASSERT_NE(practice->rowOf("wis"), nullptr);
    EXPECT_TRUE(practice->rowOf("wis")->hasOpen()) << "level 5 opens will";
    if (practice->cardList()) practice->cardList()->validate();
    checkLayout("practice after the level-up");
    saveShot(engineObject.get(), "level-up-practice");
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
