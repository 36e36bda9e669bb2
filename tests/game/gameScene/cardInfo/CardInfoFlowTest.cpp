#include <gtest/gtest.h>

#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "engine/textures/ConcreteTexture.h"
#include "game/LayoutCheck.h"
#include "game/ScreenShot.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/TypedNames.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardInfo/CardLayoutExpect.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/main/MainCard.h"
#include "game/gameScene/main/MainRolePan.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/items/Card.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/lineup/LayLineUpWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/textures/TextureBase.h"

namespace game_test {
namespace {

// The screens of this flow pass the check's reports of what is drawn too.
const LayoutCheck kCardInfoDrawn = kStrictLayout;

using game::Global;
using game::gameScene::cardInfo::CardInfoScene;
using game::net::ApiLoader;
using game::ui::windows::cardInfo::CardInfoWindow;
using game::ui::windows::equipmentInfo::EquipmentInfoWindow;
using game::ui::windows::lineup::LayLineUpWindow;
using game::ui::windows::skillInfo::SkillInfoWindow;

// A new player of the local server, started through the program's own wiring, opens the card
// detail from the home scene's line-up.
class CardInfoFlowTest : public StartUpFixture {
protected:
    void TearDown() override {
        // The card detail's touch registrations live as long as their targets: the scene is
        // disposed, so that its display tree goes with the test.
        if (auto* scene = dynamic_cast<engine::display::DisplayObject*>(
                game::gameScene::SceneController::gi()->scene("cardInfo")))
            scene->dispose();
        StartUpFixture::TearDown();
    }

