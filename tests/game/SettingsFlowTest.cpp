/*
 * Plays a fresh player against a local game server and checks what the screens show after taps:
 * levels gained from the bag and from a battle, the layout of the header's detail, the settings
 * screens and the activity list, and the faces of clicked buttons. Each test signs in through
 * playOnTheMainPage, then taps its way along and lets requests and animations finish before it
 * reads a screen. Experience is planted straight in the server's database, so the client learns of
 * it only through the server's later answers. Each test ends by comparing the client's state with
 * the server's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/display/ButtonState.h"
#include "engine/display/Image.h"
#include "game/LayoutCheck.h"
#include "game/ScreenShot.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/letter/LetterItem.h"
#include "game/gameScene/letter/TransferLetterScene.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/setting/InfoScene.h"
#include "game/gameScene/setting/SettingScene.h"
#include "game/gameScene/store/StoreRow.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/IUserUpgradePan.h"
#include "game/ui/baseUI/UserDetailInfo.h"
#include "game/ui/baseUI/UserUpgradePan.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/PopUpBg.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "game/ui/windows/SelectNumWindow.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/events/MouseEvent.h"
#include "tools/server/PlayerStore.h"

namespace game_test {
namespace {

using game::Global;
using game::net::ApiLoader;
using game::ui::baseUI::UserDetailInfo;
using game::ui::baseUI::UserUpgradePan;

// A player of the local server on the main page, started through the program's own wiring.
class SettingsFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }

    // Signs in, creates the player and logs in; the main page is shown.
    void playOnTheMainPage(const std::string& account) {
        // The server has to run first, because the sign-in on the next line already talks to it.
        withGameServer();
        enterAsNewPlayer(account, {{"name", "Hana"}});
    }

    // Sets the stored player's experience (the server reads its store at every request).
    void setStoredExp(int64_t exp) {
        // This opens the same database file that the running server uses, through a store of its
        // own that closes when the helper returns.
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        // The id comes from the signed-in client, so a player must have entered before this is
        // called.
        const int64_t id = std::stoll(*ApiLoader::openId);
        auto state = players.player(id);
        // Guards the dereference below; a failure here leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(state.has_value());
        (*state)["user_info"]["exp"] = exp;
        // The whole state is written back, not just the experience, so anything the server stored
        // since the read above would be overwritten.
        players.savePlayer(id, *state);
    }

    // Waits for the answers first and then gives animations their time; a request that starts
    // during that last stretch is not waited for.
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().advance(1000);
    }
    // A popup can exist, already filled, without being on screen, so being current is not enough:
    // it must hang directly in the window layer. Null counts as not shown.
    static bool shown(engine::display::DisplayObject* popup) {
        return popup && popup->parent() == Global::windowLayer.get();
    }
    static std::string text(game::items::TextBgItem* item) { return item->textTf()->text(); }

    // A click of the mouse where the button is drawn, through the native stage as the window
    // reports it, then the pointer resting beside the click: its face as it shows then.
    engine::textures::Texture* clickAndRest(game::tools::BaseButton* button) {
        platform::geom::Point at;
        EXPECT_TRUE(tapPoint(button, at));
        using platform::events::MouseEvent;
        // The engine runs just for the frames of this click and is stopped again before the face
        // is read.
        engineObject->start();
        // Press and release each get a frame of their own, so the button passes through its
        // pressed state.
        nativeStage->injectMouse(MouseEvent::MOUSE_DOWN, at.x, at.y, true);
        loop().runFrames(1);
        nativeStage->injectMouse(MouseEvent::MOUSE_UP, at.x, at.y, false);
        loop().runFrames(1);
        // The small offset makes this a real move after the release while the pointer stays by the
        // click; a button that reacted to hovering would leave its UP state here.
        nativeStage->injectMouse(MouseEvent::MOUSE_MOVE, at.x + 2, at.y + 1, false);
        loop().runFrames(2);
        engineObject->stop(true);
        EXPECT_EQ(button->state(), engine::display::ButtonState::UP) << "a finger does not hover";
        // The face is the first child of the button's contents; if that is not an image, the
        // caller gets null.
        auto* face = dynamic_cast<engine::display::Image*>(button->mContents->getChildAt(0));
        return face ? face->texture() : nullptr;
    }
};

TEST_F(SettingsFlowTest, AStageWonJustShortOfALevelShowsTheServersRewardsAtOnceOrAfterTheBattle) {
    playOnTheMainPage("levels");
    // Ten short of the 100 that level 1 takes, so the experience from the books can carry the
    // player over.
    setStoredExp(90);
    // The welcome notice's reward holds two experience books.
    tapSide(&game::ui::baseUI::MainSetting::onSendMsgClick);
    settle();
    auto* mail = dynamic_cast<game::gameScene::letter::TransferLetterScene*>(
        game::gameScene::SceneController::gi()->scene("sendMsg"));
    ASSERT_NE(mail, nullptr);
    ASSERT_NE(listRow(mail->cardList(), 0), nullptr);
    ASSERT_TRUE(mail->row(0)->collectShown());
    tapOn(mail->row(0)->batBtn());
    settle();
    ASSERT_NE(game::ui::windows::ReceiveAwardPopUp::current(), nullptr);
    tapClose(game::ui::windows::ReceiveAwardPopUp::current());

    // A book read in the bag brings the level at once.
    tapHome();
    settle();
    tapSide(&game::ui::baseUI::MainSetting::onPackageClick);
    settle();
    // The list can still be hidden after the requests are answered, and its rows are looked up
    // next.
    waitFor([] { return game::gameScene::store::StoreList::gi()->cardList()->visible(); });
    auto* book = shownStoreRow(engineObject.get(), 1009);
    ASSERT_NE(book, nullptr) << "the bag lists the books";
    tapOn(book->buyBtn());
    settle();
    // The number chooser may or may not open; on both paths exactly one use request is expected
    // below.
    if (auto* chooser = game::ui::windows::SelectNumWindow::current()) {
        tapOn(chooser->sureBtn());
        settle();
    }
    EXPECT_EQ(count(serverLog(), "/item/useItem"), 1u);
    // The log is counted from the start of the test, which is why the battle's level-up later
    // expects 2.
    EXPECT_EQ(count(serverLog(), "/user/levelup"), 1u);
    auto* popup = UserUpgradePan::current();
    ASSERT_TRUE(shown(popup));
    EXPECT_EQ(popup->levelTf()->text(), "2");
    // A level pays its experience in silver (level 1 takes 100).
    EXPECT_EQ(text(popup->moneyItem()), "100");
    EXPECT_EQ(text(popup->coinItem()), "5");
    expectLayoutOk(popup, "the level-up popup", kStrictLayout);
    tapClose(popup);
    // With no current popup left, the one found during the battle below must be a new one.
    ASSERT_EQ(UserUpgradePan::current(), nullptr);
    if (auto* dialogue = game::ui::windows::DialoguePopUp::current()) tapClose(dialogue);
    expectClientMatchesServer("the level reached at once");

    // A battle defers the popup to the battle result's step.
    setStoredExp(150);
    tapHome();
    settle();
    tapCurrentMission(openStages());
    settle();
    // The level-up is already requested as the battle opens, before it is watched, so its rewards
    // are ready and only the showing waits.
    EXPECT_EQ(count(serverLog(), "/user/levelup"), 2u);
    ASSERT_NE(UserUpgradePan::current(), nullptr) << "filled";
    EXPECT_FALSE(shown(UserUpgradePan::current())) << "not shown during the battle";
    EXPECT_EQ(watchBattle("the stage").back(), "on the result screen");
    // Fetched again, since the earlier pointer belonged to the popup closed in the bag.
    popup = UserUpgradePan::current();
    ASSERT_TRUE(shown(popup)) << "shown with the result";
    EXPECT_EQ(popup->levelTf()->text(), "3");
    // By the same rule as before, level 2 takes 155: the planted 150 was 5 short and the stage's
    // experience made up the rest.
    EXPECT_EQ(text(popup->moneyItem()), "155");
    expectLayoutOk(popup, "the level-up popup after a battle", kStrictLayout);
    lookAgain();
    // The level-up popup goes first, as it came up with the result that closeBattle then closes.
    tapClose(popup);
    EXPECT_EQ(UserUpgradePan::current(), nullptr);
    closeBattle("the stage");
    expectClientMatchesServer("the end");
}

TEST_F(SettingsFlowTest, TheHeaderTheSettingsAndTheActivityListPassTheLayoutCheck) {
    playOnTheMainPage("settings");
    auto* header = game::ui::baseUI::MainHeader::gi();
    tapOn(header);
    auto* detail = UserDetailInfo::current();
    ASSERT_TRUE(shown(detail));
    EXPECT_EQ(detail->nameTxt()->text(), "Hana");
    expectLayoutOk(detail, "the player detail popup", kStrictLayout);
    tapClose(detail);
    EXPECT_EQ(UserDetailInfo::current(), nullptr);
    // The header keeps this countdown text itself, so it must not remain a child of the detail
    // once that popup is closed.
    EXPECT_NE(header->_enTmTxt->parent(), detail);

    auto* controller = game::gameScene::SceneController::gi();
    tapSide(&game::ui::baseUI::MainSetting::onSettingClick);
    loop().advance(2000);
    auto* settings =
        dynamic_cast<game::gameScene::setting::SettingScene*>(controller->_settingScene);
    ASSERT_NE(settings, nullptr);
    // The loop below taps positions 4 and 5, so at least six rows are needed.
    EXPECT_GT(settings->rowCount(), 5u);
    // No frame is drawn here: the lists lay their rows out when asked.
    settings->cardList()->validate();
    expectLayoutOk(Global::gameLayer.get(), "the settings screen", kStrictLayout);
    // A row's code is its position + 1.
    for (int code : {5, 6}) {
        tapRow(settings->cardList(), code - 1);
        loop().advance(2000);
        auto* info = dynamic_cast<game::gameScene::setting::InfoScene*>(controller->currentSnece);
        ASSERT_NE(info, nullptr) << code;
        EXPECT_GT(info->panelCount(), 0u);
        info->cardList()->validate();
        expectLayoutOk(Global::gameLayer.get(), code == 5 ? "the help screen" : "the about screen",
                       kStrictLayout);
        tapOn(info->backButton());
        loop().advance(2000);
        // The next pass taps the settings list again, so the back button must really have led
        // there.
        ASSERT_EQ(controller->currentSnece, controller->_settingScene);
    }

    // Position 2 is the row with code 3, which opens a popup over the settings instead of another
    // scene.
    tapRow(settings->cardList(), 2);
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(2000);
    auto* activities = game::gameScene::setting::ActivityPan::current();
    ASSERT_TRUE(shown(activities));
    EXPECT_EQ(activities->rowCount(), 6u);
    activities->cardList()->validate();
    expectLayoutOk(activities, "the activity list", kStrictLayout);
    // The first entry's button leads to the store (its jump code 2).
    ASSERT_NE(listRow(activities->cardList(), 0), nullptr);
    tapOn(activities->rowAt(0)->getChildByName("go"));
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(2000);
    EXPECT_EQ(controller->currentSnece, controller->_storeScene);
    // The tap came from a popup, yet the scene the store remembers as the previous one is the
    // settings scene beneath it.
    EXPECT_EQ(controller->_storeScene->lastScene(), controller->_settingScene);
    expectLayoutOk(Global::gameLayer.get(), "the store from the activity list", kStrictLayout);
    expectClientMatchesServer("the end");
}

// The mouse stands for a finger: a switch or a tab clicked and left under the resting pointer
// shows the face of its new state, not the face it had before the click.
TEST_F(SettingsFlowTest, AClickedSwitchAndTabShowTheirStateUnderTheRestingPointer) {
    playOnTheMainPage("resting-pointer");
    tapSide(&game::ui::baseUI::MainSetting::onSettingClick);
    loop().advance(2000);
    auto* settings = dynamic_cast<game::gameScene::setting::SettingScene*>(
        game::gameScene::SceneController::gi()->_settingScene);
    ASSERT_NE(settings, nullptr);
    settings->cardList()->validate();
    auto* music = settings->switchButton(1);
    ASSERT_NE(music, nullptr);
    // The switch shows its state by changing its up texture, so the one from before the click is
    // kept for comparison.
    engine::textures::Texture* const on = music->upState();
    EXPECT_EQ(clickAndRest(music), music->upState());
    // Without this check, a click that changed nothing would pass the line above.
    EXPECT_NE(music->upState(), on) << "the switch turned off";
    saveShot(engineObject.get(), "settings-switch-resting");
    lookAgain();
    // The second click must bring back the very first texture, which also leaves the switch as the
    // test found it.
    EXPECT_EQ(clickAndRest(music), on) << "and on again";

    tapFooter(3);
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(1000);
    auto* store = dynamic_cast<game::gameScene::store::StoreScene*>(
        game::gameScene::SceneController::gi()->_storeScene);
    ASSERT_NE(store, nullptr);
    auto* props = store->recLab()->btns()[1].get();
    // Taken while another tab is chosen, to prove below that choosing this one swaps its face.
    engine::textures::Texture* const unchosen = props->upState();
    EXPECT_EQ(clickAndRest(props), props->upState());
    EXPECT_TRUE(props->selected());
    EXPECT_NE(props->upState(), unchosen) << "the chosen tab's face";
    saveShot(engineObject.get(), "store-tab-resting");
    // Requests set off by the tab must be answered before the two states are compared.
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
