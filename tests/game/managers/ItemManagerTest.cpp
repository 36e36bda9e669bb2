#include "game/managers/ItemManager.h"

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "game/tools/Record.h"

namespace game_testing {
namespace {

using game::managers::ItemManager;

class ItemManagerTest : public ManagerFixture {
protected:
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

    static std::vector<int32_t> ids(int list) {
        std::vector<int32_t> result;
        for (const auto& item : ItemManager::gi().itemList(list))
            result.push_back(game::tools::Record::intField(*item, "itemId"));
        return result;
    }
    static int32_t held(int32_t id) {
        auto item = ItemManager::gi().item(id);
        return item ? game::tools::Record::intField(*item, "num") : -1;
    }
};

TEST_F(ItemManagerTest, LoginFilesItemsByKindStrictlyAndSkipsTheBlockKey) {
    EXPECT_EQ(ids(0), (std::vector<int32_t>{1004, 1008, 17, 30, 31}));
    EXPECT_EQ(ids(1), std::vector<int32_t>{});
    EXPECT_EQ(ids(2), std::vector<int32_t>{30});
    EXPECT_EQ(ids(3), std::vector<int32_t>{1004});
    EXPECT_EQ(ids(4), std::vector<int32_t>{1008});
    // The text "3" is no treasure box.
    EXPECT_EQ(ids(5), (std::vector<int32_t>{17, 31}));
    EXPECT_EQ(ItemManager::gi().item(9999), nullptr);
}

TEST_F(ItemManagerTest, OpeningABoxUsesItsOpenerToo) {
    ItemManager::gi().removeItem(1004, 1, ItemManager::TREASURE);
    EXPECT_EQ(held(1004), 0);
    EXPECT_EQ(held(1008), 0);
    EXPECT_EQ(ids(0), (std::vector<int32_t>{17, 30, 31}));
    EXPECT_TRUE(ids(3).empty());
    EXPECT_TRUE(ids(4).empty());
    EXPECT_TRUE(ItemManager::refreshList);
}

TEST_F(ItemManagerTest, UsingMoreThanHeldChangesNothing) {
    ItemManager::refreshList = true;
    ItemManager::gi().removeItem(17, 3, 7);
    EXPECT_EQ(held(17), 2);
    EXPECT_FALSE(ItemManager::refreshList);
    ItemManager::gi().removeItem(12345, 1, 7);  // not held at all
    EXPECT_EQ(ids(0).size(), 5u);
}

TEST_F(ItemManagerTest, UsedUpItemsOfOtherKindsLeaveTheFifthList) {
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
    items.addItem(21, 4);  // kind 2, not held yet
    EXPECT_EQ(held(21), 4);
    EXPECT_EQ(ids(2), (std::vector<int32_t>{30, 21}));
    EXPECT_EQ(items.getAItemVo(21)->name, "scroll");
    items.addItem(17, 5);
    EXPECT_EQ(held(17), 7);
    EXPECT_EQ(ids(5), (std::vector<int32_t>{17, 31}));
    // The lists share the stored object: the bag shows the new count.
    EXPECT_EQ(items.returnItemType5()[1]->num, 7);

    items.addItemInfo(Json{{"itemId", 17}, {"num", 9}, {"type", 7}});
    EXPECT_EQ(held(17), 9);
    items.removeItem(17, 9, 7);
    EXPECT_EQ(ids(5), std::vector<int32_t>{31});
}

TEST_F(ItemManagerTest, EquipmentPapersAreHeldUnderTheTemplateTimesHundred) {
    auto& items = ItemManager::gi();
    items.initEquipMapItems(Json::parse(R"({"57": {"num": 2}})"));
    auto paper = items.item(5700);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ((*paper)["type"], 10);
    EXPECT_EQ((*paper)["equipId"], 57);
    const auto records = items.returnItemType5();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->id, 5700);  // larger ids first
    EXPECT_EQ(records[0]->equipId, 57);
    EXPECT_EQ(records[0]->num, 2);

    auto map = items.getEquipMapItemVO(57, 3);
    EXPECT_EQ(map.get(), items.getEmptyItemVO(false).get());
    EXPECT_EQ(map->id, 5700);
    EXPECT_EQ(map->type, ItemManager::EQUIPMAP);
    EXPECT_NE(items.getEmptyItemVO(true).get(), map.get());
}

TEST_F(ItemManagerTest, BoxLinks) {
    const std::pair<int32_t, int32_t> cases[] = {{1004, 1008}, {1008, 1004}, {1001, 1005},
                                                 {1005, 1001}, {1003, 1007}, {1006, 1002},
                                                 {1030, 0}};
    for (auto [id, partner] : cases) EXPECT_EQ(ItemManager::getLinkBoxId(id), partner) << id;
}

TEST_F(ItemManagerTest, RecordsCopyKnownKeysAndTakeTheItemId) {
    const game::model::ItemVo record(
        Json{{"id", 3}, {"itemId", 17}, {"num", "4"}, {"name", 12}, {"stray", 1}, {"data", {1}}});
    EXPECT_EQ(record.id, 17);
    EXPECT_EQ(record.num, 4);
    EXPECT_EQ(record.name, "12");
    EXPECT_TRUE(record.data.isJson());
    EXPECT_TRUE(game::model::ItemVo(Json{{"id", 3}}).data.isUndefined());
}

}  // namespace
}  // namespace game_testing
