/*
 * Checks the scene that spends a card's fragments to raise its breach stage: the cost and gain it
 * works out from the card_merge table, the numbers it takes from the server's reply, and the lock
 * on repeated taps. openBreach() puts the card and its fragment record into CardManager before it
 * opens the scene on them. Cost is the rule's amount times the next stage, and gain is the potence
 * entry at that stage; after a reply both are worked out again for the stage the server returned.
 */
#include <gtest/gtest.h>

#include "game/gameScene/cardOffice/CardTrainFixture.h"

namespace game_test {
namespace {

using Json = platform::Json;

// Card 11 is of rarity A (code 4), card 12 of rarity B (code 3); the player owns both.
class CardBreachSceneTest : public CardTrainFixture {
protected:
    void SetUp() override {
        CardTrainFixture::SetUp();
        // The keys are rarity codes. For code 4 at stage 2 the next stage is 3, so the cost is 10
        // x 3 = 30 and the gain is potence[3] = 12.
        game::tools::Config::gi().card_merge = Json::parse(R"({"name": "card_merge",
            "upgrade": {"4": {"amount": 10, "potence": [0, 5, 8, 12]},
                        "3": {"amount": 2.5, "potence": [0, 4]}}})");
    }
    // The fragment record of a template as the card office's fragment list hands it over.
    Breach* openBreach(int cardId, int breach, int amount) {
        auto& cards = game::managers::CardManager::gi();
        auto card = cards.getCardVoByCardId(cardId);
        // The card is rewritten from its own record, so fields other than breach and potence keep
        // the fixture's values.
        Json raw = card->obj;
        raw["breach"] = breach;
        raw["potence"] = 20;
        cards.changAUserCardvo(raw);
        // Clearing the fragment data first leaves just the amount given here, also when a test
        // opens the scene a second time.
        cards.cardShadowData = Json::object();
        cards.addCardShadow(cardId, amount, false);
        const Json entry{{"cardId", cardId}, {"amount", amount}};
        auto shadow = cards.checkShadowStatus(cards.getCardShadowVO(entry), amount);
        controller()->gotoCardBreachScene(platform::Value(shadow));
        loop().runFrames(1);
        auto* scene = dynamic_cast<Breach*>(controller()->scene("cardBreach"));
        EXPECT_EQ(controller()->currentSnece, scene);
        return scene;
    }
    static std::string shown(Breach::TextBg* item) { return item->rightTf()->text(); }
    static int held(int cardId) {
        for (const auto& s : game::managers::CardManager::gi().getCardShadowData())
            if (s->cardId == cardId) return s->amount;
        // -1 tells a card without a record from one with 0 fragments.
        return -1;
    }
};

TEST_F(CardBreachSceneTest, ABreakthroughShowsTheNextStagesCostAndTheGain) {
    auto* scene = openBreach(11, 2, 35);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->rarity(), 4);
    EXPECT_EQ(shown(scene->needItem()), "30");
    EXPECT_EQ(scene->addTf()->text(), "12");
    EXPECT_EQ(shown(scene->stageItem()), "2");
    EXPECT_EQ(shown(scene->potItem()), "20");
    EXPECT_EQ(shown(scene->numItem()), "35");
    EXPECT_EQ(scene->potItem()->addTf()->text(), "");
    EXPECT_EQ(scene->levelTf()->text(), "3");
    // Lowered here so that the check after the reply shows that the breakthrough raised it.
    game::Global::refreshCards = false;
    scene->onBreachClick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "/card/shadow_breach");
    EXPECT_EQ(sent[0].params, "&cardId=11");
    // The server's count is stored, whatever the cost worked out here would leave.
    answer(Json::parse(R"({"shadow": {"cardId": 11, "amount": 4}, "breach": 3, "potence": 32,
        "card_info": {"cid": 110, "cardId": 11, "level": 3, "breach": 3, "potence": 32}})"));
    // From stage 3 the next is 4: the cost is 10 x 4 = 40, and potence has no entry 4, so the gain
    // is 0.
    EXPECT_EQ(shown(scene->needItem()), "40");
    EXPECT_EQ(scene->addTf()->text(), "0");
    EXPECT_EQ(shown(scene->stageItem()), "3");
    EXPECT_EQ(shown(scene->potItem()), "32");
    // The gain shown is the rise in the card's potence, 32 - 20.
    EXPECT_EQ(scene->potItem()->addTf()->text(), "+12");
    EXPECT_EQ(shown(scene->numItem()), "4");
    // The cost worked out here would leave 35 - 30 = 5, so a 4 can come from the reply alone.
    EXPECT_EQ(held(11), 4);
    EXPECT_EQ(game::managers::CardManager::gi().getCardVoByCardId(11)->breach, 3);
    EXPECT_TRUE(game::Global::refreshCards);

    // The gain shown is not carried into the next visit.
    controller()->backLastScene(true);
    auto* again = openBreach(12, 0, 9);
    // The controller hands back the same scene object, so a text left over from card 11 would show
    // up here.
    ASSERT_EQ(again, scene);
    EXPECT_EQ(scene->potItem()->addTf()->text(), "");
    EXPECT_EQ(scene->rarity(), 3);
    // 2.5 fragments a stage: the cost of stage 1 is 2.
    EXPECT_EQ(shown(scene->needItem()), "2");
    scene->onBreachClick();
    // A reply that leaves breach at 0 keeps the next stage at 1, so cost and gain do not move.
    answer(Json::parse(R"({"shadow": {"amount": 7}, "breach": 0, "potence": 20})"));
    EXPECT_EQ(shown(scene->needItem()), "2");
    EXPECT_EQ(scene->addTf()->text(), "4");
    // Stage 2 costs 2.5 x 2 = 5. The fraction is cut from the product and not from the amount;
    // cutting first would give 4.
    answer(Json::parse(R"({"shadow": {"amount": 5}, "breach": 1, "potence": 24})"));
    EXPECT_EQ(shown(scene->needItem()), "5");
    EXPECT_EQ(scene->addTf()->text(), "0");
    // The last reply's shadow has no cardId, so its count is booked on the card being shown.
    EXPECT_EQ(held(12), 5);
}

