/*
 * Fills the panel that lists the player's cards after a battle and checks each entry's place,
 * card, level and experience. setData takes the fighters from the line-up, or from the reply when
 * battleReplayed is set, and the experience or the round of defeat from the reply given to
 * battle(). A victory shows level and experience and a defeat shows only the round a card fell in,
 * so the two sets of parts are never visible together. The eight entries exist from the start and
 * are reused by each setData, which means that every call must also hide or clear what the last
 * one left.
 */
#include "game/gameScene/battle/result/DupBattleResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/battle/result/ResultFixture.h"

namespace game_test {
namespace {

using game::gameScene::battle::result::DupBattleResult;
using platform::Json;

class DupBattleResultTest : public ResultFixture {
protected:
    void SetUp() override {
        ResultFixture::SetUp();
        panel = platform::make<DupBattleResult>();
        game::Global::windowLayer->addChild(panel.get());
    }
    void TearDown() override {
        panel->removeFromParent(true);
        panel = nullptr;
        ResultFixture::TearDown();
    }
    // Borrowed from the panel, which keeps its entries over repeated setData calls.
    DupBattleResult::CardAward* entry(int i) const { return panel->cards()[size_t(i)].get(); }
    // What an entry shows after a victory only.
    std::vector<engine::display::DisplayObject*> levelParts(int i) const {
        return {entry(i)->levelTf(), entry(i)->expTf(), entry(i)->exSlot(), entry(i)->lvImg(),
                entry(i)->expImg()};
    }
    int shownEntries() const {
        int n = 0;
        for (const auto& card : panel->cards()) n += card->visible() ? 1 : 0;
        return n;
    }

