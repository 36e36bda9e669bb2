#include <gtest/gtest.h>

#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "game/LayoutCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/main/MainCard.h"
#include "game/gameScene/main/MainRolePan.h"
#include "game/items/Card.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::cardInfo::CardInfoScene;
using game::net::ApiLoader;
using game::ui::windows::equipmentInfo::EquipmentInfoWindow;

// A new player of the local server, started through the program's own wiring, opens the card
// detail from the home scene's line-up.
class CardInfoFlowTest : public StartUpFixture {
protected:
    void TearDown() override {
        if (auto* page = game::ui::MainPage::current()) page->removeFromParent(false);
        game::tools::AlertManager::resetForTesting();
        game::ui::windows::DialoguePopUp::resetForTesting();
        game::ui::windows::BasePopUp::resetForTesting();
        game::gameScene::cardInfo::CardExpandInfo::resetForTesting();
        game::items::Card::disposeUI();
        resetMainPage();
        game::tools::TextureCache::resetForTesting();
        StartUpFixture::TearDown();
    }

    void playOnTheMainPage(const std::string& account) {
        withGameServer();
        enterAsNewPlayer(account, {{"name", "Hana"}});
    }
    // A tap on an object the player sees.
    void tapShown(engine::display::DisplayObject* object, const char* what) {
        ASSERT_NE(object, nullptr) << what;
        ASSERT_NE(object->stage(), nullptr) << what;
        tapOn(object);
    }
    // The strip's one-second scroll ends (its heads take touches again), the scene's lists lay
    // their items out, then the check runs.
    void checkLayout(CardInfoScene* scene, const std::string& where) {
        engineObject->start();
        loop().advance(1200);
        engineObject->stop(true);
        scene->cardList()->validate();
        scene->rolePan()->iconList->validate();
        expectLayoutOk(Global::gameLayer.get(), where);
    }
};

TEST_F(CardInfoFlowTest, FromTheHomeLineUpToTheWeaponWindowAndBackHome) {
    playOnTheMainPage("cardinfo");
    auto* controller = game::gameScene::SceneController::gi();
    auto* home = dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
    ASSERT_NE(home, nullptr);
    // No frame is drawn here, so the lists make no item renderers: their taps are reported as
    // the lists report them.
    home->rolePan()->onListItemClick(0);
    loop().advance(2000);
    auto* scene = dynamic_cast<CardInfoScene*>(controller->scene("cardInfo"));
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(controller->currentSnece, scene);
    EXPECT_EQ(scene->index(), 0);
    ASSERT_NE(scene->cardVo(), nullptr);
    const int32_t leader = scene->cardVo()->cid;
    EXPECT_EQ(CardInfoScene::DEFAULT_CID, leader);
    EXPECT_GT(scene->_cardNum, 1);
    EXPECT_EQ(scene->totalPrice()->totalPriceTf()->text(),
              std::to_string(scene->getTotalMoney(*scene->cardVo())));
    checkLayout(scene, "the card detail of the leader");

    scene->rolePan()->onListItemClick(1);
    EXPECT_EQ(scene->index(), 1);
    EXPECT_NE(scene->cardVo()->cid, leader);
    EXPECT_EQ(scene->cardList()->horizontalScrollPosition(), scene->cardWitdh);
    checkLayout(scene, "the card detail of the second card");

    // The leader wears the starting weapon: its cell opens the equipment window.
    scene->rolePan()->onListItemClick(0);
    ASSERT_EQ(scene->index(), 0);
    tapShown(scene->equipPan()->props(0), "the weapon cell");
    loop().advance(2000);
    auto* window = EquipmentInfoWindow::current();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(scene->cardList()->visible());
    expectLayoutOk(Global::windowLayer.get(), "the weapon window");
    tapShown(window->closeBtn(), "the cross");
    loop().advance(2000);
    EXPECT_EQ(EquipmentInfoWindow::current(), nullptr);
    EXPECT_TRUE(scene->cardList()->visible());

    auto* footer = game::ui::baseUI::MainFooter::gi();
    tapShown(footer->_listSpr->getChildByName("home"), "the footer's home button");
    loop().advance(2000);
    EXPECT_EQ(controller->currentSnece, controller->_homeScene);
}

}  // namespace
}  // namespace game_test
