/*
 * Checks how CardVo and CardInfoVo are filled from JSON: from a server record, from a row of the
 * card configuration, or from nothing. A card copies the keys it knows, keeps its source in obj
 * and finds its template by cardId, so the tests add template rows before they build a card. What
 * is worked out while building, such as onDeck, is not updated later.
 */
#include "game/model/CardVo.h"

#include <gtest/gtest.h>

#include "game/GameStateFixture.h"
#include "game/managers/FightingTeamManager.h"

namespace {

using game::model::CardInfoVo;
using game::model::CardVo;
using Json = platform::Json;

class CardVoTest : public game::testing::GameStateFixture {};

TEST_F(CardVoTest, SkillPropertyFromNumberRateOrNothing) {
    struct Case {
        const char* source;
        int32_t property;
    };
    // The property may be a number, a number as text, or a record whose rate is used. A record
    // without a rate gives 0, and 12.9 is cut to 12.
    for (const Case& c : {Case{R"({"property": 12})", 12}, Case{R"({"property": {"rate": 7}})", 7},
                          Case{R"({"property": {"base": 3}})", 0}, Case{R"({})", 0},
                          Case{R"({"property": "9"})", 9}, Case{R"({"property": 12.9})", 12}}) {
        CardVo card(Json::parse(c.source));
        EXPECT_EQ(card.property, c.property) << c.source;
    }
}

TEST_F(CardVoTest, ServerCardCopiesItsKeysAndOptionalMoneys) {
    addTemplate(12, "B", {{"comment", "hero"}, {"camp", 2}});
    const Json source = Json::parse(R"({"cid": 501, "userId": 9, "cardId": 12, "level": "7",
        "hp": 300.7, "atk": -4.9, "breach": 2, "weapon": 77, "weaponTypeId": 1001,
        "skillMoney2": 35, "amount": 3, "unknown": 1, "nosale": 1})");
    // Fractions are cut towards zero, not rounded down: hp 300.7 gives 300 and atk -4.9 gives -4.
    // Level arrives as text and becomes a number.
    CardVo card(source);
    EXPECT_EQ(card.cid, 501);
    EXPECT_EQ(card.level, 7);
    EXPECT_EQ(card.hp, 300);
    EXPECT_EQ(card.atk, -4);
    EXPECT_EQ(card.breach, 2);
    EXPECT_EQ(card.weaponTypeId, 1001);
    EXPECT_EQ(card.skillMoney2, 35);
    EXPECT_EQ(card.skillMoney3, 0);
    EXPECT_EQ(card.amount, 3);
    EXPECT_EQ(card.nosale, 0);  // never filled from the source
    EXPECT_EQ(card.obj, source);
    EXPECT_EQ(card.info->cardId, 12);
    EXPECT_EQ(card.info->rarity, "B");
    EXPECT_EQ(card.info->comment, "hero");
    EXPECT_EQ(card.info->camp, CardInfoVo::HZ);
}

TEST_F(CardVoTest, TemplateWithoutRowIsEmpty) {
    CardInfoVo info(404);
    EXPECT_EQ(info.cardId, 0);
    EXPECT_EQ(info.maxLevel, 0);
    EXPECT_FALSE(info.name.has_value());
    EXPECT_FALSE(info.comment.has_value());
    EXPECT_FALSE(info.rarity.has_value());
}

TEST_F(CardVoTest, OnDeckFollowsTheLineUpWhenBuilt) {
    // The line-up has to be set before the card is built. Card 13 is in it for the first card, but
    // no longer for the one built at the end.
    game::managers::FightingTeamManager::gi().setData(Json{{"cardId1", 12}, {"cardId2", 13}});
    CardVo card(Json{{"cardId", 13}});
    EXPECT_TRUE(card.onDeck);
    game::managers::FightingTeamManager::gi().setData(Json{{"cardId1", 12}});
    EXPECT_TRUE(card.onDeck);  // not updated afterwards
    EXPECT_FALSE(CardVo(Json{{"cardId", 13}}).onDeck);
}

TEST_F(CardVoTest, FromConfigOverridesAndCloneRebuildsFromTheSource) {
    addTemplate(12, "A",
                {{"money", {{"base", 250}}},
                 {"skill", 3001},
                 {"attr", {{"base", {{"hp", 100}, {"atk", 20}, {"def", 30}, {"wis", 40}}}}},
                 {"level", 9}});
    Json& row = config().cards["12"];
    row["cardId"] = 12;  // what the card manager writes into a row it hands out
    // The second argument selects the reading for configuration rows: money.base gives 250, skill
    // gives skillId, attr.base gives the four fighting values, and level starts at 1 although the
    // row says 9.
    CardVo card(row, true);
    EXPECT_EQ(card.cardId, 12);
    EXPECT_EQ(card.money, 250);
    EXPECT_EQ(card.skillId, 3001);
    EXPECT_EQ(card.hp, 100);
    EXPECT_EQ(card.atk, 20);
    EXPECT_EQ(card.def, 30);
    EXPECT_EQ(card.wis, 40);
    EXPECT_EQ(card.level, 1);
    EXPECT_EQ(card.info->cardId, 12);
    card.num = 4;
    card.hasBreach = true;

    // The clone reads the source as a plain record, without the configuration reading. Level is
    // therefore the row's 9, the nested values are not found, and num and hasBreach, set on the
    // card after it was built, are lost.
    auto copy = CardVo::clone(card);
    EXPECT_EQ(copy->cardId, 12);
    EXPECT_EQ(copy->level, 9);
    EXPECT_EQ(copy->money, 0);  // a "money" record converts to 0
    EXPECT_EQ(copy->skillId, 0);
    EXPECT_EQ(copy->hp, 0);
    EXPECT_EQ(copy->num, 0);
    EXPECT_FALSE(copy->hasBreach);
}

TEST_F(CardVoTest, SetPropertyCopiesOnlyPresentKeys) {
    CardVo card(Json{{"cardId", 1}, {"armorMoney", 8}});
    card.setProperty("armorMoney");
    card.adornMoney = 5;
    // The source has no adornMoney, so the call leaves the 5 set by hand and does not overwrite it
    // with 0.
    card.setProperty("adornMoney");
    EXPECT_EQ(card.armorMoney, 8);
    EXPECT_EQ(card.adornMoney, 5);
}

TEST_F(CardVoTest, EmptyRecordAndFragmentEntry) {
    addTemplate(12, "C");
    auto empty = CardVo::createEmptyVo();
    EXPECT_EQ(empty->cid, 0);
    EXPECT_EQ(empty->cardId, 0);
    EXPECT_EQ(empty->info->cardId, 0);
    EXPECT_FALSE(empty->onDeck);

    // An entry with only a cardId and an amount still gets its template, and the fields it has no
    // key for stay 0.
    CardVo fragment(Json{{"cardId", 12}, {"amount", 15}});
    EXPECT_EQ(fragment.cardId, 12);
    EXPECT_EQ(fragment.amount, 15);
    EXPECT_EQ(fragment.info->cardId, 12);
    EXPECT_EQ(fragment.level, 0);
    EXPECT_EQ(fragment.cid, 0);
}

TEST_F(CardVoTest, NullSourceIsAnEmptyObject) {
    CardVo card(Json(nullptr));
    // A null source is replaced by an empty object, which also gives clone() something to read.
    EXPECT_TRUE(card.obj.is_object());
    EXPECT_EQ(card.cardId, 0);
    EXPECT_EQ(CardVo::clone(card)->cardId, 0);
}

}  // namespace
