/*
 * Drives the shop and the bag by taps against the local server, and checks client state, the
 * layout and the server's request log after the steps. Both screens show their items in one list
 * object, StoreList::gi(), which moves from screen to screen, so its parent and item type tell who
 * holds it. A step that sends a request is followed by settle(), and awaitList() must come before
 * rows are looked up, since rowOf() reads what the list holds at that moment. The runs end by
 * comparing the client's state with the server's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/LayoutCheck.h"
#include "game/ListRows.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/bag/GetAwardPopUp.h"
#include "game/gameScene/bag/PackageScene.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/store/StoreList.h"
#include "game/gameScene/store/StorePropsPanel.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/managers/ItemManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AlertManager.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/SelectNumWindow.h"
#include "platform/dialogs/NativeDialog.h"
#include "tools/server/ItemRoutes.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::SceneController;
using game::gameScene::bag::GetAwardPopUp;
using game::gameScene::bag::PackageScene;
using game::gameScene::store::StoreList;
using game::gameScene::store::StorePropsItem;
using game::gameScene::store::StorePropsPanel;
using game::gameScene::store::StoreScene;
using game::managers::ItemManager;
using game::net::ApiLoader;
using game::ui::windows::DialoguePopUp;
using game::ui::windows::SelectNumWindow;

// A new player of the local server (tutorial ended) in the shop and the bag, started through
// the program's own wiring.
class ShopFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().advance(600);  // the spinner fades out
    }
    StoreScene* store() const {
        // The cast gives null while the scene field is empty or holds another type, which is why
        // the tests assert on the result before the first use.
        return dynamic_cast<StoreScene*>(SceneController::gi()->_storeScene);
    }
    PackageScene* bag() const {
        return dynamic_cast<PackageScene*>(SceneController::gi()->_packageScene);
    }
    // Waits for the shared list to show its rows.
    void awaitList() {
        waitFor([] { return StoreList::gi()->cardList()->visible(); });
        loop().runFrames(2);
    }
    // The row of the shared list that shows an item, or null.
    static StorePropsItem* rowOf(int32_t itemId) {
        // Relies on row i standing for entry i of listData(). A row may have no item yet, so
        // itemVO() is tested before its id is read. The pointer belongs to the list; look the row
        // up again after the list has been refilled or moved.
        auto* list = StoreList::gi();
        for (size_t i = 0; i < list->listData().size(); ++i)
            if (list->row(i)->itemVO() && list->row(i)->itemVO()->itemId == itemId)
                return list->row(i);
        return nullptr;
    }
    // Taps a row's button, first scrolling the list so that the row is on screen.
    void tapRow(StorePropsItem* row, bool open = false) {
        // A row without a stage cannot be tapped, so the list is scrolled first and the row's
        // stage is checked before the tap. The row must not be null: its index is read at once.
        auto* list = StoreList::gi()->cardList();
        engineObject->start();
        loop().runFrames(2);
        // Rows are taken as 210 apart, so row 3 asks for position 630. Near the end the clamp
        // wins: with a maximum of 500 the list stops at 500 and the row lies lower on the screen
        // instead of at the top.
        list->setVerticalScrollPosition(
            std::min(row->index * 210.0, list->maxVerticalScrollPosition()));
        list->validate();
        engineObject->start();
        loop().runFrames(2);
        // A failed ASSERT returns from this helper alone; the calling test runs on and reports its
        // own failures as well.
        ASSERT_NE(row->stage(), nullptr)
            << "row " << row->index << " is not on the screen; scrolled to "
            << list->verticalScrollPosition() << " of " << list->maxVerticalScrollPosition();
        // The casts give both branches of the conditional one common type.
        tapOn(open ? static_cast<engine::display::DisplayObject*>(row->openBtn())
                   : static_cast<engine::display::DisplayObject*>(row->buyBtn()));
    }
    static int32_t held(int32_t itemId) {
        // An item without a record counts as 0, so the tests can compare counts before a first
        // purchase and after the last piece is used.
        auto vo = ItemManager::gi().getAItemVo(itemId);
        return vo ? vo->num : 0;
    }
};

TEST_F(ShopFlowTest, BuyAKeyViewTheBagOpenABoxRenameAndBuyAgainInTheStore) {
    // The steps build on each other: the key bought in the store lands in the bag that is opened
    // next, and the request counts run on from the start of the test. Moving a step changes the
    // numbers expected further down.
    withGameServer();
    // The name matters later: the rename step types the same one to get a refusal.
    enterAsNewPlayer("shop-flow", {{"name", "Shopper"}}, true);
    // The day's activities open after the login.
    closeActivityList();
    tapFooter(3);
    settle();
    ASSERT_NE(store(), nullptr);
    tapOn(store()->recLab()->btns()[1].get());
    settle();
    EXPECT_EQ(count(serverLog(), "/item/getShopItems"), 1u);
    awaitList();
    // The parent shows that the shared list now hangs in the store's panel; the same check with
    // the bag's panel follows once the bag is open.
    EXPECT_EQ(StoreList::gi()->parent(), store()->props()->display());
    expectLayoutOk(Global::gameLayer.get(), "the shop's props", kStrictLayout);
    tapOn(store()->recLab()->btns()[2].get());
    awaitList();
    EXPECT_EQ(StoreList::gi()->itemType(), StorePropsItem::GIFT);
    EXPECT_EQ(count(serverLog(), "/item/getShopItems"), 1u) << "the lists are asked for once";
    expectLayoutOk(Global::gameLayer.get(), "the shop's gift packs", kStrictLayout);
    // Leaves the props tab as the last one chosen, which the return to the store relies on further
    // down.
    tapOn(store()->recLab()->btns()[1].get());
    awaitList();

    // Buy a wood key: the chooser, then the dialogue, then the bag.
    const int32_t keys = held(1008);
    // Only a drop in silver is checked, not the amount, so the test does not depend on the key's
    // price.
    const int32_t silver = game::managers::UserInfo::gi().money;
    auto* keyRow = rowOf(1008);
    ASSERT_NE(keyRow, nullptr);
    tapRow(keyRow);
    auto* chooser = SelectNumWindow::current();
    ASSERT_NE(chooser, nullptr);
    // An existing window is not yet a shown one, so its parent is checked too.
    ASSERT_NE(chooser->parent(), nullptr);
    expectLayoutOk(chooser, "the quantity chooser", kStrictLayout);
    // Confirmed without touching the number, so the chooser has to start at one: the count below
    // rises by exactly 1.
    tapOn(chooser->sureBtn());
    settle();
    EXPECT_EQ(held(1008), keys + 1);
    EXPECT_LT(game::managers::UserInfo::gi().money, silver);
    auto* dialogue = DialoguePopUp::current();
    ASSERT_NE(dialogue, nullptr);
    expectLayoutOk(dialogue, "the purchase dialogue", kStrictLayout);
    // The left button leads to the bag; the right one stays in the store to buy on, as the second
    // test does.
    tapOn(dialogue->leftBtn());
    settle();
    ASSERT_NE(bag(), nullptr);
    EXPECT_EQ(SceneController::gi()->currentSnece, SceneController::gi()->_packageScene);
    awaitList();
    EXPECT_EQ(StoreList::gi()->parent(), bag()->propPanel());
    EXPECT_EQ(StoreList::gi()->itemType(), StorePropsItem::BAG);
    expectLayoutOk(Global::gameLayer.get(), "the bag", kStrictLayout);

    // Open the wood box with one of the keys: both counts drop, the award popup shows.
    auto* boxRow = rowOf(1004);
    ASSERT_NE(boxRow, nullptr);
    // Both counts are read just before the tap because one use must lower each of them by exactly
    // one.
    const int32_t boxes = held(1004);
    const int32_t woodKeys = held(1008);
    tapRow(boxRow);
    settle();
    EXPECT_EQ(count(serverLog(), "/item/useItem"), 1u);
    EXPECT_EQ(held(1004), boxes - 1);
    EXPECT_EQ(held(1008), woodKeys - 1);
    auto* popUp = GetAwardPopUp::current();
    ASSERT_NE(popUp, nullptr);
    waitFor([popUp] { return popUp->cardList()->visible(); });
    EXPECT_NE(popUp->parent(), nullptr);
    EXPECT_EQ(popUp->shownUpper(), 1u) << "the gold above";
    EXPECT_GE(popUp->shownLower(), 1u) << "the rewards below";
    EXPECT_EQ(popUp->rowIcon(true, 0)->imgKey(), "props_1031");
    loop().runFrames(2);
    expectLayoutOk(popUp, "the award popup", kStrictLayout);
    tapOn(popUp->closeBtnb());
    // The popup is still read after it was closed, so closing may take it off the screen but must
    // not destroy it.
    EXPECT_EQ(popUp->parent(), nullptr);
    awaitList();
    EXPECT_EQ(rowOf(1004), nullptr) << "the used-up box is no longer listed";

    // Renaming: a taken name keeps the card; a free one takes it.
    auto* renameRow = rowOf(1013);
    ASSERT_NE(renameRow, nullptr);
    tapRow(renameRow);
    ASSERT_NE(bag()->namePan(), nullptr);
    ASSERT_NE(DialoguePopUp::current(), nullptr);
    expectLayoutOk(DialoguePopUp::current(), "the rename dialogue", kStrictLayout);
    // The name box opens the native text input, shown on the program's stage.
    platform::dialogs::NativeDialog::setStage(nativeStage.get());
    tapOn(bag()->namePan()->nameTf());
    typeText("Shopper");
    tapOn(DialoguePopUp::current()->leftBtn());
    settle();
    // The typed name is the player's own, which counts as taken. The card is spent by an accepted
    // change, not by the attempt.
    EXPECT_EQ(held(1013), 1) << "a refused name keeps the card";
    EXPECT_EQ(game::managers::UserInfo::gi().name, "Shopper");
    // Kept just to compare addresses with the panel of the next opening; nothing is read through
    // it.
    auto* firstPan = bag()->namePan();
    tapRow(rowOf(1013));
    EXPECT_NE(bag()->namePan(), firstPan) << "a new panel at every opening";
    tapOn(bag()->namePan()->nameTf());
    typeText("新名字");
    expectLayoutOk(DialoguePopUp::current(), "the rename dialogue with a new name", kStrictLayout);
    tapOn(DialoguePopUp::current()->leftBtn());
    settle();
    // setStage() was given a plain pointer to a stage the fixture owns, so it is taken back before
    // the fixture is torn down.
    platform::dialogs::NativeDialog::setStage(nullptr);
    EXPECT_EQ(held(1013), 0);
    EXPECT_EQ(game::managers::UserInfo::gi().name, "新名字");
    // Two requests, the refused and the accepted one: the refusal came from the server and not
    // from a check in the client.
    EXPECT_EQ(count(serverLog(), "/user/changeName"), 2u);

    // Back in the store, a buy tap reaches the store's panel.
    tapFooter(3);
    settle();
    awaitList();
    EXPECT_EQ(StoreList::gi()->parent(), store()->props()->display());
    // The list was of the BAG kind in between, so coming back has to set the kind again as well as
    // the parent.
    EXPECT_EQ(StoreList::gi()->itemType(), StorePropsItem::STORE) << "the tab chosen last";
    tapRow(rowOf(1008));
    ASSERT_NE(SelectNumWindow::current(), nullptr);
    EXPECT_NE(SelectNumWindow::current()->parent(), nullptr);
    // As the row's buttons are shared with the bag, the id kept by the store's panel proves that
    // the tap was handled here.
    EXPECT_EQ(dynamic_cast<StorePropsPanel*>(store()->props())->selectId(), 1008);
    EXPECT_EQ(count(serverLog(), "/item/getShopItems"), 1u);
    tapClose(SelectNumWindow::current());
    // However much silver there is, the chooser offers no more than one purchase may count.
    auto& user = game::managers::UserInfo::gi();
    const int32_t silverHeld = user.money;
    // Changes the client's balance alone. With this much silver the price no longer sets the
    // limit, so the chooser's maximum has to come from MAX_COUNT.
    user.money = 100000000;
    tapRow(rowOf(1008));
    ASSERT_NE(SelectNumWindow::current(), nullptr);
    EXPECT_EQ(SelectNumWindow::current()->maxNumber(), game::managers::ItemManager::MAX_COUNT);
    // The client's limit and the server's are separate constants and have to be changed together.
    EXPECT_EQ(game::managers::ItemManager::MAX_COUNT, tools::server::ItemRoutes::maxCount);
    tapClose(SelectNumWindow::current());
    // Without this the comparison with the server at the end would find the raised balance.
    user.money = silverHeld;

    // And back in the bag (the home page's side button), a use tap reaches the bag: the inheritance
    // medicine leads to the card office, unused.
    tapHome();
    loop().advance(2000);
    tapSide(&game::ui::baseUI::MainSetting::onPackageClick);
    settle();
    awaitList();
    EXPECT_EQ(StoreList::gi()->parent(), bag()->propPanel());
    const int32_t medicines = held(1010);
    // With none held there would be no row to tap, and tapRow() needs one.
    ASSERT_GE(medicines, 1);
    tapRow(rowOf(1010));
    settle();
    EXPECT_EQ(SceneController::gi()->currentSnece, SceneController::gi()->_cardOfficeScene);
    EXPECT_EQ(held(1010), medicines);
    // Still the one request from the wood box: the medicine sent none.
    EXPECT_EQ(count(serverLog(), "/item/useItem"), 1u);
    expectLayoutOk(Global::gameLayer.get(), "the card office from the bag", kStrictLayout);
    expectClientMatchesServer("the end");
}

// A first purchase of a kind is booked with the server's whole record: a bought iron box and
// its key show on the bag's treasure tab, the box opens ("打开") and takes its key along.
TEST_F(ShopFlowTest, AFirstPurchaseIsBookedWholeAndABoughtBoxOpensWithItsKey) {
    withGameServer();
    enterAsNewPlayer("shop-first", {{"name", "Newbuy"}}, true);
    closeActivityList();
    tapFooter(3);
    settle();
    tapOn(store()->recLab()->btns()[1].get());
    settle();
    awaitList();
    // Both counts must start at zero, or the purchase would raise an existing record instead of
    // creating one, which is the case tested here.
    ASSERT_EQ(held(1003), 0);
    ASSERT_EQ(held(1007), 0);
    for (int32_t item : {1003, 1007}) {
        auto* row = rowOf(item);
        ASSERT_NE(row, nullptr) << item;
        tapRow(row);
        ASSERT_NE(SelectNumWindow::current(), nullptr);
        // Two quick taps buy once.
        doubleTapOn(SelectNumWindow::current()->sureBtn());
        settle();
        EXPECT_EQ(held(item), 1) << item;
        ASSERT_NE(DialoguePopUp::current(), nullptr);
        // After the box the right button returns to the store for the key. After the key the
        // dialogue is left open on purpose, because the step to the bag taps its left button.
        if (item == 1003) {
            tapOn(DialoguePopUp::current()->rightBtn());  // buys on
            awaitList();
        }
    }
    // Four taps on the sure button, two for each item, must come to two requests.
    EXPECT_EQ(count(serverLog(), "/item/buyItem"), 2u) << "one purchase each";
    auto box = ItemManager::gi().getAItemVo(1003);
    // The type and name can only be right if the record was booked whole; a count alone would pass
    // the check in the loop above.
    EXPECT_EQ(box->type, ItemManager::TREASURE);
    EXPECT_FALSE(box->name.empty());
    expectClientMatchesServer("after the first purchases");

    tapOn(DialoguePopUp::current()->leftBtn());  // to the bag
    settle();
    ASSERT_NE(bag(), nullptr);
    tapOn(bag()->laber()->btns()[1].get());
    awaitList();
    auto* boxRow = rowOf(1003);
    ASSERT_NE(boxRow, nullptr) << "the treasure tab lists the bought box";
    ASSERT_NE(rowOf(1007), nullptr) << "and its key";
    {
        auto* list = StoreList::gi();
        // Scrolled to the top so that the first row drawn is row 0 and the drawn rows can be
        // matched with the list's rows by index.
        list->cardList()->setVerticalScrollPosition(0);
        const auto drawn = expectRowsFollowData(list->cardList(), "content", "the treasure tab");
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], list->row(i)) << "row " << i;
    }
    EXPECT_EQ(boxRow->buyBtn()->text(), game::tools::Lang::gi().getBtn("open"));
    expectLayoutOk(Global::gameLayer.get(), "the bag's treasure tab", kStrictLayout);
    tapRow(boxRow);
    settle();
    EXPECT_EQ(held(1003), 0);
    EXPECT_EQ(held(1007), 0) << "the key went with the box";
    // The popup is optional here: if one is up it is awaited and closed, and the test goes on
    // either way.
    if (auto* popUp = GetAwardPopUp::current()) {
        waitFor([popUp] { return popUp->cardList()->visible(); });
        tapOn(popUp->closeBtnb());
    }
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
