/*
 * Checks CardManager: the list of owned cards, the fragments (card shadows) collected towards
 * cards, and the rules that combine them with the templates and the card_merge configuration.
 * Owned cards and fragments are kept as JSON much as the server sends it, and records are made
 * from that on request. The fixture fills the configuration first; a test then loads cards or
 * fragments and reads back both the records and the stored JSON.
 */
#include "game/managers/CardManager.h"

#include <gtest/gtest.h>

#include "game/GameStateFixture.h"

namespace {

using game::Const;
using game::managers::CardManager;
using game::managers::FightingTeamManager;
using Json = platform::Json;

// The card_merge rows are keyed by order-1 rarity, so "3" serves the B templates 12 and 14 and "2"
// the C template 13. There is no row "4", which leaves rarity A without one. Potence is a single
// number in one row and a list in the other, and both shapes have to be read.
class CardManagerTest : public game::testing::GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        // Order-1 rarity numbers: "A" 4 ... "D" 1.
        config().card_merge = Json::parse(R"({"name": "card_merge",
            "recruit": {"3": {"amount": 50}, "2": {"amount": 20}},
            "upgrade": {"3": {"amount": 10, "potence": 5},
                        "2": {"amount": 10, "potence": [0, 2, 4, 7]}}})");
        addTemplate(12, "B");
        addTemplate(13, "C");
        addTemplate(14, "B",
                    {{"attr", {{"base", {{"hp", 9}, {"atk", 8}, {"def", 7}, {"wis", 6}}}}}});
    }
    // The skill id is ten times the card id, so a skill such as 120 can be traced back to card 12
    // in the expectations.
    static Json card(int32_t cid, int32_t cardId, int32_t breach = 0) {
        return Json{{"cid", cid}, {"cardId", cardId}, {"breach", breach}, {"skillId", cardId * 10}};
    }
};

TEST_F(CardManagerTest, LookupsTakeTheFirstMatchLoosely) {
    auto& cards = CardManager::gi();
    // Two entries share cid 1, once as a number and once as a string, to show that ids match
    // across JSON types and that the first entry wins. The third has card id 0, which the lookup
    // by card id must not return.
    cards.initUserCards(Json::array({card(1, 12), Json{{"cid", "1"}, {"cardId", 13}}, card(3, 0)}),
                        7);
    EXPECT_EQ(cards.mainCardId, 7);
    EXPECT_EQ(cards.getAUserCardVo(1)->cardId, 12);
    EXPECT_EQ(cards.getCardVoByCardId(13)->cid, 1);
    EXPECT_EQ(cards.getCardVoByCardId(0), nullptr);
    EXPECT_EQ(cards.getAUserCardVo(99), nullptr);
    // getUserCardObj points into the stored JSON, so a write through it shows up in records made
    // afterwards.
    cards.getUserCardObj(1)->operator[]("level") = 5;
    EXPECT_EQ(cards.getAUserCardVo(1)->level, 5);

    // Only the first entry with cid 1 is replaced; the second one keeps its card id 13.
    cards.changAUserCardvo(Json{{"cid", "1"}, {"cardId", 14}});
    EXPECT_EQ(cards.allCard()[0]["cardId"], 14);
    EXPECT_EQ(cards.allCard()[1]["cardId"], 13);
    // Removal also stops at the first match, so the other entry with cid 1 moves to the front.
    cards.removeAUserCardVo(1);
    ASSERT_EQ(cards.allCard().size(), 2u);
    EXPECT_EQ(cards.allCard()[0]["cardId"], 13);
    cards.removeAUserCardVo(99);
    cards.addAUserCadVo(card(4, 12));
    EXPECT_EQ(cards.allCard().size(), 3u);
}