    void playOnTheMainPage(const std::string& account) {
        withGameServer();
        enterAsNewPlayer(account, {{"name", "Hana"}}, true);
        // Past the tutorial the activity list opens after login: closed as a player would.
        closeActivityList();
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
        expectLayoutOk(Global::gameLayer.get(), where, kCardInfoDrawn);
        expectValuesApart(scene->baseInfo(), where);
        std::vector<engine::display::DisplayObject*> names;
        for (auto* row : {scene->skillPan(), scene->equipPan()})
            for (int i = 0; i < 3; ++i) names.push_back(row->props(i)->nameItem()->textTf());
        expectBesidePicture(names, scene->face(scene->index()), where);
        expectClearOfFace(scene->baseInfo(), scene->combInfo(), scene->face(scene->index()), where);
    }
    // Taps the line-up's first card on the home page; the card detail it opens (null, with a
    // failure, when there is no home page).
    CardInfoScene* openLeaderDetail() {
        auto* home =
            dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
        if (!home) {
            ADD_FAILURE() << "no home page";
            return nullptr;
        }
        tapRow(home->rolePan()->iconList.get(), 0);
        loop().advance(2000);
        return dynamic_cast<CardInfoScene*>(
            game::gameScene::SceneController::gi()->scene("cardInfo"));
    }
    // The card window's content lies in its list, which lays it out when a frame is drawn.
    static void checkCardWindow(const std::string& where) {
        auto* window = CardInfoWindow::current();
        ASSERT_NE(window, nullptr) << where;
        window->cardList()->validate();
        expectLayoutOk(Global::windowLayer.get(), where, kCardInfoDrawn);
    }
};

TEST_F(CardInfoFlowTest, FromTheHomeLineUpToTheWeaponWindowAndBackHome) {
    playOnTheMainPage("cardinfo");
    auto* controller = game::gameScene::SceneController::gi();
    auto* scene = openLeaderDetail();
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
    saveShot(engineObject.get(), "card-detail");
    auto* stage = engineObject->stage();
    const auto faceArea = scene->face(0)->getBounds(stage);
    const auto firstShown = stage->drawToBitmapData();

    // The leader's face opens the card window with its three buttons, each pressed where drawn.
    tapShown(scene->face(0)->cardItem(), "the leader's face");
    loop().advance(1000);
    checkCardWindow("the card window of the leader");
    ASSERT_NE(CardInfoWindow::current(), nullptr);
    tapShown(CardInfoWindow::current()->closeBtn(), "the card window's cross");
    loop().advance(1000);
    EXPECT_EQ(CardInfoWindow::current(), nullptr);
    EXPECT_TRUE(scene->cardList()->visible());

    // The leader's own skill: the kind line stays clear of the level plate.
    tapShown(scene->skillPan()->props(0), "the inborn skill's cell");
    loop().advance(1000);
    auto* skill = SkillInfoWindow::current();
    ASSERT_NE(skill, nullptr);
    expectLayoutOk(Global::windowLayer.get(), "the skill window", kCardInfoDrawn);
    saveShot(engineObject.get(), "skill-window");
    expectDrawnApart(skill->attInfo(), skill->levelBg(), "the skill's kind and the level plate");
    expectDrawnApart(skill->attInfo(), skill->levelTf(), "the skill's kind and its level");
    expectDrawnApart(skill->msgInfo(), skill->discription(), "the description and its heading");
    tapShown(skill->closeBtn(), "the skill window's cross");
    loop().advance(1000);
    EXPECT_EQ(SkillInfoWindow::current(), nullptr);

    // The line-up window: every card's level shows beside its name plate.
    tapShown(scene->layBtn(), "the line-up button");
    loop().advance(1000);
    auto* lineUp = LayLineUpWindow::current();
    ASSERT_NE(lineUp, nullptr);
    expectLayoutOk(Global::windowLayer.get(), "the line-up window", kCardInfoDrawn);
    int shown = 0;
    for (size_t i = 0; i < lineUp->openSlots(); ++i) {
        auto* item = lineUp->item(i);
        if (!item || !item->card() || !item->card()->vo()) continue;
        ++shown;
        const std::string slot = "line-up slot " + std::to_string(i);
        expectDrawnApart(item->card()->levelTf(), item->nameBg(), slot + ": level and name plate");
        expectDrawnApart(item->card()->levelTf(), item->nameTf(), slot + ": level and name");
        EXPECT_EQ(item->breachTf()->text(), "+" + std::to_string(item->vo()->breach));
        expectDrawnApart(item->breachTf(), item->nameTf(), slot + ": breakthrough and name");
    }
    EXPECT_GT(shown, 1);
    tapShown(lineUp->cancelBtn(), "the line-up window's cancel button");
    loop().advance(1000);
    EXPECT_EQ(LayLineUpWindow::current(), nullptr);
    EXPECT_TRUE(scene->cardList()->visible());

    tapRow(scene->rolePan()->iconList.get(), 1);
    EXPECT_EQ(scene->index(), 1);
    EXPECT_NE(scene->cardVo()->cid, leader);
    EXPECT_EQ(scene->cardList()->horizontalScrollPosition(), scene->cardWitdh);
    checkLayout(scene, "the card detail of the second card");

    // The leader wears the starting weapon: its cell opens the equipment window.
    tapRow(scene->rolePan()->iconList.get(), 0);
    ASSERT_EQ(scene->index(), 0);
    tapShown(scene->equipPan()->props(0), "the weapon cell");
    loop().advance(2000);
    auto* window = EquipmentInfoWindow::current();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(scene->cardList()->visible());
    expectLayoutOk(Global::windowLayer.get(), "the weapon window", kCardInfoDrawn);
    expectDrawnApart(window->iconItem(), window->proTf(), "the improve value and its icon");
    tapShown(window->closeBtn(), "the cross");
    loop().advance(2000);
    EXPECT_EQ(EquipmentInfoWindow::current(), nullptr);
    EXPECT_TRUE(scene->cardList()->visible());

    auto* footer = game::ui::baseUI::MainFooter::gi();
    tapShown(footer->_listSpr->getChildByName("home"), "the footer's home button");
    loop().advance(2000);
    EXPECT_EQ(controller->currentSnece, controller->_homeScene);
    expectLayoutOk(Global::gameLayer.get(), "the home page after the card detail", kCardInfoDrawn);

    // The home page shows no face: the faces' atlas lets its storage go, and the detail opened
    // again uploads it into the same texture and draws the leader's face as before.
    auto* faces = game::items::Card::textureAtlas()->texture()->root();
    EXPECT_FALSE(faces->base()->allocated());
    ASSERT_EQ(openLeaderDetail(), scene);
    EXPECT_TRUE(faces->base()->allocated());
    checkLayout(scene, "the card detail of the leader again");
    const auto againShown = stage->drawToBitmapData();
    size_t compared = 0, differing = 0;
    for (int32_t y = int32_t(faceArea.y); y < int32_t(faceArea.y + faceArea.height); ++y)
        for (int32_t x = int32_t(faceArea.x); x < int32_t(faceArea.x + faceArea.width); ++x) {
            ++compared;
            differing += firstShown->getPixel32(x, y) != againShown->getPixel32(x, y);
        }
    EXPECT_GT(compared, 50000u);
    EXPECT_EQ(differing, 0u) << "the leader's face shows the same pixels on return";
    expectClientMatchesServer("the end");
}

// A card of three-digit level with a long experience: the face of the card detail, the card
// window and the line-up show the level and the experience whole, clear of the level box.
TEST_F(CardInfoFlowTest, ALevel100CardShowsItsLevelAndExperienceWholeOnEveryFace) {
    storePlayer("cardinfo-100", kOtherTypedName, [](platform::Json& state) {
        auto& leader = state["user_cards"][0];
        leader["level"] = 100;
        leader["exp"] = 98765;
        leader["nextExp"] = 99999;
    });
    enterStored("cardinfo-100");
    closeActivityList();
    auto* scene = openLeaderDetail();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->cardVo()->level, 100);
    auto* face = scene->face(0);
    EXPECT_EQ(face->levelTf()->text(), "LV100");
    ASSERT_NE(face->exSlot(), nullptr);
    EXPECT_EQ(face->exSlot()->numTf()->text().substr(0, 6), "98765/");
    checkLayout(scene, "the card detail of a level-100 card");
    expectDrawnApart(face->exSlot()->numTf(), face->lvImg(), "the experience and the level box");

    tapShown(face->cardItem(), "the leader's face");
    loop().advance(1000);
    checkCardWindow("the card window of a level-100 card");
    tapShown(CardInfoWindow::current()->closeBtn(), "the card window's cross");
    loop().advance(1000);

    tapShown(scene->layBtn(), "the line-up button");
    loop().advance(1000);
    auto* lineUp = LayLineUpWindow::current();
    ASSERT_NE(lineUp, nullptr);
    expectLayoutOk(Global::windowLayer.get(), "the line-up window with a level-100 card",
                   kCardInfoDrawn);
    tapShown(lineUp->cancelBtn(), "the line-up window's cancel button");
    loop().advance(1000);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
