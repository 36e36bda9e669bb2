/*
 * Drives the mail from a player's tap to the server's stored record and back, with one long test
 * that runs as a single session. The helpers carry the rhythm: a tap, then a wait until no request
 * is pending, then checks on the rows, the layout, the server's log and the player's items. The
 * test stores the mail scene in a member once it is open, and the waiting and layout helpers use
 * it from then on. The order of the steps matters, since request counts and item counts build on
 * what earlier steps did.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "game/LayoutCheck.h"
#include "game/ScreenShot.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/letter/TransferLetterScene.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/store/ViewVIPRightPan.h"
#include "game/managers/ItemManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/baseUI/UserDetailInfo.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "toolkit/controls/text/BitmapFontTextRenderer.h"
#include "toolkit/display/Scale9Image.h"
#include "tools/server/PlayerStore.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::SceneController;
using game::gameScene::letter::TransferLetterScene;
using game::gameScene::store::ViewVIPRightPan;
using game::net::ApiLoader;

// A new player of the local server, started through the program's own wiring, opens the mail
// from the home page's side button, looks through its tabs and collects the welcome reward,
// then opens the VIP privileges from the player detail popup.
class MailFlowTest : public StartUpFixture {
protected:
    // The two static resets run before the fixture's own TearDown, which comes last.
    void TearDown() override {
        toolkit::display::Scale9Image::resetForTesting();
        toolkit::controls::text::BitmapFontTextRenderer::resetForTesting();
        StartUpFixture::TearDown();
    }
    // Usable before the mail is open too: while `mail` is null only the waiting is done. Once it
    // is set, the card list is validated last, so that rows brought by the reply are laid out
    // before a check reads them.
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().advance(600);  // the spinner fades out
        if (mail && mail->cardList()) mail->cardList()->validate();
    }
    // The engine runs only for the 600 of the advance and is stopped again before the check, so
    // the layout is read from a display tree that no longer moves.
    void checkLayout(engine::display::DisplayObject* root, const std::string& where) {
        engineObject->start();
        loop().advance(600);
        engineObject->stop(true);
        if (mail && mail->cardList()) mail->cardList()->validate();
        expectLayoutOk(root, where, kStrictLayout);
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The caller's line goes
    // into the message because the failure would otherwise point here.
    void tapShown(engine::display::DisplayObject* object, int line) {
        ASSERT_NE(object, nullptr) << "line " << line;
        ASSERT_NE(object->stage(), nullptr) << "not shown, line " << line;
        tapOn(object);
    }
    // Tabs count from 0, and the index is not checked, so it must name an existing button. The
    // listing sent by the choice has been answered when this returns.
    void tab(int i) {
        tapShown(mail->laber()->btns()[static_cast<size_t>(i)].get(), __LINE__);
        settle();
    }
    // An item without a record counts as 0, so a before and after comparison also works for a
    // player who never held it.
    static int32_t held(int id) {
        auto vo = game::managers::ItemManager::gi().getAItemVo(id);
        return vo ? vo->num : 0;
    }

    // Null until the test has opened the mail; not owned here.
    TransferLetterScene* mail = nullptr;
};

TEST_F(MailFlowTest, TheWelcomeRewardIsCollectedAndTheVipViewOpensFromTheDetail) {
    withGameServer();
    enterAsNewPlayer("mail-flow", {{"name", "Mei"}}, true);
    closeActivityList();

    auto* side = game::ui::baseUI::MainSetting::gi();
    // The button is found by the handler it calls, not by its place, so moving it on the page does
    // not break this step.
    auto* button = buttonWith(
        side, platform::Function::weak(side, &game::ui::baseUI::MainSetting::onSendMsgClick));
    ASSERT_NE(button, nullptr);
    tapShown(button, __LINE__);
    settle();
    auto* controller = SceneController::gi();
    mail = dynamic_cast<TransferLetterScene*>(controller->scene("sendMsg"));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(controller->currentSnece, mail);
    // The first listing is sent by opening the mail, without a tab being chosen; the later total
    // builds on this one.
    EXPECT_EQ(count(serverLog(), "/notice/get_notice_list"), 1u);
    ASSERT_EQ(mail->shownRows(), 1u) << "the welcome notice";
    EXPECT_TRUE(mail->row(0)->collectShown());
    checkLayout(Global::gameLayer.get(), "mail, system notices");

    // The window test taps the collect button and the tabs at these points.
    auto centre = [](engine::display::DisplayObject* o) {
        // The bounds are taken in stage coordinates and the centre is rounded to whole pixels.
        // `lround` gives `long`, hence the L on the expected numbers below.
        const auto b = o->getBounds(o->stage());
        return std::make_pair(std::lround(b.x + b.width / 2), std::lround(b.y + b.height / 2));
    };
    EXPECT_EQ(centre(mail->row(0)->batBtn()), std::make_pair(565L, 343L));
    EXPECT_EQ(centre(mail->laber()->btns()[1].get()), std::make_pair(276L, 172L));
    EXPECT_EQ(centre(mail->laber()->btns()[2].get()), std::make_pair(442L, 172L));
    // Read before the claim, so that the later check rests on the gain of 2 and not on what a new
    // player starts with.
    const int32_t before = held(1009);
    // Two quick taps claim once.
    doubleTapOn(mail->row(0)->batBtn());
    settle();
    EXPECT_EQ(count(serverLog(), "/notice/get_reward"), 1u);
    EXPECT_FALSE(mail->row(0)->collectShown());
    EXPECT_EQ(held(1009), before + 2);
    auto* rewards = game::ui::windows::ReceiveAwardPopUp::current();
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->shownRows(), 3);
    ASSERT_NE(rewards->stage(), nullptr);
    checkLayout(Global::windowLayer.get(), "the collected rewards");
    EXPECT_EQ(centre(rewards->closeBtnb()), std::make_pair(320L, 832L));
    // The rewards window has to go before the tabs beneath it are used again.
    tapClose(rewards);
    expectClientMatchesServer("the welcome reward collected");

    // The other tabs; the server keeps the notice collected.
    tab(1);
    EXPECT_EQ(mail->shownRows(), 0u);
    checkLayout(Global::gameLayer.get(), "mail, battle notices");
    tab(2);
    EXPECT_EQ(mail->shownRows(), 0u) << "a friend request is no plain message";
    checkLayout(Global::gameLayer.get(), "mail, messages");
    tab(0);
    ASSERT_EQ(mail->shownRows(), 1u);
    // Four listings: one from opening the mail and one for each of the three tab choices, 1, 2 and
    // 0.
    EXPECT_EQ(count(serverLog(), "/notice/get_notice_list"), 4u);
    EXPECT_FALSE(mail->row(0)->collectShown());
    {
        // The block closes this second view of the player database before the flow goes on using
        // the server.
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        // The open id is kept as text, while the store looks players up by number.
        const auto stored = players.player(std::stoll(*ApiLoader::openId));
        ASSERT_TRUE(stored.has_value());
        // The stored record is read as well as the screen, because a hidden collect button alone
        // would not show that the server booked the claim.
        EXPECT_EQ((*stored)["notices"]["list"][0]["is_read"], 1);
    }

    // The VIP privileges from the player detail popup's VIP line.
    tapOn(game::ui::baseUI::MainHeader::gi());
    // The popup is fetched after the tap that creates it, and the pointer is used again at the
    // end: the detail must stay open beneath the VIP view.
    auto* detail = game::ui::baseUI::UserDetailInfo::current();
    ASSERT_NE(detail, nullptr);
    checkLayout(Global::windowLayer.get(), "the player detail with its VIP link");
    tapShown(detail->vipLink(), __LINE__);
    auto* vip = ViewVIPRightPan::current();
    ASSERT_NE(vip, nullptr);
    // Every level that opens a gate: VIP 1 opens none.
    EXPECT_EQ(vip->blockCount(), 11u);
    saveShot(engineObject.get(), "vip-privileges");
    // The list is validated here by hand because `checkLayout` only validates the mail's own list.
    vip->cardList()->validate();
    checkLayout(vip, "the VIP privileges");
    tapShown(vip->closeBtn(), __LINE__);
    EXPECT_EQ(ViewVIPRightPan::current(), nullptr);
    // Closing the VIP view has left the detail standing, so it needs a close of its own.
    tapClose(detail);
    EXPECT_EQ(game::ui::baseUI::UserDetailInfo::current(), nullptr);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
