/*
 * Feeds made-up list replies straight to a DuelRankPanel and checks the rows it builds: their
 * order, their buttons, the own row and the moment the list appears. In the calls to listReply the
 * first number is the player's own rank, followed by the ranks of the top list, those of the
 * attack list and, where given, the score. Rows take their heads one after another, and the list
 * stays hidden until the last row is through. Picture loads can be held, completed or failed by
 * hand, which makes that sequence visible step by step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DuelFixture.h"

namespace game_test {
namespace {

using game::gameScene::duel::DuelRankItem;
using game::gameScene::duel::DuelRankPanel;

class DuelRankTest : public DuelFixture {
protected:
    // The fixture is set up first, since the panel is added to its root.
    void SetUp() override {
        DuelFixture::SetUp();
        panel = platform::make<DuelRankPanel>();
        root()->addChild(panel.get());
    }
    // Takes the panel off the stage and lets go of it before the fixture is torn down. The check
    // for null covers a set-up that stopped before the panel was made.
    void TearDown() override {
        if (panel) panel->removeFromParent(true);
        panel = nullptr;
        DuelFixture::TearDown();
    }
    enum Button { NONE, DUEL, LINEUP };
    // Tells which button a row offers, and also fails the test if both are visible at once.
    static Button buttonOf(DuelRankItem* row) {
        EXPECT_FALSE(row->duelBtn()->visible() && row->viewBtn()->visible());
        return row->duelBtn()->visible() ? DUEL : row->viewBtn()->visible() ? LINEUP : NONE;
    }
    std::vector<Button> buttons() {
        std::vector<Button> list;
        for (auto* row : panel->rows()) list.push_back(buttonOf(row));
        return list;
    }
    // Counts the rows marked as the player's own, to catch a second one left over from a merge or
    // a refill.
    size_t ownRows() {
        const auto rows = panel->rows();
        return static_cast<size_t>(std::count_if(rows.begin(), rows.end(),
                                                 [](DuelRankItem* r) { return r->own(); }));
    }

    platform::Ref<DuelRankPanel> panel;
};

TEST_F(DuelRankTest, RankedFifthTheTopListIsSortedAndOnlyLowerAttackEntriesAddRows) {
    // Ranks 1 to 4 of the attack list are already among the top ten, so only 12 adds a row: ten
    // and one make eleven. The own rank 5 comes from the top list itself and sits at index 4 after
    // sorting.
    panel->onDuelData(listReply(5, {3, 1, 5, 2, 4, 10, 9, 8, 7, 6}, {4, 2, 1, 3, 12}));
    EXPECT_EQ(ranksOf(panel->rows()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
    EXPECT_EQ(panel->attRankArr(), (std::vector<int32_t>{1, 2, 3, 4, 12}));
    EXPECT_EQ(panel->rankItem()->textTf()->text(), "5");
    EXPECT_EQ(panel->timeItem()->textTf()->text(), "7");
    EXPECT_TRUE(panel->cardList()->visible()) << "every head was in the cache";
    ASSERT_NE(panel->selfItem(), nullptr);
    EXPECT_EQ(panel->selfItem(), panel->rows()[4]);
}

TEST_F(DuelRankTest, RankedFourteenthTheOwnEntryJoinsTheLowerRowsInRankOrder) {
    // An attack entry of the top ten missing from the top list shows nowhere.
    panel->onDuelData(listReply(14, {2, 1, 3, 4, 5, 6, 7, 8, 10}, {13, 9, 12, 11}));
    // With the own rank outside the top ten the top list keeps the reply's order, 2 before 1.
    // Behind it come 11, 12 and 13 sorted, then the own 14. Rank 9 stands only in the attack list
    // and is left out.
    EXPECT_EQ(ranksOf(panel->rows()),
              (std::vector<int>{2, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}));
    EXPECT_EQ(panel->rows().back(), panel->selfItem());
    EXPECT_EQ(ownRows(), 1u);
}

TEST_F(DuelRankTest, ButtonsFollowTheAttackListAndTheTopTen) {
    panel->onDuelData(listReply(8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {3, 4, 5, 6, 7}));
    // Ranks 3 to 7 are in the attack list and can be duelled, the own rank 8 has no button, and
    // the other four offer the line-up.
    EXPECT_EQ(buttons(), (std::vector<Button>{LINEUP, LINEUP, DUEL, DUEL, DUEL, DUEL, DUEL, NONE,
                                              LINEUP, LINEUP}));
    panel->onDuelData(listReply(15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10, 11, 12, 13, 14}));
    // Rank 10 is in both lists and shows the duel button, so the attack list wins over the top
    // ten. Ten top rows, four more rivals and the own row make fifteen.
    EXPECT_EQ(buttons(),
              (std::vector<Button>{LINEUP, LINEUP, LINEUP, LINEUP, LINEUP, LINEUP, LINEUP, LINEUP,
                                   LINEUP, DUEL, DUEL, DUEL, DUEL, DUEL, NONE}));
    // A refill as another's row clears what only the own row shows.
    panel->onDuelData(
        listReply(3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 11, 12, 13, 14, 15}));
    // Ten top rows and ranks 11 to 15 make fifteen again, so index 14, the own row in the reply
    // before, now belongs to rank 15.
    DuelRankItem* former = panel->rows()[14];
    EXPECT_FALSE(former->own());
    EXPECT_EQ(former->keepInfo()->text(), "");
    EXPECT_FALSE(former->scoItem()->visible());
}

TEST_F(DuelRankTest, TheOwnRowShowsThePlayerAndTheScoreWithoutButtonsOrHeads) {
    panel->onDuelData(listReply(12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11}, 640));
    DuelRankItem* own = panel->selfItem();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->own());
    EXPECT_EQ(own->nameTf()->text(), "Me");
    EXPECT_EQ(own->levelItem()->textTf()->text(), "9");
    EXPECT_EQ(own->scoreInfo()->text(), "Score");
    EXPECT_EQ(own->scoItem()->textTf()->text(), "640");
    EXPECT_TRUE(own->scoItem()->visible());
    EXPECT_EQ(own->keepInfo()->text(), "Keep:88");
    EXPECT_EQ(own->scoreTf()->text(), "88 pts");
    EXPECT_EQ(buttonOf(own), NONE);
    EXPECT_FALSE(own->cardSpr()->visible());
    // Changes the score on the existing own row without another list reply.
    panel->updataSelfSocre(700);
    EXPECT_EQ(own->scoItem()->textTf()->text(), "700");
    // Another player's row: its name, level and three heads of the deck's front.
    DuelRankItem* other = panel->rows()[0];
    EXPECT_EQ(other->nameTf()->text(), "P1");
    EXPECT_EQ(other->levelItem()->textTf()->text(), "3");
    EXPECT_EQ(other->waitingFor(), 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(other->decks()[i]->visible());
}

TEST_F(DuelRankTest, TheListShowsOnlyOnceTheLastRowHasItsHeadsAFailedHeadCounting) {
    Json reply = listReply(12, {1, 2}, {11});
    // Zeros are empty places, so this deck asks for two heads, 21 and 22.
    reply["top_list"][0]["deck"] = Json::array({21, 0, 22, 0, 0, 0, 0, 0});
    reply["top_list"][1]["deck"] = Json::array({11, 21, 99, 0, 0, 0, 0, 0});
    panel->onDuelData(reply);
    EXPECT_FALSE(panel->cardList()->visible());
    auto rows = panel->rows();
    EXPECT_EQ(rows[0]->waitingFor(), 2) << "a gap in the deck is skipped";
    EXPECT_EQ(panel->itemIdx(), 0);
    // Just the first row's two loads have begun; the second row's start only when the first is
    // done.
    ASSERT_EQ(loaders.size(), 2u);
    loaders[0]->complete();
    EXPECT_EQ(panel->itemIdx(), 0);
    // A failed load counts as finished, so one missing picture cannot keep the whole list hidden.
    loaders[1]->fail();
    // The second row: an unknown card gives no head; one head from the cache, one held.
    EXPECT_EQ(panel->itemIdx(), 1);
    EXPECT_EQ(rows[1]->waitingFor(), 2);
    EXPECT_FALSE(panel->cardList()->visible());
    ASSERT_EQ(loaders.size(), 3u);
    loaders[2]->complete();
    // The index runs from 1 to 4 in one go: the second row is complete, and the last two of the
    // four rows, ranks 11 and 12, have no load to wait for.
    EXPECT_EQ(panel->itemIdx(), 4);
    EXPECT_TRUE(panel->cardList()->visible());
}

TEST_F(DuelRankTest, NoRowsShowsTheEmptyListAndThirtyRowsGrowThePool) {
    // Rank 3 would have to come from the top list, which is empty, so there is not even an own
    // row. With nothing to wait for, the list shows at once.
    panel->onDuelData(listReply(3, {}, {}));
    EXPECT_TRUE(panel->rows().empty());
    EXPECT_TRUE(panel->cardList()->visible());
    std::vector<int> top{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, lower;
    for (int r = 11; r <= 30; ++r) lower.push_back(r);
    panel->onDuelData(listReply(31, top, lower));
    // Ten top rows, twenty rivals from 11 to 30 and the own row at 31.
    EXPECT_EQ(panel->rows().size(), 31u);
    EXPECT_GE(panel->poolSize(), 31u);
    EXPECT_EQ(panel->itemIdx(), 31);
    EXPECT_TRUE(panel->cardList()->visible());
    EXPECT_EQ(ranksOf(panel->rows()).back(), 31);
}

TEST_F(DuelRankTest, TheSameReplyTwiceGivesOneOwnRow) {
    const Json reply = listReply(14, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 10, 11, 12, 13});
    panel->onDuelData(reply);
    panel->onDuelData(reply);
    // Ranks 9 and 10 repeat the top list, so the count is ten, plus 11 to 13, plus the own row.
    // Filling twice must not add to it.
    EXPECT_EQ(panel->rows().size(), 14u);
    EXPECT_EQ(ownRows(), 1u);
}

TEST_F(DuelRankTest, EntriesThatBreakTheirShapeGiveRowsWithoutButtonsOrHeads) {
    Json reply = listReply(12, {1, 2, 3}, {11});
    reply["top_list"][0]["userId"] = "90x01";
    reply["top_list"][1]["deck"] = "11,12";
    reply["top_list"][2]["userId"] = Json::array();
    panel->onDuelData(reply);
    auto rows = panel->rows();
    // Three top entries, the rival at 11 and the own row: a damaged entry still keeps its place in
    // the list.
    ASSERT_EQ(rows.size(), 5u);
    // An id that is not a plain number leaves nobody to duel or view, so no button shows. A
    // damaged deck costs the second row only its heads.
    EXPECT_EQ(buttonOf(rows[0]), NONE);
    EXPECT_EQ(rows[1]->waitingFor(), 0);
    EXPECT_EQ(buttonOf(rows[1]), LINEUP);
    EXPECT_EQ(buttonOf(rows[2]), NONE);
    EXPECT_TRUE(panel->cardList()->visible());
    // Only positive card ids count, here 5 and 7; the zeros and the -1 do not.
    EXPECT_EQ(DuelRankItem::getDeckLen(Json::array({0, 5, 0, 7, -1})), 2);
}

TEST_F(DuelRankTest, ADuelChecksPowerThenHandsTheBattleOverWithTheRivalName) {
    std::vector<std::string> calls;
    game::managers::StandIns::openWindow = [&](int32_t t) { calls.push_back(std::to_string(t)); };
    game::managers::StandIns::addPopUp = [&] { calls.push_back("popup"); };
    panel->onDuelData(listReply(8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {3, 4, 5, 6, 7}));
    DuelRankItem* rival = panel->rows()[6];
    ASSERT_EQ(buttonOf(rival), DUEL);
    game::managers::UserInfo::gi().power = 0;
    rival->onDuelClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"2", "popup"}));
    // Waiting first makes the zero meaningful, as a request sent by mistake would have arrived by
    // now.
    waitForReplies();
    EXPECT_EQ(requestsTo("attack"), 0u);

    game::managers::UserInfo::gi().power = 3;
    server.reply(envelope(Json{{"battle", {{"result", true}, {"star", 3}, {"record", Json::object()}}}}));
    rival->onDuelClick();
    waitForReplies();
    ASSERT_EQ(requestsTo("attack"), 1u);
    // Index 6 is rank 7, whose made-up entry carries the id 900007 and the name P7.
    EXPECT_NE(server.requests().back().body.find("userid=900007"), std::string::npos);
    EXPECT_EQ(game::managers::DuplicateManager::battleType, game::managers::DuplicateManager::DUEL);
    EXPECT_EQ(game::managers::DuplicateManager::battleData["rivalName"], "P7");
}

}  // namespace
}  // namespace game_test
