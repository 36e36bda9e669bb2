#include <gtest/gtest.h>

#include <string>

#include "game/DrawnBounds.h"
#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/equipmentScene/EquipExchangeScene.h"
#include "game/gameScene/equipmentScene/EquipOfficeScene.h"
#include "game/gameScene/equipmentScene/EquipmentStrengthScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/main/MainRolePan.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/items/Card.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"

namespace game_test {
namespace {

// The screens of this flow pass the check's reports of what is drawn too.
const LayoutCheck kEquipmentDrawn = kStrictLayout;

using game::Global;
using game::gameScene::cardInfo::CardInfoScene;
using game::gameScene::equipmentScene::EquipExchangeScene;
using game::gameScene::equipmentScene::EquipmentStrengthScene;
using game::gameScene::equipmentScene::EquipOfficeScene;
using game::gameScene::skillScene::list::CardList;
using game::managers::EquipmentManager;
using game::net::ApiLoader;
using game::ui::windows::equipmentInfo::EquipmentInfoWindow;

// A new player of the local server past the tutorial, started through the program's own wiring:
// the leader's weapon is swapped for the spare one from the card detail, the office lists the
// first as free, and the new weapon is strengthened from its slot.
class EquipmentFlowTest : public StartUpFixture {
protected:
    void TearDown() override {
        // The equipment icons' touch registrations live as long as their targets: the scenes
        // this flow visited are disposed, so that their display trees go with the test.
        auto* controller = game::gameScene::SceneController::gi();
        for (const char* slot : {"equipExchange", "equipOffice", "equipStrength", "cardInfo"})
            if (auto* scene =
                    dynamic_cast<engine::display::DisplayObject*>(controller->scene(slot)))
                scene->dispose();
        StartUpFixture::TearDown();
    }

