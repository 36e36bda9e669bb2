/*
 * Drives the one shared StoreList through its STORE, BAG and GIFT modes and, in the last test,
 * through StorePropsPanel. A test first sets what a fill draws on (items held, VIP level, cached
 * pictures), then calls initListData and reads the rows and icons by index. The list is a single
 * object that keeps its rows between fills, so the order of fills inside a test matters, and a row
 * pointer taken before one fill is still used after the next. Taps come back through buyCallBack
 * and useCallBack, which the fixture records as presses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/gameScene/store/ShopFixture.h"
#include "game/gameScene/store/StorePropsPanel.h"
#include "game/managers/VipManager.h"
#include "game/tools/AlertManager.h"

namespace game_test {
namespace {

using game::managers::ItemManager;
using game::managers::UserInfo;

class StoreListTest : public ShopFixture {
protected:
    // The bag's items as the bag lists them.
    static std::vector<platform::Ref<ItemVo>> bagItems() {
        return ItemManager::gi().returnItemType();
    }
    // A press as the list's callbacks get it.
    struct Press {
        // Names the callback that fired, "buy" or "use"; an id of -1 stands for a press that came
        // without an item.
        std::string to;
        int32_t id;
        int32_t index;
        int32_t count;
    };
    // Both callbacks capture this fixture while the list is shared, so they may be called only
    // while the test that set them is running. Presses are kept in the order they arrive, which
    // the tap test relies on.
    void recordPresses() {
        StoreList::gi()->buyCallBack = [this](const platform::Ref<ItemVo>& vo, int32_t i,
                                              int32_t n) {
            presses.push_back({"buy", vo ? vo->id : -1, i, n});
        };
        StoreList::gi()->useCallBack = [this](const platform::Ref<ItemVo>& vo, int32_t i,
                                              int32_t n) {
            presses.push_back({"use", vo ? vo->id : -1, i, n});
        };
    }
    std::vector<Press> presses;
};

// The list stays hidden until the icons of the current fill have all settled, and a failure
// settles an icon just as a picture does. With three rows, two completions leave it hidden and the
// failing third opens it.
TEST_F(StoreListTest, TheListShowsOnceEveryIconIsPlacedOrFailedAndAnEmptyListAtOnce) {
    auto* list = StoreList::gi();
    list->initListData({shopVo(1001, 3), shopVo(1002, 3), shopVo(1003, 3)}, StorePropsItem::STORE);
    EXPECT_FALSE(listShown());
    iconLoader(0)->complete();
    iconLoader(1)->complete();
    EXPECT_FALSE(listShown());
    // The rows reach the list control when the gate opens and not before, so the length is still 0
    // with two of three icons done.
    EXPECT_EQ(list->cardList()->dataProvider()->length(), 0);
    iconLoader(2)->fail();
    EXPECT_TRUE(listShown()) << "a picture that cannot load does not hold the list back";
    EXPECT_EQ(list->cardList()->dataProvider()->length(), 3);
    // A late picture of an earlier rebuild counts for nothing.
    list->initListData({shopVo(1004, 3), shopVo(1005, 4)}, StorePropsItem::STORE);
    EXPECT_FALSE(listShown());
    iconLoader(0)->complete();
    // The first loader delivers again after it has completed. With two rows waiting, that must not
    // pass for the second arrival, so the list stays hidden until iconLoader(1) completes.
    iconLoader(0)->deliver("props_1004");
    EXPECT_FALSE(listShown());
    iconLoader(1)->complete();
    EXPECT_TRUE(listShown());

    cacheProps({1001, 1002});
    list->initListData({shopVo(1001, 3), shopVo(1002, 3)}, StorePropsItem::GIFT);
    EXPECT_TRUE(listShown()) << "cached pictures open the gate within the call";
    // With no rows there is no icon whose arrival could open the gate, so an empty fill has to
    // show the list by itself.
    list->initListData({}, StorePropsItem::STORE);
    EXPECT_TRUE(listShown()) << "an empty list shows, empty";
    EXPECT_EQ(list->cardList()->dataProvider()->length(), 0);
}

// Fills of three, one and five items take the pool through 3, 3 and 5 rows. listData() tells how
// many rows are in use, while poolSize() also counts the idle ones left from a longer fill.
TEST_F(StoreListTest, RowsArePooledAndReusedFromTheFirstOn) {
    cacheProps({1001, 1002, 1003, 1004, 1005});
    auto* list = StoreList::gi();
    list->initListData({shopVo(1001, 3), shopVo(1002, 3), shopVo(1003, 3)}, StorePropsItem::STORE);
    ASSERT_EQ(list->poolSize(), 3u);
    auto* first = list->row(0);
    list->initListData({shopVo(1004, 3)}, StorePropsItem::STORE);
    EXPECT_EQ(list->poolSize(), 3u) << "the pool never shrinks";
    EXPECT_EQ(list->listData().size(), 1u);
    // The same pointer with a new name shows that the row was refilled in place and not built
    // anew.
    EXPECT_EQ(list->row(0), first);
    EXPECT_EQ(list->row(0)->nameTf()->text(), "Item1004");
    EXPECT_EQ(list->row(0)->index, 0);
    list->initListData(
        {shopVo(1001, 3), shopVo(1002, 3), shopVo(1003, 3), shopVo(1004, 3), shopVo(1005, 4)},
        StorePropsItem::STORE);
    EXPECT_EQ(list->poolSize(), 5u) << "grown by the difference only";
    EXPECT_EQ(list->row(0), first);
}

// getLinkBoxIdx gives the row of the item that pairs with the given row: 1004 and 1008 are such a
// pair. It gives 0 when there is no pair, and 0 is also a real row index, so a caller cannot tell
// the two apart by the result alone.
TEST_F(StoreListTest, BoxesAndKeysFindTheirPairsRowInTheBagAndTheShopButNotAmongPacks) {
    hold({{1004, 2}, {1009, 1}, {1008, 3}, {1001, 1}});
    cacheProps({1001, 1004, 1008, 1009});
    auto* list = StoreList::gi();
    list->initListData(bagItems(), StorePropsItem::BAG);
    // Looks rows up by item id, so the test does not depend on the order in which the bag lists
    // its items. The search stops at listData().size() because the pool may hold more rows than
    // the fill uses.
    auto rowOf = [list](int32_t id) {
        for (size_t i = 0; i < list->listData().size(); ++i)
            if (list->row(i)->itemVO()->id == id) return static_cast<int32_t>(i);
        return -1;
    };
    const int32_t box = rowOf(1004), key = rowOf(1008), gold = rowOf(1001), book = rowOf(1009);
    // A missing item leaves -1, which the smallest of the four exposes before any of them is used
    // as an index.
    ASSERT_GE(std::min({box, key, gold, book}), 0);
    EXPECT_EQ(list->getLinkBoxIdx(box), key);
    EXPECT_EQ(list->getLinkBoxIdx(key), box);
    EXPECT_EQ(list->getLinkBoxIdx(gold), 0) << "a gold box without its key";
    EXPECT_EQ(list->getLinkBoxIdx(book), 0);
    list->initListData({shopVo(1008, 4), shopVo(1004, 3)}, StorePropsItem::GIFT);
    EXPECT_EQ(list->getLinkBoxIdx(0), 0);
    EXPECT_EQ(list->getLinkBoxIdx(1), 0);
    // The same two items as in the GIFT fill now find each other, so the mode and not the data
    // decides. Row 0 is asked because its pair is at 1; asking row 1 would give 0 with or without
    // a pair.
    list->initListData({shopVo(1008, 4), shopVo(1004, 3)}, StorePropsItem::STORE);
    EXPECT_EQ(list->getLinkBoxIdx(0), 1);
}

// Row 0 is filled as a shop item, a bag item and a pack in turn, so anything one mode shows and
// the next does not need has to be hidden again by the later fill.
TEST_F(StoreListTest, EachModeFillsTheRowItsWay) {
    hold({{1008, 4}});
    cacheProps({1008, 1009, 1101});
    auto* list = StoreList::gi();
    list->initListData({shopVo(1008, 4), shopVo(1009, 11)}, StorePropsItem::STORE);
    auto* shop = list->row(0);
    EXPECT_EQ(shop->priceInfo()->text(), "Price");
    EXPECT_TRUE(shop->moneyImg()->visible());
    // For 1008 the remainder by 17 is 5, so the price is 10 * 6 = 60.
    EXPECT_EQ(shop->priceTf()->text(), std::to_string(10 * (1008 % 17 + 1)));
    EXPECT_EQ(shop->priceTf()->x(), shop->priceInfo()->x() + 95);
    EXPECT_FALSE(shop->openBtn()->visible());
    EXPECT_FALSE(shop->giftSpr()->visible());
    EXPECT_EQ(shop->itemNum(), 4);
    EXPECT_TRUE(list->icon(0)->numBg()->visible()) << "the shop shows the count held";
    EXPECT_EQ(list->icon(0)->numTf()->text(), "4");
    // Nothing of 1009 is held, so its count is 0 and the number's background stays hidden.
    EXPECT_EQ(list->row(1)->itemNum(), 0);
    EXPECT_FALSE(list->icon(1)->numBg()->visible());

    list->initListData(bagItems(), StorePropsItem::BAG);
    auto* bag = list->row(0);
    EXPECT_EQ(bag, shop) << "the same row in another mode";
    EXPECT_EQ(bag->priceInfo()->text(), "Count");
    EXPECT_FALSE(bag->moneyImg()->visible());
    // In the bag the count held takes the place of the price, so the icon does not repeat it. The
    // text also moves closer to its label, 56 instead of 95, while the money picture is hidden.
    EXPECT_EQ(bag->priceTf()->text(), "4");
    EXPECT_EQ(bag->priceTf()->x(), bag->priceInfo()->x() + 56);
    EXPECT_FALSE(list->icon(0)->numBg()->visible());

    list->initListData({shopVo(1101, 12)}, StorePropsItem::GIFT);
    EXPECT_EQ(bag->priceInfo()->text(), "Was");
    EXPECT_TRUE(bag->moneyImg()->visible());
    EXPECT_TRUE(bag->giftSpr()->visible());
    EXPECT_EQ(bag->priceTf()->text(), "300");
    // A pack carries two prices: 300 beside "Was" and, for 1101 with remainder 13, 10 * 14 = 140
    // in spTf.
    EXPECT_EQ(bag->spTf()->text(), std::to_string(10 * (1101 % 17 + 1)));
    EXPECT_FALSE(list->icon(0)->numBg()->visible());
}

TEST_F(StoreListTest, TheOpenCountFollowsTheVipLevelAndThePairedItem) {
    // The first three fields are the setup, the last two what the row must then show.
    struct Case {
        int32_t vip;
        int32_t boxes;
        int32_t keys;
        int32_t open;
        bool button;
    };
    // VIP 2 opens 1 even with 30 of both items, VIP 4 opens 10 from 30 and 20, and VIP 5 opens 100
    // from 150 and 120. Without keys the count is 0. The button shows in the cases that open 10 or
    // 100 and hides for 0, 1, 4 and 9.
    const Case cases[] = {
        {2, 30, 30, 1, false},    {3, 5, 20, 10, true}, {4, 30, 20, 10, true},
        {5, 150, 120, 100, true}, {5, 9, 50, 9, false}, {5, 40, 0, 0, false},
        {3, 20, 4, 4, false},
    };
    cacheProps({1004, 1008});
    for (const auto& c : cases) {
        SCOPED_TRACE("vip " + std::to_string(c.vip) + " boxes " + std::to_string(c.boxes));
        UserInfo::gi().vipLevel = c.vip;
        // No keys means no entry for 1008 in the bag, rather than an entry with a count of 0.
        if (c.keys > 0)
            hold({{1004, c.boxes}, {1008, c.keys}});
        else
            hold({{1004, c.boxes}});
        StoreList::gi()->initListData(ItemManager::gi().returnItemType3(), StorePropsItem::BAG);
        auto* row = StoreList::gi()->row(0);
        EXPECT_EQ(row->buyBtn()->text(), "Open");
        EXPECT_EQ(row->openNum(), c.open);
        EXPECT_EQ(row->openBtn()->visible(), c.button);
        if (c.button) {
            EXPECT_EQ(row->openBtn()->text(), "Open " + std::to_string(c.open));
        }
    }
}

TEST_F(StoreListTest, TapsGoToTheBuyCallbackInTheShopAndTheUseCallbackInTheBag) {
    UserInfo::gi().vipLevel = 3;
    hold({{1004, 12}, {1008, 15}});
    cacheProps({1004, 1008, 1101});
    auto* list = StoreList::gi();
    root()->addChild(list);
    recordPresses();
    // Two frames run between a fill and the tap aimed at its rows.
    auto fill = [list](const std::vector<platform::Ref<ItemVo>>& items, int32_t mode) {
        list->initListData(items, mode);
        loop().runFrames(2);
    };
    fill({shopVo(1008, 4)}, StorePropsItem::STORE);
    tap(list->row(0)->buyBtn());
    fill(ItemManager::gi().returnItemType(), StorePropsItem::BAG);
    // The bag holds just two items here, so the key is in row 1 whenever it is not in row 0.
    const int32_t keyRow = list->row(0)->itemVO()->id == 1008 ? 0 : 1;
    tap(list->row(keyRow)->buyBtn());
    tap(list->row(keyRow)->openBtn());
    fill({shopVo(1101, 12)}, StorePropsItem::GIFT);
    tap(list->row(0)->buyBtn());
    // The four taps arrive in order: shop buy, bag use of one, bag open of ten, pack buy. The ten
    // comes from VIP 3 with 12 boxes and 15 keys.
    ASSERT_EQ(presses.size(), 4u);
    EXPECT_EQ(presses[0].to, "buy");
    EXPECT_EQ(presses[0].id, 1008);
    EXPECT_EQ(presses[1].to, "use");
    EXPECT_EQ(presses[1].id, 1008);
    EXPECT_EQ(presses[1].index, keyRow);
    EXPECT_EQ(presses[1].count, 1);
    EXPECT_EQ(presses[2].count, 10) << "the open button opens as many as the VIP level lets";
    EXPECT_EQ(presses[3].to, "buy");
    EXPECT_EQ(presses[3].id, 1101);
    // An empty callback is a legal state of the list; the tap is then dropped.
    list->buyCallBack = nullptr;
    tap(list->row(0)->buyBtn());
    EXPECT_EQ(presses.size(), 4u) << "no callback, no press";

    // The pack's icon previews its contents; another icon does nothing.
    tap(list->icon(0));
    auto* preview = game::ui::windows::ReceiveAwardPopUp::current();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->titleTf()->text(), "Inside");
    EXPECT_EQ(preview->nameInfo()->text(), "Holds");
    EXPECT_EQ(preview->shownRows(), 1);
    EXPECT_EQ(preview->rowNum(0)->text(), "2");
    preview->closePopUp();
    fill({shopVo(1008, 4)}, StorePropsItem::STORE);
    tap(list->icon(0));
    EXPECT_EQ(preview->parent(), nullptr);
    // The list is shared and outlives this test, so it is taken off the root again.
    list->removeFromParent(false);
}

TEST_F(StoreListTest, TheShopPanelShowsNoRowsBeforeItsListsAndKeepsTheCountOfAReplyWithout) {
    hold({{1008, 2}});
    cacheProps({1008, 1101});
    // Starts with one row in the list, so that the 0 rows found below must come from setStoreLaber
    // and not from a list that was empty anyway.
    StoreList::gi()->initListData({shopVo(1008, 4)}, StorePropsItem::STORE);
    auto panel = platform::make<game::gameScene::store::StorePropsPanel>();
    for (int32_t tab : {0, 1, 2}) {
        panel->setStoreLaber(tab);
        EXPECT_TRUE(listShown()) << tab;
        EXPECT_EQ(StoreList::gi()->itemLen(), 0) << "no rows before the shop's lists, tab " << tab;
    }
    // Records without an integer id are left out.
    panel->onStoreData({platform::Value::fromJson(row(1008, 4)),
                        platform::Value::fromJson(Json{{"id", "1009"}, {"name", "Text id"}}),
                        platform::Value::fromJson(Json{{"name", "No id"}}), platform::Value(7)},
                       {platform::Value::fromJson(row(1101, 12))});
    // Of the four shop records just 1008 stays: the text id, the record without an id and the bare
    // 7 are dropped.
    ASSERT_EQ(panel->propsData().size(), 1u);
    panel->setStoreLaber(0);
    EXPECT_EQ(StoreList::gi()->itemType(), StorePropsItem::GIFT) << "tab 0 gives the packs";
    panel->setStoreLaber(1);
    EXPECT_EQ(StoreList::gi()->itemType(), StorePropsItem::STORE);
    EXPECT_EQ(StoreList::gi()->icon(0)->numTf()->text(), "2");
    // Sends the buy first; the replies are then handed to onResult directly.
    panel->onBuyClick(panel->propsData()[0], 0, 1);
    panel->onResult(Json::object());
    EXPECT_EQ(StoreList::gi()->icon(0)->numTf()->text(), "2") << "a reply without the count";
    EXPECT_EQ(ItemManager::gi().getAItemVo(1008)->num, 2);
    // The number in the reply is the new total and not an increase: 2 becomes 5, not 7. The icon
    // and the item manager must both take it.
    panel->onResult(Json{{"itemInfo", Json{{"itemId", 1008}, {"num", 5}}}});
    EXPECT_EQ(StoreList::gi()->icon(0)->numTf()->text(), "5");
    EXPECT_EQ(ItemManager::gi().getAItemVo(1008)->num, 5);
}

}  // namespace
}  // namespace game_test
