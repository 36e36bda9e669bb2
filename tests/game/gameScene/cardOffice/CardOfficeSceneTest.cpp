/*
 * Checks what the card office lists in each mode, what its buttons open and what it sends to the
 * server. The cases open the office through the controller and then call the scene's and the rows'
 * handlers directly instead of tapping. They compare the rows, the current scene slot and the
 * requests sent. The list is a singleton reached through CardList::gi(), so marks and the chosen
 * tab can outlast a visit to another scene, and several cases depend on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gameScene/cardOffice/CardOfficeFixture.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"

namespace game_test {
namespace {

using game::Global;
using game::ui::windows::cardInfo::CardInfoWindow;
using Strings = std::vector<std::string>;

// Only for templates that have fragments, 19 and 20 here: operator[] would add a null for any
// other id, and converting that to int throws.
int cardOfficeFragments(int cardId) {
    return game::managers::CardManager::gi().cardShadowData[std::to_string(cardId)]["amount"];
}

class CardOfficeSceneTest : public CardOfficeFixture {
protected:
    void SetUp() override {
        CardOfficeFixture::SetUp();
        // Cards 11 and 12 fill the first two places, so cids 110 and 120 count as placed in the
        // choosers.
        officePlayer({11, 12}, 1, 2);
        // Levels: 13 and 17 above the rest, 18 at level 1. Rarities A, B, C, D from 11 on.
        setLevel(130, 9);
        setLevel(170, 9);
        setLevel(180, 1);
    }
    // The card detail at a place, as the office's choosers are opened from it.
    void fromCardDetail(int place) {
        open(place);
        ASSERT_EQ(currentSlot(), "cardInfo");
    }
};

// With rarities repeating A to D from card 11 on, 130 and 170 (level 9, both C) come first. Level
// 3 follows as 110 and 150 (A), 120 and 160 (B) and 140 (D), and 180 at level 1 is last.
TEST_F(CardOfficeSceneTest, EachModeListsItsCardsHigherLevelsFirstThenRarity) {
    auto* scene = office(Office::DEFAULT_LIST);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(currentSlot(), "cardOffice");
    // Level 9 before level 3 before level 1; within a level "A" to "D", equals as held.
    EXPECT_EQ(rows(), (Strings{"130", "170", "110", "150", "120", "160", "140", "180"}));
    EXPECT_TRUE(scene->labs()->visible());
    EXPECT_TRUE(scene->cardBtn()->visible());
    EXPECT_FALSE(scene->rightBtn()->visible());
    EXPECT_EQ(CardList::gi()->cardList()->y(), 220);

    fromCardDetail(2);
    scene = office(Office::CHANGE_LIST);
    // The placed cards 110 and 120 drop out, so six of the eight remain, in the same order as
    // before.
    EXPECT_EQ(rows(), (Strings{"130", "170", "150", "160", "140", "180"}));
    EXPECT_FALSE(scene->labs()->visible());
    EXPECT_TRUE(scene->rightBtn()->visible());
    EXPECT_TRUE(scene->rankBtn()->visible());
    EXPECT_EQ(scene->llabs()->text(), "Change");
    EXPECT_EQ(CardList::gi()->cardList()->y(), 200);
    // Choosing rows carry no buttons.
    EXPECT_FALSE(CardList::gi()->rowAt(0)->rightBtn()->visible());

    // The master has to be in place before the chooser opens, because the list leaves that card
    // out.
    controller()->gotoCardInherScene(
        platform::Value(game::managers::CardManager::gi().getAUserCardVo(130)), Inheritance::INHER,
        2);
    scene = office(Office::INHER_LIST);
    // Neither placed cards, nor level 1, nor the receiving card itself.
    EXPECT_EQ(rows(), (Strings{"170", "150", "160", "140"}));
    EXPECT_EQ(scene->llabs()->text(), "Pick");
}

TEST_F(CardOfficeSceneTest, TheFragmentsTabAndTheChoosersAlwaysListingCards) {
    auto* scene = office(Office::DEFAULT_LIST, 1);
    EXPECT_EQ(scene->pageIdx(), 1);
    EXPECT_EQ(rows(), (Strings{"f20", "f19"}));
    fromCardDetail(2);
    office(Office::CHANGE_LIST);
    // The chooser lists cards although the fragments tab was the last one chosen; that choice is
    // kept for later browsing.
    EXPECT_EQ(scene->itemType(), CardList::CARD);
    EXPECT_EQ(rows().size(), 6u);
    // Browsing again shows the tab last chosen.
    fromCardDetail(0);
    // office() passes its default tab 0 here and the fragments still come back, so a 0 does not
    // override the remembered tab.
    office(Office::DEFAULT_LIST);
    EXPECT_EQ(rows(), (Strings{"f20", "f19"}));
}

TEST_F(CardOfficeSceneTest, TapsMarkOnlyInTheChoosersAndTheOrderButtonReverses) {
    auto* scene = office(Office::DEFAULT_LIST);
    // When browsing, a tap leaves the row unmarked, since there is nothing to choose.
    scene->onListItemClick(0);
    EXPECT_FALSE(CardList::gi()->rowAt(0)->select());
    fromCardDetail(2);
    scene = office(Office::CHANGE_LIST);
    scene->onListItemClick(0);
    EXPECT_TRUE(CardList::gi()->rowAt(0)->select());
    Strings reversed = rows();
    std::reverse(reversed.begin(), reversed.end());
    scene->onRankClick();
    EXPECT_EQ(rows(), reversed);
    // The mark moves with its card: row 0 of six becomes row 5 once the order is reversed.
    EXPECT_TRUE(CardList::gi()->rowAt(5)->select());
}

TEST_F(CardOfficeSceneTest, OkWithoutAChoiceGoesBackAndWithOneSavesTheLineUp) {
    fromCardDetail(2);
    auto* scene = office(Office::CHANGE_LIST);
    scene->onListItemClick(1);
    // The second tap on the same row takes the mark off again, so OK finds no choice, returns and
    // sends nothing.
    scene->onListItemClick(1);
    scene->onOkClick();
    EXPECT_EQ(currentSlot(), "cardInfo");
    EXPECT_TRUE(sent().empty());

    // Place 3 is empty: the chosen card fills it.
    game::gameScene::cardInfo::CardSendURL::selectIdx = 2;
    // selectIdx counts from 0, so 2 means the third place and the choice is sent as card3.
    game::gameScene::cardInfo::CardSendURL::isAddCard = true;
    scene = office(Office::CHANGE_LIST);
    // Row 1 of this chooser is cid 170, so the id is 17 and the request ends in "card3=17".
    scene->onListItemClick(1);
    const auto* chosen = dynamic_cast<game::model::CardVo*>(CardList::gi()->rowAt(1)->vo());
    const std::string id = std::to_string(chosen->cardId);
    server.reply(replyWith(R"({"cards": [], "deck_info": {"cardId1": 11, "cardId2": 12,
        "cardId3": )" + id +
                           "}}"));
    scene->onOkClick();
    settle();
    EXPECT_EQ(sent(), (Strings{"deck/save card1=11&card2=12&card3=" + id}));
    EXPECT_EQ(currentSlot(), "cardInfo");
    EXPECT_EQ(Scene::DEFAULT_CID, chosen->cid);
}

TEST_F(CardOfficeSceneTest, TheInheritanceChooserHandsTheSlaveBackKeepingItsPick) {
    auto master = game::managers::CardManager::gi().getAUserCardVo(130);
    controller()->gotoCardInherScene(platform::Value(master), Inheritance::INHER, 2);
    auto* scene = office(Office::INHER_LIST);
    // The chooser shows 170, 150, 160 and 140, so row 2 picks card 160.
    scene->onListItemClick(2);
    // Queued before OK, because handing over the slave sends the preview request at once.
    server.reply(replyWith(R"({"1010": {"exp": 1, "level": 9}, "1011": {"exp": 1, "level": 9}})"));
    scene->onOkClick();
    ASSERT_EQ(currentSlot(), "cardInheritance");
    // Compares pointers: inheritance is given the very object the list row holds.
    EXPECT_EQ(inheritance()->selVO(),
              dynamic_cast<game::model::CardVo*>(CardList::gi()->rowAt(2)->vo()));
    EXPECT_EQ(inheritance()->cardVO()->cid, 130);
    EXPECT_EQ(Inheritance::comeFrom, 2);
    settle();
    // Back in the chooser the pick is kept while the list stands.
    scene = office(Office::INHER_LIST);
    EXPECT_TRUE(CardList::gi()->rowAt(2)->select());
    EXPECT_EQ(scene->tempItem(), CardList::gi()->rowAt(2));
}

TEST_F(CardOfficeSceneTest, RowButtonsOpenTrainingInheritanceAndBreakthrough) {
    office(Office::DEFAULT_LIST);
    auto* list = CardList::gi();
    // The same callbacks serve both tabs. On the cards tab clickFun opens training and
    // clickLeftFun inheritance; on the fragments tab clickLeftFun opens breakthrough.
    list->rowAt(0)->clickFun(platform::Value(list->rowAt(0)->vo()), 0);
    EXPECT_EQ(currentSlot(), "cardTrain");
    office(Office::DEFAULT_LIST);
    list->rowAt(1)->clickLeftFun(platform::Value(list->rowAt(1)->vo()), 1);
    ASSERT_EQ(currentSlot(), "cardInheritance");
    EXPECT_EQ(inheritance()->cardVO(), dynamic_cast<game::model::CardVo*>(list->rowAt(1)->vo()));
    EXPECT_EQ(Inheritance::comeFrom, 2);
    office(Office::DEFAULT_LIST, 1);
    list->rowAt(1)->clickLeftFun(platform::Value(list->rowAt(1)->vo()), 1);
    EXPECT_EQ(currentSlot(), "cardBreach");
    // The breakthrough slot holds a placeholder that records its arguments, so the test can check
    // that template 19, row 1 of the fragments, was handed over.
    auto* breach = placeholder("cardBreach");
    ASSERT_EQ(breach->handedArgs.size(), 1u);
    EXPECT_EQ(dynamic_cast<game::model::CardVo*>(breach->handedArgs[0][0].asObject())->cardId, 19);
}

TEST_F(CardOfficeSceneTest, SummoningPatchesTheRowAndTheCardsTabListsTheNewCard) {
    auto* scene = office(Office::DEFAULT_LIST, 1);
    auto* list = CardList::gi();
    iconsReport();
    // Cleared so that the true expected below can only come from the summoning.
    Global::refreshCards = false;
    server.reply(replyWith(R"({"new_cards": {"cid": 190, "cardId": 19, "level": 1},
        "shadow": {"cardId": 19, "amount": 2}})"));
    list->rowAt(1)->clickFun(platform::Value(list->rowAt(1)->vo()), 1);
    settle();
    EXPECT_EQ(sent(), (Strings{"card/shadow_recruit cardId=19"}));
    EXPECT_TRUE(Global::refreshCards);
    auto* row = list->rowAt(1);
    // The row's own object and the manager's fragment data must both show the 2 left of 12.
    EXPECT_EQ(dynamic_cast<game::model::CardVo*>(row->vo())->amount, 2);
    EXPECT_EQ(cardOfficeFragments(19), 2);
    ASSERT_NE(CardInfoWindow::current(), nullptr);
    EXPECT_EQ(CardInfoWindow::current()->cardVo()->cid, 190);
    CardInfoWindow::current()->closeWindow();
    scene->setLaber(0);
    // The eight cards held at the start and the summoned one make nine.
    EXPECT_EQ(rows().size(), 9u);

    // The summoned card's window leads to inheritance, back to the office when left.
    scene->setLaber(1);
    server.reply(replyWith(R"({"new_cards": {"cid": 200, "cardId": 20, "level": 1},
        "shadow": {"cardId": 20, "amount": 0}})"));
    list->rowAt(0)->clickFun(platform::Value(list->rowAt(0)->vo()), 0);
    settle();
    ASSERT_NE(CardInfoWindow::current(), nullptr);
    EXPECT_EQ(CardInfoWindow::current()->cardVo()->cid, 200);
}

TEST_F(CardOfficeSceneTest, ASummoningReplyWithoutANewCardBooksNothing) {
    auto* scene = office(Office::DEFAULT_LIST, 1);
    Global::refreshCards = false;
    // The new card is missing, an array or a string, or the whole reply is an array. The first one
    // also carries an amount of 0, so fragments still at 12 show that nothing is booked without a
    // card.
    for (const char* bad : {R"({"shadow": {"amount": 0}})", R"({"new_cards": [1, 2]})",
                            R"({"new_cards": "card"})", R"([])"}) {
        scene->onRecruitSucc(platform::Json::parse(bad));
        EXPECT_FALSE(Global::refreshCards) << bad;
        EXPECT_EQ(game::managers::CardManager::gi().returnAllUserCards().size(), 8u) << bad;
        EXPECT_EQ(cardOfficeFragments(19), 12) << bad;
    }
    EXPECT_EQ(CardInfoWindow::current(), nullptr);
}

TEST_F(CardOfficeSceneTest, TheLineUpButtonOpensTheCardShownLastOrTheFirstPlace) {
    auto* scene = office(Office::DEFAULT_LIST);
    scene->onCardInfoClick();
    ASSERT_EQ(currentSlot(), "cardInfo");
    auto* detail = dynamic_cast<Scene*>(controller()->scene("cardInfo"));
    loop().runFrames(1);
    EXPECT_EQ(detail->index(), 0);
    EXPECT_EQ(Scene::DEFAULT_CID, 110);
    // Moves the detail on to the second place, which the line-up button must then return to
    // instead of the first.
    detail->setCardInfo(0, 1);
    scene = office(Office::DEFAULT_LIST);
    scene->onCardInfoClick();
    EXPECT_EQ(detail->index(), 1);
}

TEST_F(CardOfficeSceneTest, TheLineUpButtonWithoutACardInPlaceOneOpensTheFirstPlace) {
    // A template id of 0 marks the first place as empty, so there is no card there to look up.
    game::managers::FightingTeamManager::gi().setData(Json{{"cardId1", 0}});
    auto* scene = office(Office::DEFAULT_LIST);
    scene->onCardInfoClick();
    ASSERT_EQ(currentSlot(), "cardInfo");
    loop().runFrames(1);
    EXPECT_EQ(dynamic_cast<Scene*>(controller()->scene("cardInfo"))->index(), 0);
}

TEST_F(CardOfficeSceneTest, TheTutorialTapsTheFirstRowAndPressesOk) {
    fromCardDetail(1);
    game::gameScene::cardInfo::CardSendURL::selectIdx = 1;
    // The second place already holds card 12, so this choice replaces a card instead of filling an
    // empty place.
    game::gameScene::cardInfo::CardSendURL::isAddCard = false;
    office(Office::CHANGE_LIST);
    controller()->noviceSelectCard(1);
    EXPECT_TRUE(CardList::gi()->rowAt(0)->select());
    const int first = dynamic_cast<game::model::CardVo*>(CardList::gi()->rowAt(0)->vo())->cardId;
    // The reply goes in between the two tutorial steps, since step 2 presses OK and sends the
    // line-up. Row 0 is cid 130, so the request carries card2=13.
    server.reply(replyWith(R"({"cards": [], "deck_info": {"cardId1": 11, "cardId2": )" +
                           std::to_string(first) + "}}"));
    controller()->noviceSelectCard(2);
    settle();
    EXPECT_EQ(sent(), (Strings{"deck/save card1=11&card2=" + std::to_string(first)}));
}

}  // namespace
}  // namespace game_test