    void playOnTheMainPage(const std::string& account) {
        withGameServer();
        enterAsNewPlayer(account, {{"name", "Kai"}}, true);
        closeActivityList();
    }
    void tapShown(engine::display::DisplayObject* object, const char* what) {
        ASSERT_NE(object, nullptr) << what;
        ASSERT_NE(object->stage(), nullptr) << what;
        tapOn(object);
    }
    void settleAndCheck(const std::string& where) {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        engineObject->start();
        loop().advance(1200);
        engineObject->stop(true);
        if (auto* list = CardList::current()) {
            for (int i = list->itemIdx(); i < list->itemLen(); ++i) list->loadOverFun();
            list->cardList()->validate();
        }
        expectLayoutOk(Global::gameLayer.get(), where, kEquipmentDrawn);
    }
    // The list index of the piece, or -1.
    static int rowOf(int32_t id) {
        for (int i = 0; auto* row = CardList::gi()->rowAt(i); ++i)
            if (auto* piece = dynamic_cast<game::model::EquipmentVo*>(row->vo());
                piece && piece->id == id)
                return i;
        return -1;
    }
    static game::model::EquipmentVo* rowPiece(int i) {
        return dynamic_cast<game::model::EquipmentVo*>(CardList::gi()->rowAt(i)->vo());
    }
};

TEST_F(EquipmentFlowTest, TheLeaderTakesTheSpareWeaponThenStrengthensIt) {
    playOnTheMainPage("equipflow");
    auto* controller = game::gameScene::SceneController::gi();
    auto* home = dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
    ASSERT_NE(home, nullptr);
    tapRow(home->rolePan()->iconList.get(), 0);
    loop().advance(2000);
    auto* detail = dynamic_cast<CardInfoScene*>(controller->scene("cardInfo"));
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(controller->currentSnece, detail);
    const int32_t first = detail->cardVo()->weapon;
    ASSERT_GT(first, 0);

    // The weapon's window, "changeequip": the weapons, the worn one first, nothing chosen.
    tapShown(detail->equipPan()->props(0), "the weapon cell");
    loop().advance(2000);
    ASSERT_NE(EquipmentInfoWindow::current(), nullptr);
    tapShown(EquipmentInfoWindow::current()->leftBtn(), "the change button");
    loop().advance(2000);
    auto* exchange = dynamic_cast<EquipExchangeScene*>(controller->scene("equipExchange"));
    ASSERT_NE(exchange, nullptr);
    ASSERT_EQ(controller->currentSnece, exchange);
    settleAndCheck("the weapon choice");
    ASSERT_EQ(CardList::gi()->itemLen(), 2);
    EXPECT_EQ(rowPiece(0)->id, first);
    const int32_t spare = rowPiece(1)->id;
    EXPECT_EQ(rowPiece(1)->belonging, 0);
    tapRow(CardList::gi()->cardList(), 1);
    tapShown(exchange->rightBtn(), "the OK button");
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(2000);
    ASSERT_EQ(controller->currentSnece, detail);
    EXPECT_EQ(detail->cardVo()->weapon, spare);
    ASSERT_NE(detail->equipPan()->props(0)->evo, nullptr);
    EXPECT_EQ(detail->equipPan()->props(0)->evo->id, spare);
    EXPECT_EQ(EquipmentManager::gi().getEquipVo(first)->belonging, 0);
    settleAndCheck("the card detail with the spare weapon");

    // The footer's equipment entry: the office lists the first weapon as free.
    tapFooter(0);
    loop().advance(2000);
    auto* office = dynamic_cast<EquipOfficeScene*>(controller->scene("equipOffice"));
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(controller->currentSnece, office);
    settleAndCheck("the equipment office");
    ASSERT_GE(rowOf(first), 0);
    EXPECT_EQ(rowPiece(rowOf(first))->belonging, 0);
    tapShown(office->rightBtn(), "the office's sell button");
    settleAndCheck("the equipment office selling");
    EXPECT_GE(rowOf(first), 0);
    EXPECT_LT(rowOf(spare), 0);
    tapShown(office->rightBtn(), "the office's sell button");

    // Back to the card detail from the home page's line-up: the new weapon's "equipupgrade", one
    // strengthening, exit.
    tapHome();
    loop().advance(2000);
    tapRow(home->rolePan()->iconList.get(), 0);
    loop().advance(2000);
    ASSERT_EQ(controller->currentSnece, detail);
    tapShown(detail->equipPan()->props(0), "the weapon cell");
    loop().advance(2000);
    ASSERT_NE(EquipmentInfoWindow::current(), nullptr);
    tapShown(EquipmentInfoWindow::current()->rightBtn(), "the strengthen button");
    loop().advance(2000);
    auto* strength = dynamic_cast<EquipmentStrengthScene*>(controller->scene("equipStrength"));
    ASSERT_NE(strength, nullptr);
    ASSERT_EQ(controller->currentSnece, strength);
    EXPECT_EQ(strength->equipVO()->id, spare);
    settleAndCheck("the strengthening");
    // The piece's picture fills its frame; its value follows the attribute icon's badge.
    ASSERT_NE(strength->icon()->icon, nullptr);
    const auto picture = drawnBounds(strength->icon()->icon.get());
    const auto frame = drawnBounds(strength->contBg());
    EXPECT_EQ(picture.width, 240);
    EXPECT_TRUE(frame.containsRect(picture)) << "the picture inside its frame";
    expectDrawnApart(strength->iconItem(), strength->attTxt(), "the value and its icon");
    const int32_t level = strength->equipVO()->level;
    // Two quick taps strengthen once.
    doubleTapOn(strength->strenBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(count(serverLog(), "/equipment/upLevel"), 1u);
    loop().advance(1000);
    EXPECT_EQ(strength->equipVO()->level, level + 1);
    EXPECT_FALSE(strength->singlePanel());
    EXPECT_EQ(EquipmentManager::gi().getEquipVo(spare)->level, level + 1);
    EXPECT_TRUE(Global::refreshCurrCard);
    settleAndCheck("the strengthening's result");
    expectClientMatchesServer("after the strengthening");
    tapShown(strength->exitBtn(), "the exit button");
    loop().advance(2000);
    EXPECT_EQ(controller->currentSnece, detail);
    // The price plate counts the strengthened weapon's worth.
    const auto leader = game::managers::CardManager::gi().getAUserCardVo(detail->cardVo()->cid);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->weaponMoney, EquipmentManager::gi().getEquipVo(spare)->money);
    EXPECT_EQ(detail->totalPrice()->totalPriceTf()->text(),
              std::to_string(detail->getTotalMoney(*leader)));
    // Home by the footer, whose button outlives the scenes the touches reached.
    auto* footer = game::ui::baseUI::MainFooter::gi();
    tapShown(footer->_listSpr->getChildByName("home"), "the footer's home button");
    loop().advance(2000);
    EXPECT_EQ(controller->currentSnece, controller->_homeScene);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
