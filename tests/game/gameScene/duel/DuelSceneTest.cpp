/*
 * Runs the duel scene with its ranking and rewards tabs against a scripted server. A list reply
 * builds or refills both panels and opens the ranking, while changing tabs only shows one and
 * hides the other. An exchange carries its new score over to the own row of the ranking, whereas
 * reloading the score touches the rewards panel alone. Switching the scene out drops the panels,
 * and replies that arrive afterwards must have no effect. Replies are queued before the action
 * that asks for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DuelFixture.h"
#include "game/ui/windows/DialoguePopUp.h"

namespace game_test {
namespace {

using game::gameScene::duel::DuelInfoScene;
using game::gameScene::duel::DuelRewardPanel;

class DuelSceneTest : public DuelFixture {
protected:
    void SetUp() override {
        DuelFixture::SetUp();
        // The window background's lines as wide as the stage: the tabs stand on them.
        picture("u_buttonline", 640, 10);
        picture("u_buttonhline", 640, 20);
        scene = platform::make<DuelInfoScene>();
        root()->addChild(scene.get());
    }
    // The scene is disposed of and taken off the stage while the fixture still stands, and only
    // then released.
    void TearDown() override {
        if (scene) {
            scene->disposeScene();
            scene->removeFromParent(true);
        }
        scene = nullptr;
        DuelFixture::TearDown();
    }
    // Four awards that cover the cases: status 1 can be taken, 2 has been taken and 0 is not open
    // yet. Award 9 has no score, and award 4 is written last because rows follow the order of the
    // reply, not of the ids.
    static Json awards() {
        return Json::parse(R"({"7": {"title": "A", "comment": "a", "score": 500, "status": 1},
                               "8": {"title": "B", "comment": "b", "score": 900, "status": 2},
                               "9": {"title": "C", "comment": "c", "status": 0},
                               "4": {"title": "D", "comment": "d", "score": 50, "status": 1}})");
    }
    Json rewardsReply(int own = 14) {
        Json reply = listReply(own, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 10, 11, 12, 13});
        reply["award_info"] = awards();
        return reply;
    }
    // Queues the reply first, since initialize() sends the list request straight away.
    void enter(const Json& reply) {
        server.reply(envelope(reply));
        scene->initialize();
        waitForReplies();
    }
    void tapTab(int index) {
        ASSERT_NE(scene->laber(), nullptr);
        tap(scene->laber()->getChildAt(index));
    }
    // The ids of the reward rows from top to bottom. The fixed offers have an empty id, so two
    // empty texts lead the list.
    std::vector<std::string> rowIds() {
        std::vector<std::string> ids;
        for (auto* row : scene->duelReward()->rows()) ids.push_back(row->id());
        return ids;
    }

    platform::Ref<DuelInfoScene> scene;
};

TEST_F(DuelSceneTest, EveryReplyOpensTheRankingTabAndATabRoundTripRefillsNothing) {
    enter(rewardsReply());
    ASSERT_NE(scene->duelRank(), nullptr);
    EXPECT_EQ(scene->index(), 0);
    EXPECT_TRUE(scene->duelRank()->visible());
    EXPECT_FALSE(scene->duelReward()->visible());
    EXPECT_EQ(requestsTo("getList"), 1u);
    // Writes a score no reply contains. It survives the trip to the other tab only if the ranking
    // is not filled again; a refill would bring back 250.
    scene->duelRank()->updataSelfSocre(999);
    tapTab(1);
    EXPECT_EQ(scene->index(), 1);
    EXPECT_TRUE(scene->duelReward()->visible());
    EXPECT_FALSE(scene->duelRank()->visible());
    tapTab(0);
    EXPECT_EQ(scene->duelRank()->selfItem()->scoItem()->textTf()->text(), "999")
        << "the ranking was not filled again";
    // Tapping the tab that is already open changes nothing.
    tapTab(0);
    EXPECT_EQ(scene->index(), 0);
    // A new reply while the rewards tab shows opens the ranking again, refilled.
    tapTab(1);
    server.reply(envelope(rewardsReply()));
    // Asks for the list again without leaving the scene.
    scene->duelURL();
    waitForReplies();
    EXPECT_EQ(scene->index(), 0);
    EXPECT_TRUE(scene->duelRank()->visible());
    EXPECT_EQ(scene->duelRank()->selfItem()->scoItem()->textTf()->text(), "250");
}

TEST_F(DuelSceneTest, NothingIsBuiltBeforeTheFirstReplyNorByAReplyAfterTheSwitchOut) {
    // Holding the server's answers leaves the scene waiting, so the tab is tapped while there is
    // no data to show.
    server.hold();
    scene->initialize();
    tapTab(1);
    EXPECT_EQ(scene->duelRank(), nullptr);
    EXPECT_EQ(scene->duelReward(), nullptr);
    // The order matters: the scene is left first, and only then is the answer released, so it
    // reaches a scene that has been switched out.
    scene->switchOut();
    server.reply(envelope(rewardsReply()));
    server.release();
    waitForReplies();
    EXPECT_FALSE(scene->hasResult());
    EXPECT_EQ(scene->duelRank(), nullptr);
    // The next visit asks again and builds new panels.
    enter(rewardsReply());
    // One request from the visit that was broken off and one from this visit.
    EXPECT_EQ(requestsTo("getList"), 2u);
    ASSERT_NE(scene->duelRank(), nullptr);
    auto* before = scene->duelRank();
    scene->switchOut();
    EXPECT_EQ(scene->duelRank(), nullptr);
    enter(rewardsReply());
    EXPECT_NE(scene->duelRank(), before);
}

TEST_F(DuelSceneTest, TheRewardsListTheFixedOffersAndTheOpenAwards) {
    Json reply = rewardsReply();
    // With this flag set the time text is hidden; the later fill, with 0 as its last argument,
    // shows it again.
    reply["rank_info"]["new"] = 1;
    enter(reply);
    tapTab(1);
    DuelRewardPanel* rewards = scene->duelReward();
    ASSERT_NE(rewards, nullptr);
    // Award 8 has status 2 and gets no row.
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"", "", "7", "9", "4"}));
    const auto rows = rewards->rows();
    ASSERT_EQ(rows.size(), 5u);
    // The offers take 0 and 1 and award 7 takes 2. Award 8 is skipped without using up a number,
    // so award 9 gets 3.
    EXPECT_EQ(rows[3]->idx(), 3) << "a taken award takes no index";
    EXPECT_TRUE(rows[2]->exchBtn()->enabled());
    EXPECT_FALSE(rows[3]->exchBtn()->enabled());
    // A missing score is shown as 0.
    EXPECT_EQ(rows[3]->scoreItem()->textTf()->text(), "Needs 0");
    EXPECT_EQ(rows[0]->titleTf()->text(), "炼制潜能药剂");
    EXPECT_EQ(rewards->scoreTf()->text(), "250");
    EXPECT_EQ(rewards->timeTf()->text(), "Keep:86");
    EXPECT_FALSE(rewards->timeInfo()->visible());
    // No awards object: the fixed offers alone.
    rewards->onRewardData(Json::array({1}), 5, 6, 0);
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(rewards->timeInfo()->visible());
}

TEST_F(DuelSceneTest, ExchangesAndAwardsBookTheItemAndReachTheOwnRow) {
    enter(rewardsReply());
    tapTab(1);
    DuelRewardPanel* rewards = scene->duelReward();
    server.reply(envelope(Json{{"itemInfo", {{"itemId", 1029}, {"num", 15}, {"type", 5}}},
                               {"score", 180}}));
    // The first fixed offer is sent as type 1.
    rewards->rows()[0]->onExchangeClick();
    waitForReplies();
    ASSERT_EQ(requestsTo("exchange"), 1u);
    EXPECT_NE(server.requests().back().body.find("type=1"), std::string::npos);
    EXPECT_EQ(rewards->scoreTf()->text(), "180");
    // The number in the reply is the new total, not an addition: a later reply with 20 leaves 20,
    // not 35.
    EXPECT_EQ(game::managers::ItemManager::gi().getAItemVo(1029)->num, 15);
    EXPECT_EQ(rowIds().size(), 5u) << "exchange rows stay";
    EXPECT_EQ(scene->duelRank()->selfItem()->scoItem()->textTf()->text(), "180");
    EXPECT_EQ(rewards->numTf()->text(), "Held    15");
    ASSERT_NE(game::ui::windows::DialoguePopUp::current(), nullptr);
    // "Again" repeats the exchange.
    rewards->onGoonExchClick();
    waitForReplies();
    EXPECT_EQ(requestsTo("exchange"), 2u);

    server.reply(envelope(Json{{"itemInfo", {{"itemId", 1029}, {"num", 20}}}, {"score", 180}}));
    // Index 4 is award 4, the last row. Awards go to a request of their own, and the row
    // disappears once the answer is in.
    rewards->rows()[4]->onExchangeClick();
    waitForReplies();
    ASSERT_EQ(requestsTo("getAward"), 1u);
    EXPECT_NE(server.requests().back().body.find("award_id=4"), std::string::npos);
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"", "", "7", "9"}));
    rewards->onGoonExchClick();
    waitForReplies();
    // Two exchanges and one award. Asking for another go after an award sends nothing.
    EXPECT_EQ(requestsTo("getAward") + requestsTo("exchange"), 3u) << "no repeat of an award";
    // Index 2 is now award 7, which leaves award 9 as the only award in the list.
    rewards->rows()[2]->onExchangeClick();
    waitForReplies();
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"", "", "9"}));

    // A reply without "itemInfo" books nothing and shows no count.
    server.reply(envelope(Json{{"score", 12}}));
    rewards->rows()[1]->onExchangeClick();
    waitForReplies();
    EXPECT_EQ(game::managers::ItemManager::gi().getAItemVo(1029)->num, 20);
    EXPECT_EQ(rewards->numTf()->text(), "");
    // The score is still taken from a reply that names no item.
    EXPECT_EQ(rewards->scoreTf()->text(), "12");
}

TEST_F(DuelSceneTest, TheScoreReloadChangesTheScoreTextOnly) {
    enter(rewardsReply());
    tapTab(1);
    server.reply(envelope(Json{{"score_info", 333}}));
    tap(scene->duelReward()->refreshBtn());
    waitForReplies();
    EXPECT_EQ(requestsTo("refreshScore"), 1u);
    EXPECT_EQ(scene->duelReward()->scoreTf()->text(), "333");
    // The own row keeps the score of the list reply, unlike after an exchange.
    EXPECT_EQ(scene->duelRank()->selfItem()->scoItem()->textTf()->text(), "250");
}

TEST_F(DuelSceneTest, AnExchangeReplyAfterTheSwitchOutChangesNothing) {
    enter(rewardsReply());
    tapTab(1);
    // Holds the panel beyond switchOut(), which makes the scene let go of it, so the late answer
    // still finds a living panel.
    platform::Ref<DuelRewardPanel> rewards(scene->duelReward());
    server.hold();
    server.reply(envelope(Json{{"itemInfo", {{"itemId", 1029}, {"num", 15}}}, {"score", 1}}));
    rewards->rows()[0]->onExchangeClick();
    scene->switchOut();
    server.release();
    waitForReplies();
    // The item was never booked in this test, so there is no record of it at all.
    EXPECT_EQ(game::managers::ItemManager::gi().getAItemVo(1029), nullptr);
    EXPECT_EQ(game::ui::windows::DialoguePopUp::current(), nullptr);
}

}  // namespace
}  // namespace game_test