TEST_F(CardBreachSceneTest, TheAddTextKeepsItsLastGainForNoneOrLess) {
    // The second argument decides whether the item has an add text; with false, addTf() is null.
    Breach::TextBg item("Potential", true, 0xFFFFFF, 50);
    item.setAddNum(7);
    EXPECT_EQ(item.addTf()->text(), "+7");
    // Neither zero nor a negative gain replaces the text; clearAdd() is what empties it.
    item.setAddNum(0);
    item.setAddNum(-3);
    EXPECT_EQ(item.addTf()->text(), "+7");
    item.clearAdd();
    EXPECT_EQ(item.addTf()->text(), "");
    Breach::TextBg plain("Stage", false, 0xFFFFFF, 50);
    plain.setAddNum(4);
    EXPECT_EQ(plain.addTf(), nullptr);
    // The main number has no such filter and shows negative values as they are.
    plain.setTxtNum(-2);
    EXPECT_EQ(plain.rightTf()->text(), "-2");
}

TEST_F(CardBreachSceneTest, NoOwnedCardOrNoRuleShowsZeros) {
    auto* scene = openBreach(11, 1, 3);
    // 110 is the cid of card 11. A fragment record does not need an owned card, so the scene can
    // be opened with nothing behind it.
    game::managers::CardManager::gi().removeAUserCardVo(110);
    const Json entry{{"cardId", 11}, {"amount", 3}};
    controller()->backLastScene(true);
    controller()->gotoCardBreachScene(
        platform::Value(game::managers::CardManager::gi().getCardShadowVO(entry)));
    loop().runFrames(1);
    EXPECT_EQ(scene->ownedCard(), nullptr);
    EXPECT_EQ(shown(scene->stageItem()), "0");
    EXPECT_EQ(shown(scene->potItem()), "0");
    EXPECT_EQ(scene->levelTf()->text(), "0");
    // Without an upgrade rule for the rarity the next stage costs and gives nothing.
    game::tools::Config::gi().card_merge = Json::parse(R"({"upgrade": {}})");
    scene->onBreachClick();
    answer(Json::parse(R"({"shadow": {"amount": 1}, "breach": 2, "potence": 9})"));
    EXPECT_EQ(shown(scene->needItem()), "0");
    EXPECT_EQ(scene->addTf()->text(), "0");
    // The count still follows the reply while the figures based on the table fall to 0.
    EXPECT_EQ(shown(scene->numItem()), "1");
}

// A breakthrough takes the fragments: a second tap while one is out sends nothing, and the reply
// or a failure lets the next tap through.
TEST_F(CardBreachSceneTest, ATapWhileABreakthroughIsOutSendsNothing) {
    auto* scene = openBreach(11, 2, 35);
    ASSERT_NE(scene, nullptr);
    scene->onBreachClick();
    scene->onBreachClick();
    ASSERT_EQ(sent.size(), 1u);
    // A failed request has to release the lock too, or one network error would block the button.
    sent.back().failed();
    scene->onBreachClick();
    ASSERT_EQ(sent.size(), 2u);
    answer(Json::parse(R"({"shadow": {"cardId": 11, "amount": 5}, "breach": 3, "potence": 32})"));
    // Five fragments do not cover the 40 that the next stage costs, yet the tap is sent: the lock
    // depends on the open request and not on the amount held.
    scene->onBreachClick();
    EXPECT_EQ(sent.size(), 3u);
}

}  // namespace
}  // namespace game_test