TEST_F(CardManagerTest, RecordsAreFreshAndLineUpCanBeLeftOut) {
    // Card 12 is in the line-up and card 13 is not, which decides onDeck and who is left on the
    // bench.
    FightingTeamManager::gi().setData(Json{{"cardId1", 12}});
    auto& cards = CardManager::gi();
    cards.refreshUserCards(Json::array({card(1, 12), card(2, 13)}));
    // Every owned card and its own skill, in or out of the line-up.
    EXPECT_EQ(Const::userCards, (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(Const::userSkills, (std::vector<int32_t>{120, 130}));
    auto all = cards.returnAllUserCards();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0]->onDeck);
    // A record is a copy: changing it must not reach the stored card, whose level is still 0.
    all[0]->level = 99;
    EXPECT_EQ(cards.getAUserCardVo(1)->level, 0);
    // Passing true leaves out the cards of the line-up.
    auto bench = cards.returnAllUserCards(true);
    ASSERT_EQ(bench.size(), 1u);
    EXPECT_EQ(bench[0]->cid, 2);
}

TEST_F(CardManagerTest, FragmentBooking) {
    auto& cards = CardManager::gi();
    cards.cardShadowData = Json::parse(R"({"12": {"cardId": 12, "amount": 3}})");
    // The flag chooses between adding and replacing: true makes 3 + 5 = 8, while false sets the
    // amount to 5. A card without an entry gets a new one either way.
    cards.addCardShadow(12, 5, true);
    EXPECT_EQ(cards.cardShadowData["12"]["amount"], 8);
    cards.addCardShadow(12, 5, false);
    EXPECT_EQ(cards.cardShadowData["12"]["amount"], 5);
    cards.addCardShadow(13, 5, true);
    cards.addCardShadow(14, 5, false);
    EXPECT_EQ(cards.cardShadowData["13"], (Json{{"cardId", 13}, {"amount", 5}}));
    EXPECT_EQ(cards.cardShadowData["14"]["amount"], 5);
    // The amount is not held at zero: 5 - 10 leaves -5. Removing from an unknown card creates no
    // entry.
    cards.removeCardShadow(12, 10);
    EXPECT_EQ(cards.cardShadowData["12"]["amount"], -5);
    cards.removeCardShadow(99, 1);
    EXPECT_EQ(cards.cardShadowData.size(), 3u);
    // Three entries are stored but two are listed, since the one with -5 fragments is left out.
    auto list = cards.getCardShadowData();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->cardId, 13);

    // The server sends the fragments as a list.
    cards.cardShadowData = Json::parse(R"([{"cardId": 12, "amount": 3}])");
    // The flag defaults to adding, and in a list a new card is appended at the end.
    cards.addCardShadow(13, 2);
    cards.addCardShadow(12, 2);
    EXPECT_EQ(cards.cardShadowData[0]["amount"], 5);
    EXPECT_EQ(cards.cardShadowData[1]["cardId"], 13);
    cards.cardShadowData = nullptr;
    EXPECT_TRUE(cards.getCardShadowData().empty());
    // Booking works from null as well, by starting a new container.
    cards.addCardShadow(12, 1);
    EXPECT_EQ(cards.getCardShadowData().size(), 1u);
}

