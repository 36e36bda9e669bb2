#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/gameScene/bag/GetAwardPopUp.h"
#include "game/gameScene/store/StoreList.h"
#include "game/gameScene/store/StorePropsItem.h"
#include "game/managers/ItemManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/IReceiveAwardPopUp.h"
#include "game/tools/ImageCache.h"
#include "game/ui/windows/InfoWindowFixture.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "toolkit/textures/Scale9Textures.h"

namespace game_test {

// The shop's and the bag's widgets on the info windows' stage: an items table (boxes 1001 to
// 1004 and their keys 1005 to 1008, a book, a medicine, a gift pack 1101 of two books), the
// player's items, short texts, and the reward list as the program installs it.
class ShopFixture : public InfoWindowFixture {
protected:
    using Json = platform::Json;
    using ItemVo = game::model::ItemVo;
    using StoreList = game::gameScene::store::StoreList;
    using StorePropsItem = game::gameScene::store::StorePropsItem;

    void SetUp() override {
        InfoWindowFixture::SetUp();
        auto& config = game::tools::Config::gi();
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "sure": "OK", "buy": "Buy", "use": "Use",
                       "open": "Open"},
            "UI": {"receivereward": "Rewards", "viewprops": "Inside", "ucoin": "Gold"},
            "sentence": {"price": "Price", "speprice": "Special", "num": "Count",
                         "originalprice": "Was", "openge": "Open {0}", "use": "Use",
                         "gifthasitems": "Holds", "congreceive": "Well done",
                         "conteamreceive": "Sure", "teamaddreceive": "Extra",
                         "opennum": "Opened {0}"}})");
        game::tools::Lang::resetInstance();
        Json items{{"name", "items"}};
        for (int32_t id = 1001; id <= 1008; ++id)
            items[std::to_string(id)] = row(id, id <= 1004 ? 3 : 4);
        items["1009"] = row(1009, 11);
        items["1025"] = row(1025, 11);
        items["1031"] = row(1031, 1);
        items["1101"] = row(1101, 12);
        items["1101"]["price"] = 300;
        items["1101"]["data"] = Json::array({Json{{"type", "item"}, {"id", 1009}, {"num", 2}}});
        config.items = items;
        game::managers::ItemManager::resetInstance();
        game::ui::windows::ReceiveAwardPopUp::install();
        // The row skin's frame: a plain square.
        game::ui::WidgetAssets::scale9BgUI = [this](const std::string& name) {
            return platform::make<toolkit::textures::Scale9Textures>(
                picture(name, 80, 80).get(), platform::geom::Rectangle(20, 20, 40, 40));
        };
    }
    void TearDown() override { InfoWindowFixture::TearDown(); }

    static Json row(int32_t id, int32_t type) {
        return Json{{"id", id},           {"itemId", id},
                    {"type", type},       {"name", "Item" + std::to_string(id)},
                    {"comment", "About"}, {"money", 10 * (id % 17 + 1)}};
    }
    // The player holds these items: (id, count) with the table's kinds.
    static void hold(const std::vector<std::pair<int32_t, int32_t>>& held) {
        Json items = Json::object();
        for (const auto& [id, num] : held) {
            Json r = row(id, id <= 1004 ? 3 : id <= 1008 ? 4 : 11);
            r["num"] = num;
            items[std::to_string(id)] = r;
        }
        game::managers::ItemManager::gi().initAllItems(items);
    }
    static platform::Ref<ItemVo> shopVo(int32_t id, int32_t type) {
        Json r = row(id, type);
        if (type == 12) r["price"] = 300;
        return platform::make<ItemVo>(r);
    }
    // Every icon picture of the items given is in the cache (so icons place at once).
    void cacheProps(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) cache("props_" + std::to_string(id));
    }
    static HeldLoader* iconLoader(size_t row) {
        auto* icon = StoreList::gi()->icon(row);
        auto* props = icon ? icon->propsIcon() : nullptr;
        return props ? dynamic_cast<HeldLoader*>(props->loader()) : nullptr;
    }
    static bool listShown() { return StoreList::gi()->cardList()->visible(); }
};

}  // namespace game_test
