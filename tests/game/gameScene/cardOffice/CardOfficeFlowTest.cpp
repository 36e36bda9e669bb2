#include <gtest/gtest.h>

#include <string>

#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardOffice/CardInheritanceScene.h"
#include "game/gameScene/cardOffice/CardOfficeScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/main/MainRolePan.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/items/Card.h"
#include "game/managers/CardManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"

namespace game_test {
namespace {

// The screens of this flow pass the check's reports of what is drawn too.
const LayoutCheck kCardOfficeDrawn = kStrictLayout;

using game::Global;
using game::gameScene::cardInfo::CardInfoScene;
using game::gameScene::cardOffice::CardInheritanceScene;
using game::gameScene::cardOffice::CardOfficeScene;
using game::gameScene::skillScene::list::CardList;
using game::net::ApiLoader;
using game::ui::windows::cardInfo::CardInfoWindow;

// A new player of the local server who has finished the tutorial, started through the program's
// own wiring: a spare card goes into the line-up from the card detail, then a card is fed into
// another.
class CardOfficeFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }

    void playOnTheMainPage(const std::string& account) {
        withGameServer();
        enterAsNewPlayer(account, {{"name", "Rin"}}, true);
        // A player past the tutorial is greeted with the activity list: closed as a player would.
        closeActivityList();
    }
    void tapShown(engine::display::DisplayObject* object, const char* what) {
        ASSERT_NE(object, nullptr) << what;
        ASSERT_NE(object->stage(), nullptr) << what;
        tapOn(object);
    }
    // The card window opened from the detail's face; its buttons lie in its list's content,
    // which is laid out when asked (no frame is drawn here).
    void openCardWindow(CardInfoScene* detail, const std::string& where) {
        tapShown(detail->face(detail->index())->cardItem(), "the card's face");
        loop().advance(1000);
        auto* window = CardInfoWindow::current();
        ASSERT_NE(window, nullptr) << where;
        window->cardList()->validate();
        expectLayoutOk(Global::windowLayer.get(), where, kCardOfficeDrawn);
    }
    // The card detail of the home page's first line-up place, from wherever the player is.
    void detailFromHome() {
        tapHome();
        loop().advance(2000);
        auto* home =
            dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
        ASSERT_NE(home, nullptr);
        tapRow(home->rolePan()->iconList.get(), 0);
        loop().advance(2000);
    }
    // Requests answered and the screens settled, then the layout check.
    void settleAndCheck(const std::string& where) {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        engineObject->start();
        loop().advance(1200);
        engineObject->stop(true);
        if (auto* list = CardList::current()) {
            for (int i = list->itemIdx(); i < list->itemLen(); ++i) list->loadOverFun();
            list->cardList()->validate();
        }
        expectLayoutOk(Global::gameLayer.get(), where, kCardOfficeDrawn);
    }
    // The row of the office's list whose card has the level, or -1.
    static int rowAtLevel(int level) {
        for (int i = 0; auto* row = CardList::gi()->rowAt(i); ++i)
            if (auto* card = dynamic_cast<game::model::CardVo*>(row->vo());
                card && card->level == level)
                return i;
        return -1;
    }
};

