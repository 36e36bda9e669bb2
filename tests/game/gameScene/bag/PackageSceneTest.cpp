#include "game/gameScene/bag/PackageScene.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/gameScene/store/ShopFixture.h"

namespace game_test {
namespace {

using game::gameScene::bag::PackageScene;
using game::managers::ItemManager;
using Ids = std::vector<int32_t>;

class PackageSceneTest : public ShopFixture {
protected:
    static Ids tab(int32_t index) {
        Ids ids;
        for (const auto& vo : PackageScene::tabItems(index)) ids.push_back(vo->itemId);
        return ids;
    }
    static Json held(int32_t id, int32_t type, int32_t num) {
        Json item = row(id, type);
        item["num"] = num;
        return item;
    }
};

// Each tab lists the held items of its kinds, those the login brought and those gained later
// alike: keys then boxes; the stones (the gems); every other kind. Used-up items go.
TEST_F(PackageSceneTest, TheTabsListTheHeldItemsByKind) {
    auto& table = game::tools::Config::gi().items;
    for (auto [id, type] : {std::pair{1014, 5}, {1015, 5}, {1027, 9}, {1010, 11}})
        table[std::to_string(id)] = row(id, type);
    Json login = Json::object();
    for (const Json& item : {held(1005, 4, 2), held(1001, 3, 2), held(1014, 5, 3),
                             held(1009, 11, 1), held(1027, 9, 4), held(1002, 3, 0)})
        login[std::to_string(item["itemId"].get<int32_t>())] = item;
    auto& items = ItemManager::gi();
    items.initAllItems(login);
    // Gained after the login: a medicine bought, a stone and a key from rewards.
    items.addItemInfo(Json{{"itemId", 1025}, {"num", 1}});
    items.addItem(1015, 2);
    items.addItem(1008, 1);

    // The bag lists the higher ids first.
    EXPECT_EQ(tab(0), (Ids{1027, 1025, 1015, 1014, 1009, 1008, 1005, 1001}));
    EXPECT_EQ(tab(1), (Ids{1008, 1005, 1001}));
    EXPECT_EQ(tab(2), (Ids{1015, 1014})) << "the gems' tab lists the stones";
    EXPECT_EQ(tab(3), (Ids{1027, 1025, 1009})) << "a medicine bought after the login too";
    EXPECT_EQ(tab(4), Ids{});
    EXPECT_EQ(tab(-1), Ids{});
}

}  // namespace
}  // namespace game_test
