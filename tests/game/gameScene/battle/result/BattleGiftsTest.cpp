/*
 * Fills the popup for pieces won in battle and checks its texts, its picture and the page its
 * action button leads to. The battle type set through the fixture and the type in the block
 * together decide the outcome: type 1 is a skill chapter piece, type 3 a card fragment, and a
 * chapter battle takes the action button away. show puts the popup up before filling it, and the
 * tests then read it or tap a button and look at the scene that was opened.
 */
#include "game/gameScene/battle/result/BattleGifts.h"

#include <gtest/gtest.h>

#include <string>

#include "game/gameScene/battle/result/ResultFixture.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"

namespace game_test {
namespace {

using game::gameScene::battle::result::BattleGifts;
using game::managers::ActivityManager;
using platform::Json;

class BattleGiftsTest : public ResultFixture {
protected:
    void SetUp() override {
        ResultFixture::SetUp();
        // Skill ids may be numbers or strings: item_id 7 is found at place 1 although the list
        // holds it as "7". With the 4 fixed entries this gives page 1 + 4 + 1 = 6.
        ActivityManager::skillChapData = Json::parse(R"([5, "7", 9])");
        ActivityManager::defaultIconNum = 4;
    }
    void TearDown() override {
        // Closes a popup that a test left open, so that the next test's gi() does not meet it.
        if (auto* open = BattleGifts::current()) open->destory(true);
        ResultFixture::TearDown();
    }
    static BattleGifts* show(const Json& block) {
        auto* popup = BattleGifts::gi();
        popup->addPopUp();
        popup->setGiftData(block);
        return popup;
    }
};

TEST_F(BattleGiftsTest, AChapterPieceOfAStoryStageLeadsToItsChapterPage) {
    battle(Json::object(), 1);
    auto* popup = show(Json::parse(R"({"type": 1, "item_id": 7, "num": 1, "blockType": 2})"));
    EXPECT_EQ(popup->titleTf()->text(), "Piece");
    EXPECT_EQ(popup->jumpChapIdx(), 1 + 4 + 1) << "the place of the skill + the fixed entries + 1";
    EXPECT_EQ(popup->chItem()->imgKey(), "fraga2");
    EXPECT_EQ(popup->chItem()->itemType(), 99);
    EXPECT_EQ(popup->chItem()->num(), 1);
    EXPECT_EQ(popup->nameTf()->text(), "Blaze");
    EXPECT_EQ(popup->decInfo()->text(), "Blaze chapter two");
    EXPECT_EQ(popup->infoTf1()->text(), "Got Blaze--Blaze chapter two");
    EXPECT_EQ(popup->infoTf2()->text(), "Blaze chapter two of Blaze: 6");
    EXPECT_EQ(popup->leftBtn()->text(), "Seize");
    EXPECT_TRUE(popup->leftBtn()->visible());
    EXPECT_EQ(popup->leftBtn()->x(), 100);
    EXPECT_EQ(popup->closeBtnb()->x(), popup->popUpWidth() - 220);
    tap(popup->leftBtn());
    EXPECT_EQ(BattleGifts::current(), nullptr);
    auto* activity = scene("activity");
    ASSERT_NE(activity, nullptr);
    // The popup has closed by now and popup is a plain pointer, so the expected page is written
    // out as 6 and not read back from jumpChapIdx.
    EXPECT_EQ(platform::toNumber(activity->handedArgs.front().at(0)), 6);

    // A skill without a chapter: the first page after the fixed entries.
    popup = show(Json::parse(R"({"type": 1, "item_id": 8, "num": 1, "blockType": 1})"));
    // The same sum with -1 as the place of an absent skill: -1 + 4 + 1 = 4.
    EXPECT_EQ(popup->jumpChapIdx(), 4);
    EXPECT_EQ(popup->nameTf()->text(), "") << "skill 8 is not configured";
    EXPECT_EQ(popup->chItem()->imgKey(), "fraga1");
}

TEST_F(BattleGiftsTest, AChapterPieceOfAChapterBattleHasNoActionButtonAndACentredClose) {
    // Battle type 5 is the chapter battle; the story stage of the previous test is type 1, and
    // there the same kind of piece keeps its action button.
    battle(Json::object(), 5);
    auto* popup = show(Json::parse(R"({"type": 1, "item_id": 7, "num": 2, "blockType": 9})"));
    EXPECT_FALSE(popup->leftBtn()->visible());
    // The middle of the button must lie on the middle of the popup, so the check holds for any
    // button width.
    EXPECT_DOUBLE_EQ(popup->closeBtnb()->x() + popup->closeBtnb()->width() / 2,
                     popup->popUpWidth() / 2);
    EXPECT_EQ(popup->chItem()->imgKey(), "") << "only pieces 1 to 6 have pictures";
    EXPECT_EQ(popup->decInfo()->text(), "Blaze chapter ") << "no numeral for 9";
    tap(popup->closeBtnb());
    EXPECT_EQ(BattleGifts::current(), nullptr);
    EXPECT_EQ(scene("activity"), nullptr);
}

TEST_F(BattleGiftsTest, CardFragmentsAreShownAndTheButtonOpensTheCardOffice) {
    battle(Json::object(), 2);
    auto& cards = game::managers::CardManager::gi();
    // Set to false beforehand, so that finding it false after the popup is filled shows that the
    // popup did not raise it.
    game::Global::refreshCards = false;
    auto* popup = show(Json::parse(R"({"type": 3, "item_id": "12", "num": 5})"));
    EXPECT_EQ(popup->titleTf()->text(), "Surprise");
    // The battle's reply books them: showing them books nothing more.
    EXPECT_FALSE(game::Global::refreshCards);
    EXPECT_EQ(game::tools::Record::member(cards.cardShadowData, "12"), nullptr);
    EXPECT_EQ(popup->chItem()->imgKey(), "cardHead_12");
    EXPECT_EQ(popup->chItem()->itemType(), 6);
    EXPECT_EQ(popup->nameTf()->text(), "Mo soul");
    EXPECT_EQ(popup->decInfo()->text(), "An archer");
    EXPECT_EQ(popup->infoTf1()->text(), "Got Mo soul");
    EXPECT_EQ(popup->leftBtn()->text(), "View");
    tap(popup->leftBtn());
    EXPECT_EQ(BattleGifts::current(), nullptr);
    auto* office = scene("cardOffice");
    ASSERT_NE(office, nullptr);
    // The office is opened with DEFAULT_LIST as its first argument and then told its tab through
    // setLaber. At least two calls are therefore needed before front and back can be read as
    // different ones.
    ASSERT_GE(office->handedArgs.size(), 2u);
    EXPECT_EQ(platform::toString(office->handedArgs[0].at(0)), "DEFAULT_LIST");
    EXPECT_EQ(office->calls.back(), "setLaber");
    EXPECT_EQ(platform::toNumber(office->handedArgs.back().at(0)), 1);

    // A card the game does not know: nothing is shown.
    popup = show(Json::parse(R"({"type": 3, "item_id": 77, "num": 5})"));
    EXPECT_EQ(popup->nameTf()->text(), "");
    EXPECT_EQ(popup->chItem()->imgKey(), "");
}

TEST_F(BattleGiftsTest, NumeralsAndPiecesByRarity) {
    auto* popup = BattleGifts::gi();
    // Numerals exist for 1 to 3; the values just outside, 0 and 4, and a negative one give an
    // empty text.
    const struct {
        int32_t n;
        const char* numeral;
    } numerals[] = {{1, "one"}, {3, "three"}, {0, ""}, {4, ""}, {-1, ""}};
    for (const auto& c : numerals) EXPECT_EQ(popup->getZhNum(c.n), c.numeral) << c.n;
    // The rarity is matched with its case, so "a" counts as unknown and gives 0 like the empty
    // text.
    const struct {
        const char* rarity;
        int32_t pieces;
    } rarities[] = {{"A", 6}, {"B", 4}, {"C", 3}, {"D", 0}, {"", 0}, {"a", 0}};
    for (const auto& c : rarities)
        EXPECT_EQ(BattleGifts::getNumByRarity(c.rarity), c.pieces) << c.rarity;
}

}  // namespace
}  // namespace game_test
