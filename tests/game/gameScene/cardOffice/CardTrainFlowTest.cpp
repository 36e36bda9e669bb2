#include <gtest/gtest.h>

#include <string>

#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/allcard/AllCardShowScene.h"
#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardInfo/CardLayoutExpect.h"
#include "game/gameScene/cardInfo/ViewRivalCardPan.h"
#include "game/gameScene/cardOffice/CardBreachScene.h"
#include "game/gameScene/cardOffice/CardOfficeScene.h"
#include "game/gameScene/cardOffice/CardTrainScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/main/MainRolePan.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/items/Card.h"
#include "game/managers/CardManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/PopUpBg.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"

namespace game_test {
namespace {

// The screens of this flow pass the check's reports of what is drawn too.
const LayoutCheck kCardTrainDrawn = kStrictLayout;

using game::Global;
using game::gameScene::allcard::AllCardShowScene;
using game::gameScene::cardInfo::CardInfoScene;
using game::gameScene::cardInfo::ViewRivalCardPan;
using game::gameScene::cardOffice::CardBreachScene;
using game::gameScene::cardOffice::CardTrainScene;
using game::net::ApiLoader;
using game::ui::windows::cardInfo::CardInfoWindow;

// A new player of the local server, started through the program's own wiring: the leader's
// breakthrough with its fragments, its training from the card window, the handbook from the side
// button and the player's own line-up in the rival view.
class CardTrainFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }

    void playOnTheMainPage(const std::string& account) {
        withGameServer();
        enterAsNewPlayer(account, {{"name", "Hana"}});
    }
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        engineObject->start();
        loop().advance(1200);
        engineObject->stop(true);
    }
    game::gameScene::SceneController* controller() {
        return game::gameScene::SceneController::gi();
    }
    static game::gameScene::main::HomeScene* home() {
        return dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
    }
    // The card window of the detail's face; its buttons lie in its list's content, which is
    // laid out when asked (no frame is drawn here).
    void openCardWindow(CardInfoScene* detail) {
        tapOn(detail->face(detail->index())->cardItem());
        settle();
        ASSERT_NE(CardInfoWindow::current(), nullptr);
        CardInfoWindow::current()->cardList()->validate();
    }
};

