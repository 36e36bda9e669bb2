/*
 * Plays two journeys through the game's own screens with a new player on the local server: feeding
 * two skills to a third, and putting a skill into an empty slot of a card. Steps are taps on
 * objects of the screen, followed by time for requests and transitions to end and by a layout
 * check of the settled screen. Scenes are fetched from the controller by name and have to be the
 * current one before the journey goes on. The skill lists share one CardList, so rows are read
 * while the screen they belong to is shown. At the end the client's state is compared with the
 * server's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/DrawnBounds.h"
#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/CardEquipment.h"
#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/main/MainRolePan.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/skillScene/SkillExchangeScene.h"
#include "game/gameScene/skillScene/SkillOfficeScene.h"
#include "game/gameScene/skillScene/SkillSelectPonderScene.h"
#include "game/gameScene/skillScene/SkillUpgradeScene.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/items/Card.h"
#include "game/managers/CardManager.h"
#include "game/model/SkillVo.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/cardInfo/PropsPan.h"

namespace game_test {
namespace {

// The screens of this flow pass the check's reports of what is drawn too.
const LayoutCheck kSkillDrawn = kStrictLayout;

using game::Global;
using game::gameScene::cardInfo::CardInfoScene;
using game::gameScene::skillScene::SkillExchangeScene;
using game::gameScene::skillScene::SkillOfficeScene;
using game::gameScene::skillScene::SkillSelectPonderScene;
using game::gameScene::skillScene::SkillUpgradeScene;
using game::gameScene::skillScene::list::CardList;
using game::net::ApiLoader;

// A new player of the local server, started through the program's own wiring, strengthens a
// skill in the skill office with two sacrifices chosen in the chooser.
class SkillFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }
    // Makes sure that the object is on the stage and visible, because a tap on a hidden one would
    // not be a player's step. A failed check here ends only this helper; the calling test runs on.
    void tapShown(engine::display::DisplayObject* object, const char* what) {
        ASSERT_NE(object, nullptr) << what;
        ASSERT_NE(object->stage(), nullptr) << what;
        ASSERT_TRUE(object->visible()) << what;
        tapOn(object);
    }
    void settleAndCheck(const std::string& where) {
        // The order matters: the replies have to be in before time is advanced, so that what they
        // change on the screen can finish moving, and the engine is stopped before anything is
        // measured.
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        engineObject->start();
        loop().advance(1200);
        engineObject->stop(true);
        // Screens without a list give null here and skip the loading.
        if (auto* list = CardList::current()) {
            // Rows may still be waiting to be loaded. Calling loadOverFun once for each index from
            // itemIdx() to itemLen(), three times for 1 and 4, brings them in at once, and
            // validate() then places them before the layout is checked.
            for (int i = list->itemIdx(); i < list->itemLen(); ++i) list->loadOverFun();
            list->cardList()->validate();
        }
        expectLayoutOk(Global::gameLayer.get(), where, kSkillDrawn);
    }
    void playOnTheMainPage(const std::string& account) {
        // The server has to run before the player enters, and the activity list is closed so that
        // the following taps meet the main page.
        withGameServer();
        enterAsNewPlayer(account, {{"name", "Mei"}}, true);
        closeActivityList();
    }
    static std::vector<int> listed() {
        std::vector<int> ids;
        auto* list = CardList::gi();
        // Rows whose object is not a SkillVo are passed over, so the result can be shorter than
        // the list; the ids keep the row order.
        for (int i = 0; i < list->itemLen(); ++i)
            if (auto* skill = dynamic_cast<game::model::SkillVo*>(list->rowAt(i)->vo()))
                ids.push_back(skill->id);
        return ids;
    }
};

TEST_F(SkillFlowTest, TwoSkillsChosenInTheChooserAreFedToAThird) {
    playOnTheMainPage("skills");
    auto* controller = game::gameScene::SceneController::gi();

    // The footer's skill entry.
    auto* footer = game::ui::baseUI::MainFooter::current();
    ASSERT_NE(footer, nullptr);
    tapFooter(1);
    loop().advance(2000);
    auto* office = dynamic_cast<SkillOfficeScene*>(controller->scene("skillOffice"));
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(controller->currentSnece, office);
    settleAndCheck("the skill office");
    // The drawn skill and the three free ones.
    const std::vector<int> before = listed();
    ASSERT_EQ(before.size(), 4u);

    // A row's button: strengthening of that skill.
    const int target = before[0];
    tapShown(CardList::gi()->rowAt(0)->rightBtn(), "the row's strengthen button");
    loop().advance(2000);
    auto* upgrade = dynamic_cast<SkillUpgradeScene*>(controller->scene("skillUpgrade"));
    ASSERT_NE(upgrade, nullptr);
    ASSERT_EQ(controller->currentSnece, upgrade);
    EXPECT_EQ(upgrade->skillVO()->id, target);
    settleAndCheck("strengthening without sacrifices");

    // A slot: the chooser; two rows marked, OK.
    tapOn(upgrade->slot(0));
    loop().advance(2000);
    auto* chooser = dynamic_cast<SkillSelectPonderScene*>(controller->scene("skillSelectPonder"));
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(controller->currentSnece, chooser);
    settleAndCheck("the sacrifice chooser");
    // The four skills of the office less the one being strengthened.
    ASSERT_EQ(CardList::gi()->itemLen(), 3);
    std::vector<int> fed;
    for (int row : {0, 1}) {
        // The id is read before the tap and kept to the end, where it proves that exactly the
        // marked skills were used up.
        fed.push_back(dynamic_cast<game::model::SkillVo*>(CardList::gi()->rowAt(row)->vo())->id);
        tapRow(CardList::gi()->cardList(), row);
    }
    EXPECT_EQ(chooser->selskNumTf()->text(), "2");
    settleAndCheck("the sacrifice chooser with two marks");
    tapShown(chooser->rightBtn(), "the chooser's OK");
    loop().advance(2000);
    ASSERT_EQ(controller->currentSnece, upgrade);
    EXPECT_EQ(upgrade->selLeng(), 2);
    EXPECT_TRUE(upgrade->upView()->visible());
    settleAndCheck("strengthening with two sacrifices");
    // All five slots are measured, the three empty ones as well as the two filled.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(drawnBounds(upgrade->lineBg()).containsRect(drawnBounds(upgrade->slot(i))))
            << "sacrifice slot " << i << " inside its strip";
    for (auto* text : shownTexts(upgrade->upView()))
        EXPECT_TRUE(drawnBounds(upgrade->centBg()).containsRect(drawnBounds(text)))
            << "the chance and cost line inside its panel";

    // Strengthen: the result either way, then continue.
    tapShown(upgrade->upBtn(), "the strengthen button");
    // The result appears only after the server's reply, so the requests are waited for before time
    // is advanced.
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(1000);
    ASSERT_TRUE(upgrade->upResult()->visible());
    settleAndCheck("the strengthening's result");
    tapShown(upgrade->goonBtn(), "the continue button");
    loop().advance(1000);
    EXPECT_FALSE(upgrade->upResult()->visible());
    // Continuing also drops the two sacrifices, so the screen is ready for a new choice.
    EXPECT_EQ(upgrade->selLeng(), 0);
    settleAndCheck("strengthening after continuing");

    // Back in the office the two are gone.
    tapShown(upgrade->exitBtn(), "the exit button");
    loop().advance(2000);
    ASSERT_EQ(controller->currentSnece, office);
    settleAndCheck("the skill office after strengthening");
    const std::vector<int> after = listed();
    // Four less the two fed. The target has to remain whether the strengthening succeeded or not.
    EXPECT_EQ(after.size(), 2u);
    for (int id : fed) EXPECT_EQ(std::count(after.begin(), after.end(), id), 0) << id;
    EXPECT_EQ(std::count(after.begin(), after.end(), target), 1);
    expectClientMatchesServer("the end");
}

TEST_F(SkillFlowTest, AnEmptySkillSlotOfTheCardDetailTakesASkill) {
    playOnTheMainPage("skillslot");
    auto* controller = game::gameScene::SceneController::gi();
    auto* home = dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
    ASSERT_NE(home, nullptr);
    tapRow(home->rolePan()->iconList.get(), 0);
    loop().advance(2000);
    auto* detail = dynamic_cast<CardInfoScene*>(controller->scene("cardInfo"));
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(controller->currentSnece, detail);
    // Kept so that the card can be looked up in the CardManager after the exchange.
    const int32_t leader = detail->cardVo()->cid;

    // The first skill slot is empty: its cell opens the exchange.
    tapOn(detail->skillPan()->props(1));
    loop().advance(2000);
    auto* exchange = dynamic_cast<SkillExchangeScene*>(controller->scene("skillExchange"));
    ASSERT_NE(exchange, nullptr);
    ASSERT_EQ(controller->currentSnece, exchange);
    settleAndCheck("the skill exchange");
    ASSERT_GE(CardList::gi()->itemLen(), 3);
    // Read before OK, since the list belongs to the exchange only while that screen is shown.
    const int32_t chosen = dynamic_cast<game::model::SkillVo*>(CardList::gi()->rowAt(0)->vo())->id;
    tapRow(CardList::gi()->cardList(), 0);
    tapShown(exchange->rightBtn(), "the exchange's OK");
    // The way back to the card detail follows the server's reply, so the request has to end before
    // the time for the change of scene is given.
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(2000);
    ASSERT_EQ(controller->currentSnece, detail);
    // Checks both sides of the change: the card's data holds the chosen id, and the cell on the
    // screen has a skill to show.
    EXPECT_EQ(game::managers::CardManager::gi().getAUserCardVo(leader)->BSkillId1, chosen);
    EXPECT_NE(detail->skillPan()->props(1)->svo, nullptr);
    settleAndCheck("the card detail with the new skill");
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
