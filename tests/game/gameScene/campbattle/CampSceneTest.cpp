/*
 * Tests the scene of the camp tourney: how a list reply picks the sign-up or the battle panel, and
 * what becomes of the two over several visits. A reply is handed to open() or revisit(), and the
 * tests then read type(), the panels and the number of requests. Two tests move the server time to
 * follow the battle countdown to its end and across an absence. The last one skips the requests
 * and passes damaged replies straight to the handlers.
 */
#include <gtest/gtest.h>

#include "game/gameScene/campbattle/CampFixture.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using platform::Json;

class CampSceneTest : public CampFixture {
protected:
    // A sign-up reply is the reward data plus a status, which becomes the type of the sign-up
    // panel.
    static Json signUpList(int status = 0) {
        Json reply = rewards();
        reply["status"] = status;
        return reply;
    }
};

TEST_F(CampSceneTest, AReplyWithoutInProgressShowsTheSignUpPanelWithItsStatus) {
    open(signUpList(2));
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(requestsTo("/tourney/getList"), 1u);
    // Type 1 goes with the sign-up panel and type 2 with the battle panel.
    EXPECT_EQ(scene->type(), 1);
    ASSERT_NE(scene->signPan(), nullptr);
    EXPECT_TRUE(scene->signPan()->visible());
    EXPECT_EQ(scene->signPan()->type(), 2);
    EXPECT_EQ(scene->battlePan(), nullptr);
    ASSERT_NE(CampBattleScene::textureAtlas(), nullptr) << "the camp atlas is built";
}

TEST_F(CampSceneTest, ABattleReplyWithoutATopListShowsNoRows) {
    Json reply = battleList();
    reply.erase("top_list");
    open(reply);
    // The missing list does not change the choice of panel; the table is just empty.
    EXPECT_EQ(scene->type(), 2);
    ASSERT_NE(scene->battlePan(), nullptr);
    EXPECT_TRUE(scene->battlePan()->shownRows().empty());
    EXPECT_EQ(scene->signPan(), nullptr);
}

TEST_F(CampSceneTest, BattleThenSignUpThenBattleKeepsOneBattlePanelAndNewSignUpPanels) {
    open(battleList());
    auto* battle = scene->battlePan();
    ASSERT_NE(battle, nullptr);
    revisit(signUpList(1));
    auto* firstSign = scene->signPan();
    ASSERT_NE(firstSign, nullptr);
    EXPECT_FALSE(battle->visible());
    // Keeps the first panel alive after its removal: its parent can still be read, and its address
    // cannot be reused by the new panel, which would upset the comparison below.
    platform::Ref<game::gameScene::campbattle::CampSignPan> kept(firstSign);
    revisit(signUpList(0));
    EXPECT_NE(scene->signPan(), firstSign) << "a new panel each visit";
    EXPECT_EQ(kept->parent(), nullptr);
    revisit(battleList(10, 30));
    EXPECT_EQ(scene->battlePan(), battle) << "the battle panel is kept";
    EXPECT_TRUE(battle->visible());
    EXPECT_EQ(scene->signPan(), nullptr);
    EXPECT_EQ(battle->lnumTf()->text(), "10");
    // The opening and three revisits make four requests.
    EXPECT_EQ(requestsTo("/tourney/getList"), 4u) << "every visit asks";
    EXPECT_EQ(ready, 4);
}

TEST_F(CampSceneTest, TheEndOfTheBattlePeriodAsksForTheStateAgain) {
    Json reply = battleList();
    reply["time_remain"] = Json{{"battle_finish", 2}};
    open(reply);
    // Queued before the end is reached, since the scene asks by itself. With 2 seconds left, the
    // first tick leaves 1 and sends nothing; the second reaches 0 and asks.
    server.reply(ok(signUpList(2)));
    tick();
    EXPECT_EQ(requestsTo("/tourney/getList"), 1u);
    tick();
    settle();
    EXPECT_EQ(requestsTo("/tourney/getList"), 2u);
    ASSERT_NE(scene->signPan(), nullptr);
    EXPECT_TRUE(scene->signPan()->visible());
    EXPECT_FALSE(scene->battlePan()->visible());
    EXPECT_EQ(scene->battlePan()->timeTf()->text(), "00:00:00");
}