TEST_F(CardTrainFlowTest, TheLeadersBreakthroughThenItsTrainingKeptThenTheHandbook) {
    playOnTheMainPage("cardtrain");
    auto* controller = this->controller();
    auto& cards = game::managers::CardManager::gi();
    const int32_t leaderId = cards.mainCardId;
    auto leader = cards.getCardVoByCardId(leaderId);
    ASSERT_NE(leader, nullptr);

    // The leader's fragments in the card office's fragment list, from the home page's button.
    ASSERT_NE(home(), nullptr);
    tapOn(buttonWith(home(), platform::Function::weak(
                                 home(), &game::gameScene::main::HomeScene::clickCardOfficeBtn)));
    settle();
    auto* office = dynamic_cast<game::gameScene::cardOffice::CardOfficeScene*>(
        controller->scene("cardOffice"));
    ASSERT_NE(office, nullptr);
    tapOn(office->labs()->btns()[1].get());
    settle();
    auto* rows = game::gameScene::skillScene::list::CardList::gi();
    for (int i = rows->itemIdx(); i < rows->itemLen(); ++i) rows->loadOverFun();
    int32_t leaderRow = -1;
    for (int32_t i = 0; auto* row = rows->rowAt(i); ++i)
        if (auto* vo = dynamic_cast<game::model::CardVo*>(row->vo()); vo && vo->cardId == leaderId)
            leaderRow = i;
    ASSERT_GE(leaderRow, 0) << "the leader's fragments are listed";
    EXPECT_TRUE(dynamic_cast<game::model::CardVo*>(rows->rowAt(leaderRow)->vo())->hasBreach);
    ASSERT_NE(listRow(rows->cardList(), leaderRow), nullptr);
    tapOn(rows->rowAt(leaderRow)->leftBtn());
    settle();
    auto* breach = dynamic_cast<CardBreachScene*>(controller->scene("cardBreach"));
    ASSERT_NE(breach, nullptr);
    ASSERT_EQ(controller->currentSnece, breach);
    expectLayoutOk(Global::gameLayer.get(), "the leader's breakthrough", kCardTrainDrawn);
    // A new card starts with some potential; the breakthrough adds its stage's.
    const int32_t starting = leader->potence;
    EXPECT_GT(starting, 0);
    tapOn(breach->breachBtn());
    settle();
    EXPECT_EQ(breach->stageItem()->rightTf()->text(), "1");
    const int32_t potence = cards.getCardVoByCardId(leaderId)->potence;
    EXPECT_GT(potence, starting);
    EXPECT_EQ(breach->potItem()->addTf()->text(), "+" + std::to_string(potence - starting));
    expectLayoutOk(Global::gameLayer.get(), "the leader after its breakthrough", kCardTrainDrawn);
    tapOn(breach->exitBtn());
    settle();
    EXPECT_NE(controller->currentSnece, breach);

    // The card detail's card window leads to the training.
    tapHome();
    settle();
    tapRow(home()->rolePan()->iconList.get(), 0);
    settle();
    auto* detail = dynamic_cast<CardInfoScene*>(controller->scene("cardInfo"));
    ASSERT_NE(detail, nullptr);
    openCardWindow(detail);
    auto* window = CardInfoWindow::current();
    expectLayoutOk(Global::windowLayer.get(), "the leader's card window", kCardTrainDrawn);
    ASSERT_NE(window->midBtn(), nullptr);
    tapOn(window->midBtn());
    settle();
    auto* train = dynamic_cast<CardTrainScene*>(controller->scene("cardTrain"));
    ASSERT_NE(train, nullptr);
    ASSERT_EQ(controller->currentSnece, train);
    EXPECT_EQ(train->cardVO()->cardId, leaderId);
    EXPECT_EQ(train->medTf()->text(), "10");
    EXPECT_EQ(train->potTf()->text(), std::to_string(potence));
    expectLayoutOk(Global::gameLayer.get(), "the training's choice", kCardTrainDrawn);
    // The options' frame stays on the stage and holds the four options; the two buttons stand
    // mirrored.
    auto* frame = train->cenSpr()->getChildAt(0);  // the panel's first child
    const auto panel = drawnBounds(frame);
    EXPECT_GE(panel.x, 0);
    EXPECT_LE(panel.right(), 640);
    for (auto* text : shownTexts(train->radioBtn()))
        EXPECT_LE(drawnBounds(text).bottom(), panel.bottom()) << "an option below its frame";
    const auto left = drawnBounds(train->leftBtn()), right = drawnBounds(train->rightBtn());
    EXPECT_EQ(left.x, 640 - right.right()) << "the buttons stand mirrored";
    // A double tap runs the training once: its second touch does not keep the result that the
    // reply put under the finger ("培养" turned into "领取").
    doubleTapOn(train->rightBtn());
    settle();
    ASSERT_EQ(train->type(), 2);
    EXPECT_EQ(count(serverLog(), "/card/train_confirm"), 0u);
    EXPECT_EQ(train->rightBtn()->text(), game::tools::Lang::gi().getBtn("receive"));
    EXPECT_EQ(train->medTf()->text(), "9");
    expectLayoutOk(Global::gameLayer.get(), "the training's result", kCardTrainDrawn);
    const std::string newHp = train->cinfo2()->plate(0)->textTf()->text();
    tapOn(train->rightBtn());
    settle();
    EXPECT_EQ(train->type(), 1);
    auto kept = cards.getCardVoByCardId(leaderId);
    EXPECT_EQ(std::to_string(kept->baseHp), newHp);
    EXPECT_LE(kept->potence, potence);
    tapOn(train->leftBtn());
    settle();
    EXPECT_EQ(controller->currentSnece, detail);
    openCardWindow(detail);
    ASSERT_NE(CardInfoWindow::current(), nullptr);
    EXPECT_EQ(CardInfoWindow::current()->cardVo()->baseHp, kept->baseHp);
    EXPECT_EQ(CardInfoWindow::current()->cardVo()->hp, kept->hp);
    tapClose(CardInfoWindow::current());
    settle();

    // The handbook from the home page's side button, each tab.
    tapHome();
    settle();
    tapSide(&game::ui::baseUI::MainSetting::onAllCardClick);
    settle();
    auto* book = dynamic_cast<AllCardShowScene*>(controller->scene("allCardShow"));
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->hasReply());
    for (int tab = 0; tab < 3; ++tab) {
        tapOn(book->laber()->btns()[size_t(tab)].get());
        waitLong([&] { return book->tab(tab) && book->tab(tab)->cardList(); });
        settle();
        book->tab(tab)->cardList()->validate();
        expectLayoutOk(Global::gameLayer.get(), "the handbook's tab " + std::to_string(tab),
                       kCardTrainDrawn);
    }
    tapHome();
    settle();

    // The player's own line-up in the rival view.
    ViewRivalCardPan::gi()->openView(*ApiLoader::openId);
    waitLong(
        [] { return ViewRivalCardPan::gi()->stage() && ViewRivalCardPan::gi()->listFills() > 0; });
    settle();
    EXPECT_GE(ViewRivalCardPan::gi()->cardData().size(), 1u);
    EXPECT_EQ(ViewRivalCardPan::gi()->cardData()[0]->cardId, leaderId);
    ViewRivalCardPan::gi()->cardList()->validate();
    expectLayoutOk(Global::windowLayer.get(), "the rival line-up view", kCardTrainDrawn);
    auto* rival = ViewRivalCardPan::gi();
    expectValuesApart(rival->baseInfo(), "the rival line-up view");
    std::vector<engine::display::DisplayObject*> names;
    for (auto* row :
         {static_cast<ViewRivalCardPan::ViewCardProps*>(rival->skillPan()), rival->equipPan()})
        for (int i = 0; i < 3; ++i) names.push_back(row->props(i)->nameItem()->textTf());
    expectBesidePicture(names, rival->face(rival->index()), "the rival line-up view");
    expectClearOfFace(rival->baseInfo(), rival->combInfo(), rival->face(rival->index()),
                      "the rival line-up view");
    EXPECT_LE(drawnBounds(rival->combInfo()).bottom(),
              drawnBounds(game::ui::windows::PopUpBg::gi()).bottom())
        << "the partners panel ends inside the window";
    tapOn(ViewRivalCardPan::gi()->closeBtn());
    EXPECT_EQ(ViewRivalCardPan::gi()->stage(), nullptr);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
