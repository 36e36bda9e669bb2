#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/cardInfo/CardInfoFixture.h"
#include "toolkit/events/ToolkitEventType.h"

namespace game_test {
namespace {

using game::gameScene::cardInfo::CardSendURL;
using game::ui::windows::cardInfo::CardInfoWindow;
using game::ui::windows::lineup::LayLineUpWindow;
using Strings = std::vector<std::string>;

class CardInfoSceneTest : public CardInfoFixture {
protected:
    // What each page shows: the card's template id, or "+" for an empty face with its label.
    static Strings pages(const Scene& scene) {
        Strings result;
        for (int i = 0; scene.face(i); ++i) {
            auto* face = scene.face(i);
            std::string s = face->vo() ? std::to_string(face->vo()->cardId) : "";
            if (face->cardLaber()) s += "+";
            result.push_back(s);
        }
        return result;
    }
    static Strings heads(const Scene& scene) {
        Strings result;
        for (int i = 0; auto* head = scene.rolePan()->getCurrHead(i); ++i) {
            std::string s = head->vo() ? std::to_string(head->vo()->cardId) : "+";
            if (head->selBox()->visible()) s += "*";
            result.push_back(s);
        }
        return result;
    }
    // The selected position, its card and whether the card's panels are up.
    static std::string selection(const Scene& scene) {
        std::string s = std::to_string(scene.index()) + ":";
        const bool shown = scene.baseInfo()->visible();
        EXPECT_EQ(scene.combInfo()->visible(), shown);
        EXPECT_EQ(scene.totalPrice()->visible(), shown);
        EXPECT_EQ(scene.skillPan()->hasWear, shown);
        EXPECT_EQ(scene.equipPan()->hasWear, shown);
        if (!shown) return s + "empty";
        return s + std::to_string(scene.cardVo()->cid) + " " +
               scene.totalPrice()->totalPriceTf()->text();
    }
    // A tap on the middle of the page shown; a window it opens has come in.
    void tapPage(Scene& scene) {
        loop().runFrames(2);
        tap(scene.cardList());
        loop().advance(1000);
    }
    // Rests the card list on a page, as a throw ends.
    void restOn(Scene& scene, int page) {
        scene.cardList()->setHorizontalScrollPosition(366.0 * page);
        loop().runFrames(1);
        scene.cardList()->dispatchEventWith(toolkit::events::ToolkitEventType::SCROLL_COMPLETE);
    }
};

TEST_F(CardInfoSceneTest, OnePagePerOpenPlaceAndTheCardsPanels) {
    player(10, {11, 12, 13});
    auto* scene = open(0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(onLayer(), Strings{"cardInfo"});
    EXPECT_EQ(pages(*scene), (Strings{"11", "12", "13", "+", "+"}));
    EXPECT_EQ(heads(*scene), (Strings{"11*", "12", "13", "+", "+"}));
    EXPECT_EQ(scene->_totalCard, 5);
    EXPECT_EQ(scene->_cardNum, 3);
    EXPECT_EQ(selection(*scene), "0:110 100");
    EXPECT_EQ(Scene::DEFAULT_CID, 110);
    EXPECT_EQ(scene->baseInfo()->number(0)->text(), "911");
    // The card list lies above the rows and the background picture.
    EXPECT_EQ(scene->content()->getChildIndex(scene->cardList()),
              scene->content()->numChildren() - 1);
    EXPECT_EQ(scene->cardList()->x(), 136);
    EXPECT_EQ(scene->layBtn()->x(), 562);

    // The price leaves the own skill's worth out: 100 + 20 + 0 + 30 + 0 + 5.
    tap(scene->rolePan()->getCurrHead(1));
    EXPECT_EQ(selection(*scene), "1:120 155");
    EXPECT_EQ(game::gameScene::cardInfo::CardEquipment::EQUIPS,
              (std::vector<int32_t>{601, 602, 603}));
    // An empty place hides the card's panels and empties both rows.
    tap(scene->rolePan()->getCurrHead(3));
    EXPECT_EQ(selection(*scene), "3:empty");
    EXPECT_FALSE(scene->equipPan()->props(0)->hasEquip);
    EXPECT_EQ(Scene::DEFAULT_CID, 120);
}

TEST_F(CardInfoSceneTest, SetCardInfoSelectsByPlaceOrByCard) {
    player(10, {11, 12, 13});
    auto* scene = open(-1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(selection(*scene), "0:110 100");
    struct Case {
        int32_t cid, place;
        std::string selected;
    };
    const std::vector<Case> cases{
        {0, 2, "2:130 100"},
        {0, 0, "0:110 100"},
        {120, -1, "1:120 155"},
        {0, -1, "1:120 155"},
        // Owned but not placed, not owned, a place without a page: nothing changes.
        {150, -1, "1:120 155"},
        {999, -1, "1:120 155"},
        {0, 5, "1:120 155"},
        {0, 4, "4:empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cid) + ", " + std::to_string(c.place));
        controller()->gotoCardInfoScene(c.cid, c.place);
        loop().runFrames(1);
        EXPECT_EQ(selection(*scene), c.selected);
        EXPECT_EQ(heads(*scene)[scene->index()].back(), '*');
        EXPECT_EQ(scene->cardList()->horizontalScrollPosition(), 366.0 * scene->index());
    }
}

TEST_F(CardInfoSceneTest, PagingSelectsAndScrollsTheStripHeadTapsJumpTheList) {
    player(10, {11, 12, 13});
    auto* scene = open(0);
    auto* strip = scene->rolePan()->iconList.get();
    loop().advance(1500);
    tap(scene->rolePan()->getCurrHead(2));
    EXPECT_EQ(scene->cardList()->horizontalScrollPosition(), 732);
    EXPECT_EQ(strip->pendingItemIndexForTesting(), -1);
    EXPECT_EQ(selection(*scene), "2:130 100");

    // The list comes to rest on another page: that page is selected and the strip follows.
    restOn(*scene, 1);
    EXPECT_EQ(strip->pendingItemIndexForTesting(), 1);
    EXPECT_EQ(selection(*scene), "1:120 155");
    EXPECT_EQ(heads(*scene), (Strings{"11", "12*", "13", "+", "+"}));
    // Resting on the page already selected changes nothing.
    scene->skillPan()->setDefaultInfo();
    restOn(*scene, 1);
    EXPECT_FALSE(scene->skillPan()->props(0)->hasEquip);
    // After paging away, the head selected before still answers a tap.
    tap(scene->rolePan()->getCurrHead(2));
    restOn(*scene, 0);
    EXPECT_EQ(selection(*scene), "0:110 100");
    tap(scene->rolePan()->getCurrHead(2));
    EXPECT_EQ(selection(*scene), "2:130 100");
}

TEST_F(CardInfoSceneTest, AnEmptyPageFillsTheFirstFreePlace) {
    player(10, {11, 12, 13});
    auto* scene = open(4);
    EXPECT_EQ(selection(*scene), "4:empty");
    tapPage(*scene);
    EXPECT_TRUE(CardSendURL::isAddCard);
    EXPECT_EQ(CardSendURL::selectIdx, 3);
    EXPECT_EQ(currentSlot(), "cardOffice");
    EXPECT_EQ(placeholder("cardOffice")->handedArgs.front().front().asString(), "CHANGE_LIST");
    EXPECT_FALSE(scene->cardList()->visible());

    // The office placed card 14 after the others and comes back.
    game::managers::FightingTeamManager::gi().setData(
        Json{{"cardId1", 11}, {"cardId2", 12}, {"cardId3", 13}, {"cardId4", 14}});
    controller()->toChangeCardInfo(140, 1);
    loop().runFrames(1);
    EXPECT_EQ(onLayer(), Strings{"cardInfo"});
    EXPECT_TRUE(scene->cardList()->visible());
    EXPECT_EQ(pages(*scene), (Strings{"11", "12", "13", "14", "+"}));
    EXPECT_EQ(heads(*scene), (Strings{"11", "12", "13", "14*", "+"}));
    EXPECT_EQ(scene->_cardNum, 4);
    EXPECT_EQ(selection(*scene), "3:140 100");
    EXPECT_EQ(scene->cardList()->horizontalScrollPosition(), 3 * 366);
}

TEST_F(CardInfoSceneTest, APlacedFaceOpensTheCardWindowAndEveryCloseBringsTheListBack) {
    player(10, {11, 12, 13});
    auto* scene = open(1);
    tapPage(*scene);
    auto* window = CardInfoWindow::current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cardVo()->cid, 120);
    EXPECT_FALSE(CardSendURL::isAddCard);
    EXPECT_EQ(CardSendURL::selectIdx, 1);
    EXPECT_FALSE(scene->cardList()->visible());
    tap(window->closeBtn());
    EXPECT_EQ(CardInfoWindow::current(), nullptr);
    EXPECT_TRUE(scene->cardList()->visible());

    struct Button {
        int which;  // 0 left, 1 middle, 2 right
        const char* slot;
        const char* handed;
    };
    for (const Button& b : {Button{0, "cardOffice", "type"}, Button{1, "cardTrain", "cardVO"},
                            Button{2, "cardInheritance", "cardVO"}}) {
        SCOPED_TRACE(b.slot);
        controller()->gotoCardInfoScene(0, 1);
        loop().runFrames(1);
        tapPage(*scene);
        auto* w = CardInfoWindow::current();
        ASSERT_NE(w, nullptr);
        // The buttons lie at the foot of the window's scrolling view.
        (b.which == 0   ? w->leftBtn()
         : b.which == 1 ? w->midBtn()
                        : w->rightBtn())
            ->callBackFunc()();
        EXPECT_EQ(CardInfoWindow::current(), nullptr);
        EXPECT_TRUE(scene->cardList()->visible());
        EXPECT_EQ(currentSlot(), b.slot);
        auto* target = placeholder(b.slot);
        ASSERT_NE(target, nullptr);
        if (std::string(b.slot) == "cardOffice")
            EXPECT_EQ(target->handedArgs.front().front().asString(), "CHANGE_LIST");
        else
            EXPECT_EQ(target->handedArgs.front().front().as<game::model::CardVo>()->cid, 120);
    }
    // The inheritance scene returns to the line-up view.
    EXPECT_EQ(controller()->cardInheritanceComeFrom, 1);

    // The line-up window hides the list while it is open.
    controller()->gotoCardInfoScene(0, 1);
    loop().runFrames(1);
    tap(scene->layBtn());
    loop().advance(1000);
    ASSERT_NE(LayLineUpWindow::current(), nullptr);
    EXPECT_FALSE(scene->cardList()->visible());
    tap(LayLineUpWindow::current()->cancelBtn());
    EXPECT_TRUE(scene->cardList()->visible());

    // A slot row's window hides it too.
    tap(scene->equipPan()->props(0));
    loop().advance(1000);
    EXPECT_FALSE(scene->cardList()->visible());
    tap(game::ui::windows::equipmentInfo::EquipmentInfoWindow::current()->closeBtn());
    EXPECT_TRUE(scene->cardList()->visible());
}

TEST_F(CardInfoSceneTest, HandOversRefreshThePanels) {
    player(1, {11, 12});
    auto* scene = open(1);
    EXPECT_EQ(pages(*scene), (Strings{"11", "12"}));
    // Two levels of places open at once: a page and a head for each.
    game::managers::UserInfo::gi().level = 30;
    controller()->refreshHomeScene(2);
    EXPECT_EQ(pages(*scene), (Strings{"11", "12", "+", "+", "+", "+", "+", "+"}));
    EXPECT_EQ(heads(*scene).size(), 8u);
    EXPECT_EQ(scene->_totalCard, 8);
    EXPECT_EQ(scene->_totalLen, 8);

    // A skill exchange and an equipment exchange saved: the card is read again.
    auto& cards = game::managers::CardManager::gi();
    Json changed = cards.getAUserCardVo(120)->obj;
    changed["BSkillId2"] = 202;
    changed["armor"] = 0;
    changed["armorMoney"] = 0;
    changed["skillMoney3"] = 11;
    cards.changAUserCardvo(changed);
    controller()->toChangeCardInfo(0, 2);
    EXPECT_EQ(game::gameScene::cardInfo::CardEquipment::SKILLS,
              (std::vector<int32_t>{512, 501, 502}));
    EXPECT_EQ(selection(*scene), "1:120 166");
    changed["weapon"] = 0;
    changed["weaponMoney"] = 0;
    cards.changAUserCardvo(changed);
    controller()->toChangeCardInfo(0, 3);
    EXPECT_EQ(game::gameScene::cardInfo::CardEquipment::EQUIPS, (std::vector<int32_t>{603}));
    EXPECT_EQ(selection(*scene), "1:120 136");

    // A card of the office replacing the one in place 1.
    game::managers::FightingTeamManager::gi().setData(Json{{"cardId1", 11}, {"cardId2", 15}});
    CardSendURL::isAddCard = false;
    controller()->toChangeCardInfo(150, 1);
    EXPECT_EQ(pages(*scene)[1], "15");
    EXPECT_EQ(heads(*scene)[1], "15*");
    EXPECT_EQ(selection(*scene), "1:150 100");
    // A card the player does not own changes nothing.
    controller()->toChangeCardInfo(999, 1);
    EXPECT_EQ(selection(*scene), "1:150 100");
}

TEST_F(CardInfoSceneTest, TutorialHooks) {
    player(10, {11, 12, 13});
    auto* scene = open(0);
    // The equipment row's strengthening before any tap does nothing.
    controller()->noviceCard(1, 2);
    EXPECT_EQ(onLayer(), Strings{"cardInfo"});
    // Place 1 holds a card: the tutorial's pick replaces it in the card office, as the card
    // window's change button does, and leaves no window open.
    controller()->noviceCard(2, 7);
    EXPECT_EQ(CardInfoWindow::current(), nullptr);
    EXPECT_EQ(CardSendURL::selectIdx, 1);
    EXPECT_FALSE(CardSendURL::isAddCard);
    ASSERT_NE(controller()->scene("cardOffice"), nullptr);
    EXPECT_EQ(controller()->currentSnece, controller()->scene("cardOffice"));
    EXPECT_NE(scene, nullptr);
}

}  // namespace
}  // namespace game_test