TEST_F(CardManagerTest, FragmentStateForBreakthroughAndRecruit) {
    auto& cards = CardManager::gi();
    // Cards 12 and 13 are owned, so their fragments count towards a breakthrough; card 14 is not,
    // so its fragments count towards recruiting it.
    cards.refreshUserCards(Json::array({card(1, 12, 2), card(2, 13, 1)}));
    struct Case {
        int32_t cardId, amount;
        int32_t shaStatus;
        bool hasBreach, hasRecruit;
        int32_t breachNum, addPotence, recruitNum;
    };
    // The next breakthrough costs its own number times the row's amount: card 13 has one, so the
    // second needs 2 x 10 = 20 and adds entry 2 of its potence list, which is 4. For card 12 the
    // single potence is multiplied instead, 3 x 5 = 15. The recruit price is reported while it is
    // out of reach and is 0 once the amount covers it.
    for (const Case& c : {
             Case{12, 30, 1, true, false, 30, 15, 0},  // breach 2: the third needs 3 x 10
             Case{12, 29, 1, false, false, 30, 15, 0},
             Case{13, 20, 1, true, false, 20, 4, 0},   // the potential read from its list
             Case{14, 49, 2, false, false, 0, 0, 50},  // not owned: recruit needs 50
             Case{14, 50, 2, false, true, 0, 0, 0},
         }) {
        auto record = cards.checkShadowStatus(
            cards.getCardShadowVO(Json{{"cardId", c.cardId}, {"amount", c.amount}}), c.amount);
        EXPECT_EQ(record->shaStatus, c.shaStatus) << c.cardId << " " << c.amount;
        EXPECT_EQ(record->hasBreach, c.hasBreach) << c.cardId << " " << c.amount;
        EXPECT_EQ(record->hasRecruit, c.hasRecruit) << c.cardId << " " << c.amount;
        EXPECT_EQ(record->breachNum, c.breachNum) << c.cardId << " " << c.amount;
        EXPECT_EQ(record->addPotence, c.addPotence) << c.cardId << " " << c.amount;
        EXPECT_EQ(record->recruitNum, c.recruitNum) << c.cardId << " " << c.amount;
    }
    cards.cardShadowData = Json::parse(R"({"12": {"cardId": 12, "amount": 30}})");
    // Only with true are the records checked against the owned cards; with false hasBreach keeps
    // its default even though 30 fragments would do.
    auto list = cards.getCardShadowData(true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0]->hasBreach);
    EXPECT_FALSE(cards.getCardShadowData(false)[0]->hasBreach);
}

// Counts at the top of the 32-bit range stay there (the sanitizer build checks for overflow),
// and a rarity without its card_merge row offers neither recruit nor breakthrough.
TEST_F(CardManagerTest, HugeCountsAndMissingMergeRows) {
    constexpr int32_t top = INT32_MAX;
    auto& cards = CardManager::gi();
    // With breach at the top, both breach + 1 and its product with 10 would overflow. The price
    // must stop at the top, and an amount of the same size still covers it.
    cards.refreshUserCards(Json::array({card(1, 12, top), card(2, 13, top)}));
    auto broken = cards.checkShadowStatus(cards.getCardShadowVO(Json{{"cardId", 12}}), top);
    EXPECT_EQ(broken->breachNum, top);
    EXPECT_TRUE(broken->hasBreach);
    // The potence list has four entries, so an index this far beyond it has to give 0.
    auto listed = cards.checkShadowStatus(cards.getCardShadowVO(Json{{"cardId", 13}}), 5);
    EXPECT_EQ(listed->addPotence, 0);
    EXPECT_FALSE(listed->hasBreach);

    cards.cardShadowData = Json::parse(R"({"12": {"cardId": 12, "amount": 2147483647}})");
    // The sum of two top values is held at the top.
    cards.addCardShadow(12, top);
    EXPECT_EQ(cards.cardShadowData["12"]["amount"], top);

    addTemplate(15, "A");
    addTemplate(16, "A");
    // Card 16 is owned and card 15 is not, so the loop goes through both the breakthrough and the
    // recruit branch with no row for A.
    cards.refreshUserCards(Json::array({card(1, 16)}));
    for (int32_t cardId : {15, 16}) {
        auto record =
            cards.checkShadowStatus(cards.getCardShadowVO(Json{{"cardId", cardId}}), 1000);
        EXPECT_FALSE(record->hasRecruit) << cardId;
        EXPECT_FALSE(record->hasBreach) << cardId;
    }
}