TEST_F(CampSceneTest, LeavingAndComingBackInTheBattlePeriodResumesTheCountdownAtTheTrueTime) {
    open(battleList());  // 3600 s left at 5000
    tick();
    auto* battle = scene->battlePan();
    EXPECT_EQ(battle->timeTf()->text(), "00:59:59");
    scene->switchOut();
    game::Global::serverTime += 600;
    loop().advance(2000);
    EXPECT_EQ(battle->timeTf()->text(), "00:59:59");
    Json again = battleList();
    // Without time_remain the reply cannot set the end anew, so the time shown must come from the
    // kept end, 5000 + 3600 = 8600.
    again.erase("time_remain");
    server.reply(ok(again));
    scene->initialize();
    scene->switchIn();
    settle();
    tick();
    // The clock is at 5001 + 600 + 1 = 5602, and 8600 - 5602 = 2998 seconds, or 49:58.
    EXPECT_EQ(battle->timeTf()->text(), "00:49:58");
}

// Damaged list and buff replies: every mutation is shown or refused without a fault.
TEST_F(CampSceneTest, MutatedListAndBuffRepliesNeverBreakTheScene) {
    open(battleList());
    auto* battle = scene->battlePan();
    const std::string list = battleList().dump();
    const std::string signUp = signUpList(2).dump();
    const std::string buff =
        Json{{"tourney_info", {{"atkBuff", 5}, {"hpBuff", 10}, {"defBuff", 15}, {"wisBuff", 20}}}}
            .dump();
    const auto feed = [this](const std::string& text) {
        // The false turns exceptions off, so a text that is no JSON gives a discarded value and is
        // skipped; what still parses goes to the scene.
        Json reply = Json::parse(text, nullptr, false, true);
        if (reply.is_discarded()) return;
        scene->onDataResult(reply);
    };
    for (const auto& text : testing_support::mutatedTexts(list, 1500, 71)) feed(text);
    for (const auto& text : testing_support::mutatedTexts(signUp, 1000, 72)) feed(text);
    for (const auto& text : testing_support::mutatedTexts(buff, 1500, 73)) {
        Json reply = Json::parse(text, nullptr, false, true);
        if (!reply.is_discarded()) battle->onAddResult(reply);
    }
    // Huge and deeply nested replies.
    Json huge = battleList();
    // Three hundred rows on top of the list's ten give the 310 counted below.
    for (int i = 0; i < 300; ++i)
        huge["top_list"].push_back(
            Json{{"name", std::string(200, 'n')}, {"score", i}, {"camp", 2}});
    huge["rank_reward"]["9"] = Json::array();
    // The remainder keeps the ids between 1001 and 1012, so 500 entries repeat a dozen ids.
    for (int i = 0; i < 500; ++i)
        huge["rank_reward"]["9"].push_back(Json{{"id", 1001 + i % 12}, {"num", i}});
    scene->onDataResult(huge);
    EXPECT_EQ(battle->shownRows().size(), 310u);
    Json deep = Json::array();
    for (int i = 0; i < 60; ++i) deep = Json::array({deep});
    // The nested array replaces one key at a time in a fresh reply, so the other keys stay good.
    for (const char* key : {"camp", "user_tourney", "top_list", "time_remain", "rank_reward"}) {
        Json reply = battleList();
        reply[key] = deep;
        scene->onDataResult(reply);
    }
    battle->onAddResult(Json{{"tourney_info", deep}});
    // A good reply comes last: the left score must read 300 again, which shows that the scene
    // still takes new data.
    scene->onDataResult(battleList());
    EXPECT_EQ(battle->lnumTf()->text(), "300");
}

}  // namespace
}  // namespace game_test
