/*
 * The player's items are held in the shared ItemManager, and the tests check how they are filed,
 * counted and used up. List 0 holds all items in hand, and lists 2 to 5 split them by kind, with
 * kinds that have no list of their own in the fifth. Login, later additions and removals must file
 * an item the same way, or a used-up item would stay on a tab. The items table fills in what a
 * record leaves out, and the refreshList flag tells whether the lists changed after a removal.
 */
#include "game/managers/ItemManager.h"

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "game/tools/Record.h"

namespace game_testing {
namespace {

using game::managers::ItemManager;

class ItemManagerTest : public ManagerFixture {
protected:
    // Each row tests a rule: 1004 and 1008 are a box and its opener, 31 has its kind as text, and
    // "eqBlock" is a key whose content must not be filed as an item.
    void SetUp() override {
        ManagerFixture::SetUp();
        ItemManager::gi().initAllItems(Json::parse(R"({
            "1004": {"itemId": 1004, "num": 1, "type": 3},
            "eqBlock": {"itemId": 9999, "num": 4, "type": 7},
            "1008": {"itemId": 1008, "num": 1, "type": 4},
            "17": {"itemId": 17, "num": 2, "type": 7},
            "30": {"itemId": 30, "num": 1, "type": 11},
            "31": {"itemId": 31, "num": 1, "type": "3"}})"));
    }