    platform::Ref<DupBattleResult> panel;
};

TEST_F(DupBattleResultTest, ThreeCardsFillTheFirstThreeEntriesOfTheGrid) {
    battle(Json{{"cardExp", 12}}, 1);
    // All eight entries are built with the panel, before there is data, and start hidden.
    ASSERT_EQ(panel->cards().size(), 8u);
    EXPECT_EQ(shownEntries(), 0);
    panel->setData(1, 2, 3, 3, true, false);
    EXPECT_EQ(panel->cardSpr()->x(), 60);
    EXPECT_EQ(panel->cardSpr()->y(), 310);
    // The grid has two columns 280 apart and rows 110 apart, filled row by row: entry i lies at x
    // = (i % 2) * 280 and y = (i / 2) * 110, so entry 2 opens the second row at (0, 110).
    const struct {
        double x, y;
        const char* name;
        const char* level;
    } shown[] = {{0, 0, "Lin", "5"}, {280, 0, "Mo", "6"}, {0, 110, "Qi", "7"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(entry(i)->visible());
        EXPECT_EQ(entry(i)->x(), shown[i].x);
        EXPECT_EQ(entry(i)->y(), shown[i].y);
        EXPECT_EQ(entry(i)->nameTf()->text(), shown[i].name);
        EXPECT_EQ(entry(i)->levelTf()->text(), shown[i].level);
        EXPECT_EQ(entry(i)->expTf()->text(), "+12");
        EXPECT_EQ(entry(i)->exSlot()->totalValue(), 100);
        EXPECT_EQ(entry(i)->exSlot()->value(), 40);
        EXPECT_EQ(entry(i)->cardHead()->vo()->cardId, 11 + i);
        for (auto* part : levelParts(i)) EXPECT_TRUE(part->visible());
        EXPECT_FALSE(entry(i)->roundTf()->visible()) << "a victory shows no round";
    }
    EXPECT_EQ(shownEntries(), 3);
    // An unused entry has its place too: 7 is in column 1 and row 3, giving 280 and 330.
    EXPECT_EQ(entry(7)->x(), 280);
    EXPECT_EQ(entry(7)->y(), 330);
}

TEST_F(DupBattleResultTest, AnEmptyPlaceOrACardNotOwnedShowsNoEntryAndTheOthersKeepTheirPlaces) {
    battle(Json{{"cardExp", 1}}, 2);
    // Id 0 is an empty place and 99 a card the player does not own. Both leave a gap, so card 13
    // stays at index 3 and does not move up.
    lineUp({11, 0, 99, 13});
    // Four places of the line-up count, whatever their ids.
    game::managers::FightingTeamManager::gi().cardNum = 4;
    panel->setData(1, 1, 1, 1, true, false);
    EXPECT_TRUE(entry(0)->visible());
    EXPECT_FALSE(entry(1)->visible());
    EXPECT_FALSE(entry(2)->visible()) << "the player does not own card 99";
    EXPECT_TRUE(entry(3)->visible());
    EXPECT_EQ(entry(3)->nameTf()->text(), "Qi");
    EXPECT_EQ(entry(3)->x(), 280);
    EXPECT_EQ(entry(3)->y(), 110);
}

TEST_F(DupBattleResultTest, TheExperienceComesFromCardAddExpWhenPresentAndTriplesWithTheBonus) {
    // A present cardAddExp wins over cardExp even when it is 0, and numbers in strings are
    // accepted: "9" with the bonus gives 27. With neither field the amount is 0. The last case
    // would be 6000000000, which stops at the largest 32-bit value, 2147483647.
    const struct {
        const char* reply;
        bool bonus;
        const char* shown;
    } cases[] = {
        {R"({"cardExp": 20})", false, "+20"},
        {R"({"cardExp": 20})", true, "+60"},
        {R"({"cardExp": 20, "cardAddExp": 7})", false, "+7"},
        {R"({"cardExp": 20, "cardAddExp": "9"})", true, "+27"},
        {R"({"cardAddExp": 0, "cardExp": 99})", false, "+0"},
        {R"({})", true, "+0"},
        {R"({"cardExp": 2000000000})", true, "+2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        battle(Json::parse(c.reply), 1);
        panel->setData(1, 1, 1, 1, true, c.bonus);
        EXPECT_EQ(entry(0)->expTf()->text(), c.shown);
        // The first and the last card show the same amount: it is given to each card in full and
        // not shared out.
        EXPECT_EQ(entry(2)->expTf()->text(), c.shown);
    }
}

TEST_F(DupBattleResultTest, ADefeatShowsTheRoundEachCardFellInAndNothingOfItsLevel) {
    // The dead object maps a card id to the round it fell in. Card 11 has a valid round, card 12
    // has one without a text, and card 13 is absent.
    battle(Json::parse(R"({"battle": {"record": {"dead": {"11": 2, "12": 7}}}})"), 2);
    panel->setData(3, 0, 0, 0, false, false);
    EXPECT_EQ(entry(0)->roundTf()->text(), "Fell in 2");
    EXPECT_EQ(entry(1)->roundTf()->text(), "") << "a value other than 1, 2 or 3";
    EXPECT_EQ(entry(2)->roundTf()->text(), "") << "a card that did not fall";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(entry(i)->roundTf()->visible());
        for (auto* part : levelParts(i)) EXPECT_FALSE(part->visible());
    }

    // A round is read from a number or a numeric string. A missing, null or array dead, or an
    // object in place of the round, gives an empty text. As the panel is reused, the empty cases
    // also prove that the earlier "Fell in 3" is cleared.
    const struct {
        const char* reply;
        const char* first;
    } cases[] = {
        {R"({"battle": {"record": {"dead": {"11": 1}}}})", "Fell in 1"},
        {R"({"battle": {"record": {"dead": {"11": "3"}}}})", "Fell in 3"},
        {R"({"battle": {"record": {}}})", ""},
        {R"({"battle": {"record": {"dead": null}}})", ""},
        {R"({"battle": {"record": {"dead": [2, 2]}}})", ""},
        {R"({"battle": {"record": {"dead": {"11": {"round": 2}}}}})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        battle(Json::parse(c.reply), 2);
        panel->setData(3, 0, 0, 0, false, false);
        EXPECT_EQ(entry(0)->roundTf()->text(), c.first);
    }
}

// A replay of a saved battle shows the cards that fought in it, as the reply keeps them after
// the battle, not the player's line-up: here the player's place 1 holds card 11 at level 5.
TEST_F(DupBattleResultTest, AReplayShowsTheRepliesOwnFightersNotThePlayersLineUp) {
    // Only the attack side is shown. Its fighter with id 0 is dropped and 99 moves up to entry 2,
    // unlike an empty place of the line-up. Card 12 is not in deck_info, so its level is 0 and not
    // the player's 6; card 11 is in deck_info but did not attack, so it gets no entry.
    battle(Json::parse(R"({"cardExp": 4,
        "battle": {"result": true, "record": {"unit_init": {
            "attack": [{"cardId": 13, "index": 0}, {"cardId": 12, "index": 1},
                       {"cardId": 0, "index": 2}, {"cardId": 99, "index": 3}],
            "defense": [{"cardId": 11, "index": 0}]}}},
        "deck_info": {"13": {"cardId": 13, "level": 30, "exp": 8, "nextExp": 90},
                      "11": {"cardId": 11, "level": 44}}})"),
           1);
    game::managers::DuplicateManager::battleReplayed = true;
    panel->setData(1, 1, 1, 1, true, false);
    // The flag is static and would outlast this test, so it is put back straight after the one
    // call that needs it.
    game::managers::DuplicateManager::battleReplayed = false;
    EXPECT_EQ(shownEntries(), 3) << "no entry for a fighter without a card id";
    const struct {
        int32_t cardId;
        const char *name, *level;
    } shown[] = {{13, "Qi", "30"}, {12, "Mo", "0"}, {99, "", "0"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entry(i)->cardHead()->vo()->cardId, shown[i].cardId);
        EXPECT_EQ(entry(i)->nameTf()->text(), shown[i].name);
        EXPECT_EQ(entry(i)->levelTf()->text(), shown[i].level)
            << "the reply's card after the battle, else nothing of the player's";
        EXPECT_EQ(entry(i)->expTf()->text(), "+4");
    }
    EXPECT_EQ(entry(0)->exSlot()->value(), 8);
    EXPECT_EQ(entry(0)->exSlot()->totalValue(), 90);

    // The next battle that books is the player's own again.
    panel->setData(1, 1, 1, 1, true, false);
    // The reply is still the same one with its own fighters, so the cleared flag alone brings back
    // the line-up and the player's level 5.
    EXPECT_EQ(entry(0)->cardHead()->vo()->cardId, 11);
    EXPECT_EQ(entry(0)->levelTf()->text(), "5");
}

}  // namespace
}  // namespace game_test
