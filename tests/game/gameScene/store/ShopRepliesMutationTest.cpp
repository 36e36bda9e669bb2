/*
 * Feeds damaged server replies straight into the code that reads them, with no server and no taps.
 * Each test starts from a valid reply, lets replies() derive broken variants of it, and passes
 * them one after another to the same panel or popup, so that a reply also meets whatever state the
 * earlier ones left. Some checks run after each variant, others once at the end, to show that
 * whole data is still read correctly after the damaged data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/bag/GetAwardPopUp.h"
#include "game/gameScene/bag/PackageScene.h"
#include "game/gameScene/store/ShopFixture.h"
#include "game/gameScene/store/StorePropsPanel.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/managers/GiftsManager.h"
#include "game/tools/AlertManager.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::bag::GetAwardPopUp;
using game::gameScene::bag::PackageScene;
using game::gameScene::store::StorePropsPanel;
using game::gameScene::store::StoreScene;

// Damaged shop, purchase and use replies: the shop and the bag read what they can and never
// more.
class ShopRepliesMutationTest : public ShopFixture {
protected:
    void TearDown() override { ShopFixture::TearDown(); }
    static std::vector<Json> replies(const std::string& valid, uint32_t seed,
                                     const std::vector<const char*>& keys) {
        std::vector<Json> result;
        for (const auto& text : testing_support::mutatedTexts(valid, 2000, seed)) {
            // Parsing without exceptions marks a broken text as discarded. Such texts are dropped,
            // so the readers get values that are well-formed JSON but may have wrong keys, types
            // or numbers.
            Json parsed = Json::parse(text, nullptr, false);
            if (!parsed.is_discarded()) result.push_back(std::move(parsed));
        }
        // Far deeper than a reply can be (the reader refuses nesting past 64 levels), and still
        // within what the sanitizer build's stack holds while a reply is copied.
        std::string deep;
        for (int i = 0; i < 1000; ++i) deep += "[";
        for (int i = 0; i < 1000; ++i) deep += "]";
        // Adds two hand-made replies for each key, so two keys give four more: one with the deep
        // nesting, one with values of the wrong size or kind.
        for (const char* key : keys) {
            result.push_back(Json{{key, Json::parse(deep)}});
            // 1e300 fits no integer type, so an unchecked conversion would be undefined. The type
            // is a string of 1,048,576 digits, and the award entries are bare numbers and a string
            // where objects are expected.
            result.push_back(Json{{key, Json{{"id", 1e300},
                                             {"num", -1e300},
                                             {"type", std::string(1 << 20, '7')},
                                             {"award_info", Json::array({1e300, -5, "12"})}}}});
        }
        return result;
    }
};

TEST_F(ShopRepliesMutationTest, TheShopListReply) {
    cacheProps({1008, 1009, 1101});
    Json shop = Json::object();
    for (int32_t id : {1009, 1008}) shop[std::to_string(id)] = row(id, id == 1008 ? 4 : 11);
    Json pack = row(1101, 12);
    pack["price"] = 300;
    const Json valid{{"shopItems", shop}, {"packItems", Json{{"1101", pack}}}};
    auto panel = platform::make<StorePropsPanel>();
    for (const Json& reply : replies(valid.dump(), 17, {"shopItems", "packItems"})) {
        // Declared inside the loop, so a reply that lost one of its keys hands the panel an empty
        // list and not the entries of the reply before.
        std::vector<platform::Value> lists[2];
        const char* keys[] = {"shopItems", "packItems"};
        for (int k = 0; k < 2; ++k)
            if (reply.is_object() && reply.contains(keys[k]))
                lists[k] = StoreScene::getStoreData(reply[keys[k]]);
        panel->onStoreData(lists[0], lists[1]);
        for (const auto* list : {&panel->propsData(), &panel->giftData()})
            for (const auto& vo : *list) {
                // Whatever the reply held, an entry that reaches the panel must be an object with
                // an integer id; others have to be dropped while reading.
                ASSERT_TRUE(vo);
                ASSERT_TRUE(vo->obj.is_object());
                ASSERT_TRUE(vo->obj["id"].is_number_integer()) << vo->obj.dump();
            }
        panel->setStoreLaber(1);
        // Both tabs fill the same list, so its length is read before the next switch. It must
        // equal the panel's data, with no blank rows for dropped entries.
        EXPECT_EQ(StoreList::gi()->itemLen(), static_cast<int32_t>(panel->propsData().size()));
        panel->setStoreLaber(2);
        EXPECT_EQ(StoreList::gi()->itemLen(), static_cast<int32_t>(panel->giftData().size()));
    }
}

TEST_F(ShopRepliesMutationTest, ThePurchaseReply) {
    hold({{1008, 2}});
    cacheProps({1008, 1009, 1101});
    auto panel = platform::make<StorePropsPanel>();
    panel->addList();
    panel->onStoreData({platform::Value::fromJson(row(1008, 4))},
                       {platform::Value::fromJson(row(1101, 12))});
    panel->setStoreLaber(1);
    // The chooser is not built in here: the press only keeps the item.
    panel->onBuyClick(shopVo(1008, 4), 0, 1);
    const Json valid{{"itemInfo", Json{{"itemId", 1008}, {"num", 3}}}};
    // The item pressed above stays selected for the whole loop, so the variants are all applied to
    // 1008 without another press.
    for (const Json& reply : replies(valid.dump(), 23, {"itemInfo"})) panel->onResult(reply);
    panel->onResult(valid);
    // The number in a reply is the new total, not an amount to add: 2 were held and the reply says
    // 3, so the icon shows 3 and not 5.
    EXPECT_EQ(StoreList::gi()->icon(0)->numTf()->text(), "3");
    // A gift pack's reply: its entries booked and shown, the pack gone once.
    panel->setStoreLaber(2);
    panel->onBuyClick(shopVo(1101, 12), 0, 1);
    const Json packValid{{"itemInfo", Json::array({Json{{"type", "item"}, {"id", 1009}, {"num", 2}},
                                                   Json{{"type", 4}, {"id", 1025}, {"num", 1}}})}};
    // No whole reply follows this loop: the variants themselves must have removed the pack, and
    // those that come after its removal must cope with the pack being gone.
    for (const Json& reply : replies(packValid.dump(), 29, {"itemInfo"})) panel->onResult(reply);
    EXPECT_TRUE(panel->giftData().empty());
    // The list is shared and outlives this local panel, so it is taken off the panel before the
    // panel goes.
    panel->removeList();
}

TEST_F(ShopRepliesMutationTest, TheUseReply) {
    const Json valid{
        {"use_result",
         Json{{"award_info", Json::array({Json{{"type", "item"}, {"id", 1009}, {"num", 2}},
                                          Json{{"type", 4}, {"id", 1025}, {"num", 1}},
                                          Json{{"type", 2}, {"info", Json::array()}, {"num", 1}}})},
              {"mustcoin", 7}}}};
    cacheProps({1009, 1025, 1031});
    auto* popUp = GetAwardPopUp::gi();
    for (const Json& reply : replies(valid.dump(), 31, {"use_result"})) {
        const PackageScene::UseResult result = PackageScene::readUseResult(reply);
        std::vector<platform::Value> records;
        // readUseResult() must already have filtered the awards: what is left is an object with a
        // type, though its other fields may still be damaged.
        for (const Json& entry : result.awards) {
            ASSERT_TRUE(entry.is_object());
            ASSERT_TRUE(entry.contains("type"));
            // An entry that gives no record is left out, so the popup never receives an empty one
            // from here.
            if (auto record = game::managers::GiftsManager::getShowGiftVO(entry, false))
                records.emplace_back(record);
        }
        // The popup is opened again and again without being closed, so each opening has to replace
        // the contents of the last.
        popUp->openWindow({}, records, 1);
    }
    // The parts the bag reads, when whole.
    const auto whole = PackageScene::readUseResult(valid);
    EXPECT_EQ(whole.awards.size(), 3u);
    EXPECT_EQ(whole.mustcoin, 7);
    // Three entries to be skipped for different reasons: a kind that does not exist, an item id
    // that was not cached above, and a card without its data.
    const Json unknown{
        {"use_result",
         Json{{"award_info", Json::array({Json{{"type", 99}}, Json{{"type", "item"}, {"id", 5}},
                                          Json{{"type", "card"}}})}}}};
    EXPECT_TRUE(PackageScene::readUseResult(unknown).awards.empty())
        << "unknown kinds and items outside the table are skipped";
    // A result without the coin field reads as 0 coins.
    EXPECT_EQ(PackageScene::readUseResult(Json{{"use_result", Json::object()}}).mustcoin, 0);
}

}  // namespace
}  // namespace game_test