    // Keeps the order of the list, so the tests also check where an item was inserted.
    static std::vector<int32_t> ids(int list) {
        std::vector<int32_t> result;
        for (const auto& item : ItemManager::gi().itemList(list))
            result.push_back(game::tools::Record::intField(*item, "itemId"));
        return result;
    }
    // Gives -1 when there is no record, which differs from 0, the count of a record that was used
    // up.
    static int32_t held(int32_t id) {
        auto item = ItemManager::gi().item(id);
        return item ? game::tools::Record::intField(*item, "num") : -1;
    }
};

TEST_F(ItemManagerTest, LoginFilesItemsByKindStrictlyAndSkipsTheBlockKey) {
    EXPECT_EQ(ids(0), (std::vector<int32_t>{1004, 1008, 17, 30, 31}));
    EXPECT_EQ(ids(1), std::vector<int32_t>{});
    // Kind 11 goes to list 2, so the list number is not the kind.
    EXPECT_EQ(ids(2), std::vector<int32_t>{30});
    EXPECT_EQ(ids(3), std::vector<int32_t>{1004});
    EXPECT_EQ(ids(4), std::vector<int32_t>{1008});
    // The text "3" is no treasure box.
    EXPECT_EQ(ids(5), (std::vector<int32_t>{17, 31}));
    EXPECT_EQ(ItemManager::gi().item(9999), nullptr);
}

TEST_F(ItemManagerTest, OpeningABoxUsesItsOpenerToo) {
    // One of each is held, so using the box brings both counts to 0. The records can still be
    // looked up, but they leave the lists.
    ItemManager::gi().removeItem(1004, 1, ItemManager::TREASURE);
    EXPECT_EQ(held(1004), 0);
    EXPECT_EQ(held(1008), 0);
    EXPECT_EQ(ids(0), (std::vector<int32_t>{17, 30, 31}));
    EXPECT_TRUE(ids(3).empty());
    EXPECT_TRUE(ids(4).empty());
    EXPECT_TRUE(ItemManager::refreshList);
}

TEST_F(ItemManagerTest, UsingMoreThanHeldChangesNothing) {
    // The flag is set beforehand to show that a removal that fails clears it.
    ItemManager::refreshList = true;
    ItemManager::gi().removeItem(17, 3, 7);
    EXPECT_EQ(held(17), 2);
    EXPECT_FALSE(ItemManager::refreshList);
    ItemManager::gi().removeItem(12345, 1, 7);  // not held at all
    EXPECT_EQ(ids(0).size(), 5u);
}

TEST_F(ItemManagerTest, UsedUpItemsOfOtherKindsLeaveTheFifthList) {
    // Going from 2 to 1 leaves the lists as they are, so the flag stays false; only the step from
    // 1 to 0 takes the item out and sets it.
    ItemManager::gi().removeItem(17, 1, 7);
    EXPECT_EQ(held(17), 1);
    EXPECT_FALSE(ItemManager::refreshList);
    ItemManager::gi().removeItem(17, 1, 7);
    EXPECT_EQ(held(17), 0);
    EXPECT_TRUE(ItemManager::refreshList);
    EXPECT_EQ(ids(5), std::vector<int32_t>{31});
    EXPECT_EQ(ids(0), (std::vector<int32_t>{1004, 1008, 30, 31}));
}

TEST_F(ItemManagerTest, AddingFilesNewItemsFromTheirRowAndCountsHeldOnes) {
    auto& items = ItemManager::gi();
    items.addItem(21, 4);  // kind 2, not held yet: filed as the login files it
    EXPECT_EQ(held(21), 4);
    EXPECT_EQ(ids(5), (std::vector<int32_t>{17, 31, 21}));
    EXPECT_EQ(items.getAItemVo(21)->name, "scroll");
    // Adding to a held item sums the counts: 2 and 5 make 7.
    items.addItem(17, 5);
    EXPECT_EQ(held(17), 7);
    // The lists share the stored object: the bag shows the new count.
    EXPECT_EQ(items.returnItemType5()[2]->num, 7);  // larger ids first

    // A full record replaces the count instead of adding to it, so 7 becomes 9 and not 16.
    items.addItemInfo(Json{{"itemId", 17}, {"num", 9}, {"type", 7}});
    EXPECT_EQ(held(17), 9);
    items.removeItem(17, 9, 7);
    EXPECT_EQ(ids(5), (std::vector<int32_t>{31, 21}));
}

// Later additions and deletions keep the login's filing: a medicine (kind 11) on the medicine
// tab, a box on the treasure tab, whatever kind a caller names when it uses one up.
TEST_F(ItemManagerTest, LaterItemsAreFiledAsTheLoginFilesThem) {
    auto& items = ItemManager::gi();
    items.addItemInfo(Json{{"itemId", 33}, {"num", 2}, {"type", 11}});
    items.addItemInfo(Json{{"itemId", 1001}, {"num", 1}, {"type", 3}});
    EXPECT_EQ(ids(2), (std::vector<int32_t>{30, 33}));
    EXPECT_EQ(ids(3), (std::vector<int32_t>{1004, 1001}));
    EXPECT_EQ(ids(5), (std::vector<int32_t>{17, 31}));
    // The caller names kind 1 while the items are of kind 11, so the removal must go by the kind
    // that is stored.
    items.removeItem(30, 1, 1);
    items.removeItem(33, 2, 1);
    EXPECT_TRUE(ids(2).empty()) << "used up under another kind, still gone from its tab";
    EXPECT_EQ(ids(0), (std::vector<int32_t>{1004, 1008, 17, 31, 1001}));
}

// A first purchase's record is booked whole; a bare one takes its name, kind and price from the
// items table, so that it is named, filed and opened as the login's records are.
TEST_F(ItemManagerTest, ANewItemRecordIsBookedWithWhatItsRowSays) {
    auto& items = ItemManager::gi();
    // Only the opener is held at first, so that the box added below has something to use up when
    // it is opened.
    items.initAllItems(Json::parse(R"({"1008": {"itemId": 1008, "num": 1, "type": 4}})"));
    // The record has no kind. Without the one from the items table it would not reach the treasure
    // list.
    items.addItemInfo(Json{{"itemId", 1004}, {"num", 1}});
    auto box = items.getAItemVo(1004);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "box");
    EXPECT_EQ(box->type, ItemManager::TREASURE);
    EXPECT_EQ(ids(3), std::vector<int32_t>{1004});
    items.addItemInfo(Json{{"itemId", 17}, {"num", 2}, {"type", 7}, {"name", "tonic"}});
    EXPECT_EQ(items.getAItemVo(17)->name, "tonic") << "the reply's members win over the row";
    // The reply gave no price, so 5 comes from the table even though the name did not.
    EXPECT_EQ(items.getAItemVo(17)->money, 5);
    items.removeItem(1004, 1, box->type);
    EXPECT_EQ(held(1008), 0) << "the opened box took its key";
}

TEST_F(ItemManagerTest, EquipmentPapersAreHeldUnderTheTemplateTimesHundred) {
    auto& items = ItemManager::gi();
    // The key 57 is the equipment template, and the paper is stored under 57 times 100, which is
    // 5700.
    items.initEquipMapItems(Json::parse(R"({"57": {"num": 2}})"));
    auto paper = items.item(5700);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ((*paper)["type"], 10);
    EXPECT_EQ((*paper)["equipId"], 57);
    const auto records = items.returnItemType5();
    // The paper joins 31 and 17 in the fifth list, which makes three; the medicine 30 is on
    // another tab.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->id, 5700);  // larger ids first
    EXPECT_EQ(records[0]->equipId, 57);
    EXPECT_EQ(records[0]->num, 2);

    auto map = items.getEquipMapItemVO(57, 3);
    // The map is written into the shared empty record, so the caller does not get an object of its
    // own. Passing true to getEmptyItemVO gives a different one.
    EXPECT_EQ(map.get(), items.getEmptyItemVO(false).get());
    EXPECT_EQ(map->id, 5700);
    EXPECT_EQ(map->type, ItemManager::EQUIPMAP);
    EXPECT_NE(items.getEmptyItemVO(true).get(), map.get());
}

// A stored forge map without the equipment it forges takes it from the items table, so that
// the map chooser lists it.
TEST_F(ItemManagerTest, AForgeMapWithoutItsEquipmentTakesItFromItsRow) {
    // The row must be in the table before the items are loaded, as the missing equipment id is
    // taken from there.
    game::tools::Config::gi().items["5700"] =
        Json{{"id", 5700}, {"name", "map"}, {"type", 10}, {"equipId", 57}};
    auto& items = ItemManager::gi();
    items.initAllItems(Json::parse(R"({"5700": {"itemId": 5700, "num": 1, "type": 10},
        "5800": {"itemId": 5800, "num": 1, "type": 10, "equipId": 58}})"));
    EXPECT_EQ((*items.item(5700))["equipId"], 57);
    // Item 5800 brings its own equipment id, and that one is kept.
    EXPECT_EQ((*items.item(5800))["equipId"], 58);
    // The list is emptied so that the next two ways of adding, by record and by id with a count,
    // each start without the map.
    items.initAllItems(Json::object());
    items.addItemInfo(Json{{"itemId", 5700}, {"num", 1}, {"type", 10}});
    EXPECT_EQ(items.returnItemType5()[0]->equipId, 57);
    items.initAllItems(Json::object());
    items.addItem(5700, 1);
    EXPECT_EQ(items.returnItemType5()[0]->equipId, 57);
}

TEST_F(ItemManagerTest, BoxLinks) {
    // The partners lie four apart and the link works both ways, as in 1004 to 1008 and back. An id
    // outside these pairs, such as 1030, gives 0.
    const std::pair<int32_t, int32_t> cases[] = {{1004, 1008}, {1008, 1004}, {1001, 1005},
                                                 {1005, 1001}, {1003, 1007}, {1006, 1002},
                                                 {1030, 0}};
    for (auto [id, partner] : cases) EXPECT_EQ(ItemManager::getLinkBoxId(id), partner) << id;
}

TEST_F(ItemManagerTest, RecordsCopyKnownKeysAndTakeTheItemId) {
    // The itemId 17 wins over the id 3, and values are converted to the type of their field: the
    // text "4" becomes a number and the number 12 becomes text.
    const game::model::ItemVo record(
        Json{{"id", 3}, {"itemId", 17}, {"num", "4"}, {"name", 12}, {"stray", 1}, {"data", {1}}});
    EXPECT_EQ(record.id, 17);
    EXPECT_EQ(record.num, 4);
    EXPECT_EQ(record.name, "12");
    EXPECT_TRUE(record.data.isJson());
    // A record without data leaves the field undefined, which can be told apart from data that was
    // sent.
    EXPECT_TRUE(game::model::ItemVo(Json{{"id", 3}}).data.isUndefined());
}

}  // namespace
}  // namespace game_testing
