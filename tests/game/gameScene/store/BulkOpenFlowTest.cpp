/*
 * Plays one long session through the real screens against a local server: buying in the store,
 * opening in the bag, then the mail. The helpers carry the rhythm: tap a control, settle() until
 * requests and tweens are over, then check() the layout and save a picture. Store and bag show
 * their rows through the same StoreList, so awaitList() and shownRow() serve both. The steps build
 * on one another: the purchases supply what the bag opens, and held() compares the counts before
 * and after. At two points the client's state is also compared with the server's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/LayoutCheck.h"
#include "game/ScreenShot.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/bag/GetAwardPopUp.h"
#include "game/gameScene/bag/PackageScene.h"
#include "game/gameScene/letter/TransferLetterScene.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/store/StoreList.h"
#include "game/gameScene/store/StorePropsPanel.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/managers/ItemManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/SelectNumWindow.h"
#include "tools/server/ServerOptions.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::SceneController;
using game::gameScene::bag::GetAwardPopUp;
using game::gameScene::bag::PackageScene;
using game::gameScene::letter::TransferLetterScene;
using game::gameScene::store::StoreList;
using game::gameScene::store::StorePropsItem;
using game::gameScene::store::StoreScene;
using game::managers::ItemManager;
using game::net::ApiLoader;
using game::ui::windows::DialoguePopUp;
using game::ui::windows::SelectNumWindow;

// The store, the bag and the mail pass every report of the check.
const LayoutCheck& kStoreDrawn = kStrictLayout;

// A new player at VIP level 5 (a development option of the local server), started through the
// program's own wiring, buys thirteen bronze boxes and thirteen of their keys in the store, opens
// the thirteen at once in the bag and reads the award popup's count, then looks at the mail.
// Every control is tapped where it is drawn.
class BulkOpenFlowTest : public StartUpFixture {
protected:
    // Requests are waited for first, since their replies may start new animations. The engine runs
    // just for the advance and is stopped again, so the picture stands still for the checks that
    // follow.
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        engineObject->start();
        loop().advance(600);  // the spinner fades out, tweens end
        engineObject->stop(true);
    }
    // Settles by itself, so callers need no settle() before it; the text serves both as the label
    // of a failure and as the name of the picture.
    void check(engine::display::DisplayObject* root, const std::string& where) {
        settle();
        expectLayoutOk(root, where, kStoreDrawn);
        saveShot(engineObject.get(), where);
    }
    // The renderer of the list's item, scrolled into view as a finger would, or null.
    engine::display::DisplayObject* listRow(toolkit::controls::List* list, int32_t index) {
        // An index past the end gives null like a missing list, which leaves it to the caller to
        // assert.
        if (!list || !list->dataProvider() || index >= list->dataProvider()->length())
            return nullptr;
        // The list is brought up to date before it is asked for a renderer, as pending changes
        // could still alter its rows.
        list->validate();
        const platform::Value item = list->dataProvider()->getItemAt(index);
        auto* port = list->dataViewPortForTesting();
        auto* row =
            dynamic_cast<engine::display::DisplayObject*>(port->rendererForItem(item, index));
        // Both rectangles are taken in stage coordinates so that they can be compared. The far
        // corner is tested one pixel inside: a row from 0 to 100 has its last pixel at 99, and 100
        // itself would already count as outside.
        const auto inView = [list](engine::display::DisplayObject* shown) {
            if (!shown || !shown->stage()) return false;
            const auto bounds = shown->getBounds(list->stage());
            const auto port = list->getBounds(list->stage());
            return port.contains(bounds.x, bounds.y) &&
                   port.contains(bounds.right() - 1, bounds.bottom() - 1);
        };
        // A renderer may be missing or partly cut off before the scroll. Afterwards it is looked
        // up again, because the list may give the item another renderer, and the result can still
        // be null.
        if (!inView(row)) {
            list->scrollToDisplayIndex(index);
            list->validate();
            engineObject->start();
            loop().runFrames(2);
            engineObject->stop(true);
            list->validate();
            row = dynamic_cast<engine::display::DisplayObject*>(port->rendererForItem(item, index));
        }
        return row;
    }
    void tapClose(game::ui::windows::BasePopUp* popup) {
        // A failed ASSERT in a helper leaves the helper and not the test, so the test runs on to
        // its own next check.
        ASSERT_NE(popup, nullptr);
        // Not every popup shows the big close button; it is tapped when it is visible and on the
        // stage, otherwise the other one is.
        auto* big = popup->closeBtnb();
        tapOn(big && big->visible() && big->stage()
                  ? static_cast<engine::display::DisplayObject*>(big)
                  : popup->closeBtn());
    }
    StoreScene* store() const {
        return dynamic_cast<StoreScene*>(SceneController::gi()->_storeScene);
    }
    PackageScene* bag() const {
        return dynamic_cast<PackageScene*>(SceneController::gi()->_packageScene);
    }
    // The list is hidden until its content is ready, and two more frames let the rows be placed
    // before they are looked for.
    void awaitList() {
        waitFor([] { return StoreList::gi()->cardList()->visible(); });
        loop().runFrames(2);
    }
    // The shared list's row of the item, scrolled into view as a finger would, or null.
    StorePropsItem* shownRow(int32_t itemId) {
        auto* list = StoreList::gi();
        for (size_t i = 0; i < list->listData().size(); ++i) {
            auto* row = list->row(i);
            // Rows without an item are skipped before their id is read.
            if (!row->itemVO() || row->itemVO()->itemId != itemId) continue;
            // Row i begins at i times 210, so row 3 scrolls to 630. The cap matters for the last
            // rows, whose own offset would lie beyond the end of the scroll range.
            auto* view = list->cardList();
            // Rows are 200 high, 10 apart.
            view->setVerticalScrollPosition(
                std::min(static_cast<double>(i) * 210, view->maxVerticalScrollPosition()));
            view->validate();
            engineObject->start();
            loop().runFrames(2);
            engineObject->stop(true);
            // A row that is still off the stage counts as not found, since a tap needs a place
            // where the row is drawn.
            return row->stage() ? row : nullptr;
        }
        return nullptr;
    }
    // Buys count of the item through the quantity chooser's step buttons.
    void buy(int32_t itemId, int32_t count) {
        auto* row = shownRow(itemId);
        ASSERT_NE(row, nullptr) << "no row of " << itemId;
        tapOn(row->buyBtn());
        auto* chooser = SelectNumWindow::current();
        ASSERT_NE(chooser, nullptr);
        check(chooser, "the quantity chooser");
        // Counts in tens from the chooser's starting 1, then in ones. For 13, one big step leads
        // to 11, the next would pass the goal (11 + 10 > 13), and two single steps finish.
        for (int32_t n = 1; n + 10 <= count; n += 10) tapOn(chooser->addaddBtn());
        // At most ten single taps: if the chooser stops rising, the loop ends and the assertion
        // below reports the number reached.
        for (int32_t taps = 0; taps < 10 && chooser->number() < count; ++taps)
            tapOn(chooser->addBtn());
        ASSERT_EQ(chooser->number(), count);
        tapOn(chooser->sureBtn());
        settle();
    }
    // An item the player does not have has no record, which counts as 0.
    static int32_t held(int32_t itemId) {
        auto vo = ItemManager::gi().getAItemVo(itemId);
        return vo ? vo->num : 0;
    }
};

TEST_F(BulkOpenFlowTest, ThirteenBoxesBoughtAreOpenedAtOnceAtVipFiveAndThePopupCountsThem) {
    // The options are adjusted before withGameServer(), because the server is started with them.
    adjustServer = [](tools::server::ServerOptions& options) { options.newPlayerVip = 5; };
    withGameServer();
    enterAsNewPlayer("bulk-open", {{"name", "Opener"}}, true);
    settle();
    if (auto* pan = game::gameScene::setting::ActivityPan::current()) tapClose(pan);
    settle();

    // The store from the footer, its props tab.
    auto* footer = game::ui::baseUI::MainFooter::gi();
    auto* storeEntry = listRow(footer->list.get(), footer->store);
    ASSERT_NE(storeEntry, nullptr);
    tapOn(storeEntry);
    settle();
    ASSERT_NE(store(), nullptr);
    // Having a store scene does not prove that it is on show, so the current scene is compared
    // too.
    ASSERT_EQ(SceneController::gi()->currentSnece, SceneController::gi()->_storeScene);
    check(Global::gameLayer.get(), "the store's recruitment");
    tapOn(store()->recLab()->btns()[1].get());
    settle();
    awaitList();
    check(Global::gameLayer.get(), "the store's props");

    // The mystery pack is listed, and its buy button only says so.
    auto* mystery = shownRow(1012);
    ASSERT_NE(mystery, nullptr) << "the shop lists 1012";
    tapOn(mystery->buyBtn());
    // The chooser may exist from earlier without being shown. Both no chooser and one without a
    // parent give null here, and either means that nothing opened.
    EXPECT_EQ(SelectNumWindow::current() ? SelectNumWindow::current()->parent() : nullptr, nullptr)
        << "no chooser for an item not sold";
    auto* fly = game::tools::AlertManager::gi()->langTf();
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->text(), game::tools::Lang::gi().getSentence("actionnoopen"));

    // Thirteen bronze boxes, "continue", thirteen bronze keys, "view": the bag.
    const int32_t boxes = held(1003), keys = held(1007);
    buy(1003, 13);
    EXPECT_EQ(held(1003), boxes + 13);
    ASSERT_NE(DialoguePopUp::current(), nullptr);
    check(DialoguePopUp::current(), "the purchase dialogue");
    tapOn(DialoguePopUp::current()->rightBtn());
    settle();
    buy(1007, 13);
    EXPECT_EQ(held(1007), keys + 13);
    ASSERT_NE(DialoguePopUp::current(), nullptr);
    tapOn(DialoguePopUp::current()->leftBtn());
    settle();
    ASSERT_NE(bag(), nullptr);
    ASSERT_EQ(SceneController::gi()->currentSnece, SceneController::gi()->_packageScene);
    awaitList();
    check(Global::gameLayer.get(), "the bag");

    // The boxes' tab: the box row offers to open the thirteen at once.
    tapOn(bag()->laber()->btns()[1].get());
    settle();
    awaitList();
    check(Global::gameLayer.get(), "the bag's boxes and keys");
    auto* boxRow = shownRow(1003);
    ASSERT_NE(boxRow, nullptr) << "the bought boxes are on the boxes' tab";
    ASSERT_TRUE(boxRow->openBtn()->visible());
    // A box takes one key, so the smaller count decides. Starting with 2 boxes and no keys, 15
    // boxes and 13 keys would offer 13 and leave 2 boxes.
    EXPECT_EQ(boxRow->openNum(), boxes + 13 < keys + 13 ? boxes + 13 : keys + 13);
    // Read before the tap, because opening changes the counts on which the row's number rests.
    const int32_t opened = boxRow->openNum();
    tapOn(boxRow->openBtn());
    settle();
    EXPECT_EQ(held(1003), boxes + 13 - opened);
    EXPECT_EQ(held(1007), keys + 13 - opened);
    auto* popUp = GetAwardPopUp::current();
    ASSERT_NE(popUp, nullptr);
    ASSERT_NE(popUp->parent(), nullptr);
    // The popup can be attached before its awards are shown, so its list is awaited before the
    // text and the layout are checked.
    waitFor([popUp] { return popUp->cardList()->visible(); });
    EXPECT_EQ(popUp->nameInfo()->text(),
              game::tools::Lang::gi().getSentence("opennum", {platform::Value(opened)}))
        << "the popup counts what was opened";
    // This expects the number itself in the sentence. It relies on the new player starting without
    // boxes or without keys: with one of each, 14 would be opened.
    EXPECT_NE(popUp->nameInfo()->text().find("13"), std::string::npos);
    check(popUp, "the award popup");
    tapClose(popUp);
    settle();
    EXPECT_EQ(popUp->parent(), nullptr);
    expectClientMatchesServer("after opening thirteen boxes at once");

    // Home, then the mail from the side button.
    tapOn(footer->_listSpr->getChildByName("home"));
    settle();
    auto* side = game::ui::baseUI::MainSetting::gi();
    // The mail button is recognised by what it calls: a weak binding of the same object and method
    // compares equal to the button's own callback, whatever its place or label.
    const auto onMail =
        platform::Function::weak(side, &game::ui::baseUI::MainSetting::onSendMsgClick);
    // A std::function and not auto, because the lambda calls itself by name. It searches depth
    // first and returns the first match, or null when the whole tree has none.
    std::function<engine::display::DisplayObject*(engine::display::DisplayObject*)> find =
        [&](engine::display::DisplayObject* at) -> engine::display::DisplayObject* {
        if (auto* button = dynamic_cast<game::tools::BaseButton*>(at))
            if (button->callBackFunc() == onMail) return button;
        if (auto* container = dynamic_cast<engine::display::DisplayObjectContainer*>(at))
            for (int i = 0; i < container->numChildren(); ++i)
                if (auto* found = find(container->getChildAt(i))) return found;
        return nullptr;
    };
    auto* mailButton = find(side);
    ASSERT_NE(mailButton, nullptr);
    tapOn(mailButton);
    settle();
    auto* mail = dynamic_cast<TransferLetterScene*>(SceneController::gi()->scene("sendMsg"));
    ASSERT_NE(mail, nullptr);
    ASSERT_EQ(SceneController::gi()->currentSnece, mail);
    // The mail's list may be absent; when there is one, it is laid out now so that the check
    // measures its final rows.
    if (mail->cardList()) mail->cardList()->validate();
    check(Global::gameLayer.get(), "the mail");
    expectClientMatchesServer("after the purchases and the opening");
}

}  // namespace
}  // namespace game_test