TEST_F(CardOfficeFlowTest, ASpareCardJoinsTheLineUpAndAnotherIsFedIntoIt) {
    playOnTheMainPage("cardoffice");
    auto* controller = game::gameScene::SceneController::gi();
    auto* home = dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
    ASSERT_NE(home, nullptr);
    tapRow(home->rolePan()->iconList.get(), 0);
    loop().advance(2000);
    auto* detail = dynamic_cast<CardInfoScene*>(controller->scene("cardInfo"));
    ASSERT_NE(detail, nullptr);
    const int32_t leader = detail->cardVo()->cid;

    // The office from the home page, its fragments' tab: the fragments of the card the player
    // does not own summon it.
    tapHome();
    loop().advance(2000);
    tapOn(buttonWith(home, platform::Function::weak(
                               home, &game::gameScene::main::HomeScene::clickCardOfficeBtn)));
    loop().advance(2000);
    auto* office = dynamic_cast<CardOfficeScene*>(controller->scene("cardOffice"));
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(controller->currentSnece, office);
    settleAndCheck("the card office");
    tapShown(office->labs()->btns()[1].get(), "the fragments' tab");
    loop().advance(1000);
    settleAndCheck("the card office's fragments");
    int summonRow = -1;
    for (int i = 0; auto* row = CardList::gi()->rowAt(i); ++i)
        if (dynamic_cast<game::model::CardVo*>(row->vo())->hasRecruit) summonRow = i;
    ASSERT_GE(summonRow, 0);
    const int32_t summoned =
        dynamic_cast<game::model::CardVo*>(CardList::gi()->rowAt(summonRow)->vo())->cardId;
    // Two quick taps summon once.
    doubleTapOn(CardList::gi()->rowAt(summonRow)->rightBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(count(serverLog(), "/card/shadow_recruit"), 1u);
    loop().advance(1000);
    ASSERT_NE(CardInfoWindow::current(), nullptr);
    EXPECT_EQ(CardInfoWindow::current()->cardVo()->cardId, summoned);
    expectLayoutOk(Global::windowLayer.get(), "the summoned card's window", kCardOfficeDrawn);
    tapShown(CardInfoWindow::current()->closeBtn(), "the window's cross");
    loop().advance(1000);
    EXPECT_EQ(CardInfoWindow::current(), nullptr);
    settleAndCheck("the card office after the summoning");
    tapShown(office->labs()->btns()[0].get(), "the cards' tab");
    settleAndCheck("the card office's cards");
    detailFromHome();
    ASSERT_EQ(controller->currentSnece, detail);
    ASSERT_EQ(detail->cardVo()->cid, leader);

    // The face of the leader opens the card window; "changecard" opens the office's chooser.
    openCardWindow(detail, "the leader's card window");
    ASSERT_NE(CardInfoWindow::current(), nullptr);
    tapShown(CardInfoWindow::current()->leftBtn(), "the change button");
    loop().advance(2000);
    ASSERT_EQ(controller->currentSnece, office);
    EXPECT_EQ(office->type(), CardOfficeScene::CHANGE_LIST);
    settleAndCheck("the card office choosing a card for the line-up");
    // The new player's two spare cards, the two the tutorial's end gives and the summoned one.
    ASSERT_EQ(CardList::gi()->itemLen(), 5);
    const int spareRow = rowAtLevel(1);
    ASSERT_GE(spareRow, 0);
    const int32_t spare =
        dynamic_cast<game::model::CardVo*>(CardList::gi()->rowAt(spareRow)->vo())->cid;
    tapRow(CardList::gi()->cardList(), spareRow);
    tapShown(office->rightBtn(), "the OK button");
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(2000);
    ASSERT_EQ(controller->currentSnece, detail);
    EXPECT_EQ(detail->cardVo()->cid, spare);
    EXPECT_EQ(CardInfoScene::DEFAULT_CID, spare);
    EXPECT_EQ(home->rolePan()->getCurrCard(0)->cid, spare);
    settleAndCheck("the card detail with the new card");

    // The new card's window leads to inheritance; its empty slave head to the office's chooser.
    openCardWindow(detail, "the new card's window");
    ASSERT_NE(CardInfoWindow::current(), nullptr);
    tapShown(CardInfoWindow::current()->rightBtn(), "the inheritance button");
    loop().advance(2000);
    auto* inheritance = dynamic_cast<CardInheritanceScene*>(controller->scene("cardInheritance"));
    ASSERT_NE(inheritance, nullptr);
    ASSERT_EQ(controller->currentSnece, inheritance);
    EXPECT_EQ(inheritance->cardVO()->cid, spare);
    settleAndCheck("inheritance without a slave");
    tapShown(inheritance->empIcon(), "the empty slave head");
    loop().advance(2000);
    ASSERT_EQ(controller->currentSnece, office);
    EXPECT_EQ(office->type(), CardOfficeScene::INHER_LIST);
    settleAndCheck("the card office choosing the card to feed");
    // Only the level-5 card outside the line-up can be fed.
    ASSERT_EQ(CardList::gi()->itemLen(), 1);
    const int32_t slave = dynamic_cast<game::model::CardVo*>(CardList::gi()->rowAt(0)->vo())->cid;
    EXPECT_NE(slave, leader);
    tapRow(CardList::gi()->cardList(), 0);
    tapShown(office->rightBtn(), "the OK button");
    loop().advance(2000);
    ASSERT_EQ(controller->currentSnece, inheritance);
    settleAndCheck("inheritance with its preview");
    EXPECT_EQ(inheritance->expTf()->text(), "770");
    EXPECT_EQ(inheritance->currLvTf()->text(), "1        5");
    tapShown(inheritance->rightBtn(), "the inherit button");
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(1000);
    EXPECT_EQ(inheritance->type(), CardInheritanceScene::INHER_AFTER);
    EXPECT_EQ(game::managers::CardManager::gi().getAUserCardVo(slave), nullptr);
    EXPECT_EQ(game::managers::CardManager::gi().getAUserCardVo(spare)->level, 5);
    settleAndCheck("inheritance done");
    tapShown(inheritance->leftBtn(), "the exit button");
    loop().advance(2000);
    EXPECT_EQ(controller->currentSnece, detail);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