TEST_F(CardManagerTest, TemplateRecordAndConfigRow) {
    auto& cards = CardManager::gi();
    auto record = cards.getCardShaVO(14);
    EXPECT_EQ(record->cardId, 14);
    EXPECT_EQ(record->level, 1);
    EXPECT_EQ(record->hp, 9);
    EXPECT_EQ(record->wis, 6);
    EXPECT_EQ(record->info->cardId, 0);
    EXPECT_EQ(config().cards["14"]["cardId"], 14);
    EXPECT_EQ(cards.getCardConfigName(14), "card14");
    // An unknown card gives an empty optional here and a null pointer from getCardConfigData.
    EXPECT_FALSE(cards.getCardConfigName(404).has_value());
    EXPECT_EQ(cards.getCardConfigData(404), nullptr);
    EXPECT_EQ(CardManager::getCardName("Li"), "【Li】");
}

TEST_F(CardManagerTest, PartnerKinds) {
    // Partner type 1 asks about the line-up, so cards 12 and 13 are placed there first.
    FightingTeamManager::gi().setData(Json{{"cardId1", 12}, {"cardId2", 13}});
    game::model::CardVo card(Json{{"skillId2", 3001},
                                  {"skillId3", 3002},
                                  {"weaponTypeId", 1001},
                                  {"armorTypeId", 2001},
                                  {"adornTypeId", 3001}});
    auto& cards = CardManager::gi();
    struct Case {
        const char* partner;
        bool holds;
    };
    // All listed cards must be present: 14 is missing, so 12 alone is not enough. Type 2 looks at
    // the card's skills, where the weapon's 1001 does not count, and type 3 at its equipment
    // types. An unknown type fails even with nothing to look for.
    for (const Case& c : {Case{R"({"type": 1, "data": [12, "13"]})", true},
                          Case{R"({"type": "1", "data": [12, 14]})", false},
                          Case{R"({"type": 2, "data": [3002]})", true},
                          Case{R"({"type": 2, "data": [1001]})", false},
                          Case{R"({"type": 3, "data": [1001, 2001, 3001]})", true},
                          Case{R"({"type": 3, "data": [4001]})", false},
                          Case{R"({"type": 4, "data": []})", false}}) {
        EXPECT_EQ(cards.checkCardsPartner(Json::parse(c.partner), card), c.holds) << c.partner;
    }
    // The second argument is what is required: an empty list is met by anything, and 7 is not
    // among 5 and 6.
    EXPECT_TRUE(CardManager::returnHasEquip({5, 6}, Json::array()));
    EXPECT_FALSE(CardManager::returnHasEquip({5, 6}, Json::array({5, 7})));
}

TEST_F(CardManagerTest, RarityNumberings) {
    struct Case {
        const char* letter;
        int32_t order2, order1;
    };
    // The two numberings run in opposite directions and add up to 5 for a known letter, as in B
    // with 2 and 3. Lower case, empty and longer strings give 0 in both.
    for (const Case& c : {Case{"A", 1, 4}, Case{"B", 2, 3}, Case{"C", 3, 2}, Case{"D", 4, 1},
                          Case{"a", 0, 0}, Case{"", 0, 0}, Case{"AB", 0, 0}}) {
        EXPECT_EQ(CardManager::getRarityCode(c.letter), c.order2) << c.letter;
        EXPECT_EQ(CardManager::sortRarityCode(c.letter), c.order2) << c.letter;
        EXPECT_EQ(CardManager::configRarityCode(c.letter), c.order1) << c.letter;
        // Code 0 has no letter to convert back to, so the round trip is checked for known letters
        // only.
        if (c.order2 > 0) {
            EXPECT_EQ(CardManager::getRarityByCode(c.order2), c.letter);
            EXPECT_EQ(CardManager::configRarityLetter(c.order1), c.letter);
        }
    }
    EXPECT_EQ(CardManager::getRarityByCode(5), "");
    EXPECT_EQ(CardManager::getRarityByCode(0, 1), "");
    EXPECT_EQ(CardManager::getRarityByCode(1, 3), "A");
}

}  // namespace
