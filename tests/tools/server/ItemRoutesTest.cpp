/*
 * Tests buying, using and renaming through the running server, and checks the replies against what
 * is really stored. The helpers carry the method: ok and refused send a request and judge its
 * errno, while stored stops the server, reads or edits the player's state in the database and
 * starts the server again. Since refused compares the stored state before and after, a refusal
 * that leaves a trace fails. The last test plays through the whole shop at several levels to show
 * that no loop of buying and using makes a profit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ServerFixture.h"
#include "tools/gamedata/ConfigBuilder.h"
#include "tools/server/ItemRoutes.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

// One new player ("bagger": a wood box, its key, a renaming card, potions) of the generated
// data, whose stored state the tests read and shape with the server stopped.
class ItemRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("items", "bagger");
    }
    Json call(const std::string& controller, const std::string& method,
              const std::string& pairs = "") {
        return post(controller, method, body(pairs, id));
    }
    Json ok(const std::string& controller, const std::string& method,
            const std::string& pairs = "") {
        // A failed expectation does not end the test here, so the caller goes on with whatever
        // data the reply holds; the message names the method and its parameters.
        const Json reply = call(controller, method, pairs);
        EXPECT_EQ(reply["errno"], 0) << method << pairs << " " << reply.dump();
        return reply["data"];
    }
    // A refusal with a text that changes nothing stored.
    void refused(const std::string& controller, const std::string& method,
                 const std::string& pairs) {
        // Both snapshots come from the database across a server restart, so the comparison covers
        // what was saved, not just what the server holds in memory.
        const Json before = stored();
        const Json reply = call(controller, method, pairs);
        EXPECT_EQ(reply["errno"], -1) << method << pairs << " " << reply.dump();
        EXPECT_FALSE(reply.value("error", "").empty());
        EXPECT_EQ(stored(), before) << method << pairs;
    }
    // Returns the state as it is after the change, since the change is applied to the same object
    // that is saved. The player must already exist, because the lookup is dereferenced unchecked.
    // Each call restarts the server, so nothing in a test can rely on the server's memory
    // surviving it.
    Json stored(const std::function<void(Json&)>& change = nullptr) {
        stopServer();
        Json state;
        {
            // The inner scope closes the store before the server opens the same database again.
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            state = *players.player(std::stoll(id));
            if (change) {
                change(state);
                players.savePlayer(std::stoll(id), state);
            }
        }
        startServer();
        return state;
    }
    int64_t held(const Json& state, int64_t item) {
        const std::string key = std::to_string(item);
        // The key is looked up first because indexing a const object with a missing key is
        // undefined; a player without the item counts as holding 0. The state itself must have
        // "user_items".
        return state["user_items"].contains(key) ? state["user_items"][key]["num"].get<int64_t>()
                                                 : 0;
    }
    // Sets the count, it does not add to it: give(1004, 5) leaves 5 boxes however many there were.
    // The whole record is replaced, so its type is filled in from the id: 3 up to 1004, 4 for 1005
    // to 1008, 9 for 1027, otherwise 11.
    void give(int64_t item, int64_t num) {
        stored([&](Json& state) {
            const std::string key = std::to_string(item);
            state["user_items"][key] = Json{{"itemId", item},
                                            {"num", num},
                                            {"type", item <= 1004   ? 3
                                                     : item <= 1008 ? 4
                                                     : item == 1027 ? 9
                                                                    : 11}};
        });
    }

    std::string id;
};

TEST_F(ItemRoutesTest, TheShopSellsForSilverAndAGiftPackOnlyOnce) {
    const Json shop = ok("item", "getShopItems");
    ASSERT_TRUE(shop["shopItems"].contains("1008")) << shop.dump();
    EXPECT_TRUE(shop["shopItems"].contains("1012")) << "listed, its buy button says it is shut";
    const Json key = shop["shopItems"]["1008"];
    EXPECT_EQ(key["id"], 1008);
    EXPECT_EQ(key["itemId"], 1008);
    EXPECT_EQ(key["type"], 4);
    EXPECT_FALSE(key["name"].get<std::string>().empty());
    const int64_t price = key["money"].get<int64_t>();
    ASSERT_GT(price, 0);
    ASSERT_TRUE(shop["packItems"].contains("1101"));
    const Json pack = shop["packItems"]["1101"];
    EXPECT_EQ(pack["type"], 12);
    // The pack is charged at "money", as the purchase further down confirms; "price" is the higher
    // figure beside it.
    EXPECT_GT(pack["price"].get<int64_t>(), pack["money"].get<int64_t>());

    stored([](Json& state) { state["user_info"]["money"] = 10000; });
    const int64_t keys = held(stored(), 1008);
    const Json bought = ok("item", "buyItem", "&itemId=1008&num=3");
    EXPECT_EQ(bought["user_info"]["money"], 10000 - 3 * price);
    Json state = stored();
    EXPECT_EQ(held(state, 1008), keys + 3);
    EXPECT_EQ(bought["itemInfo"], state["user_items"]["1008"]) << "the record as held";
    EXPECT_EQ(state["user_info"]["money"], 10000 - 3 * price);
    // A first purchase of a kind: the whole new record, with its name, kind and price.
    std::string fresh;
    // Takes the first listed kind the player has no record of. The purchase below needs it to be a
    // kind that can be bought, so not 1012, which is listed but refused.
    for (const auto& [key, row] : shop["shopItems"].items())
        if (fresh.empty() && !state["user_items"].contains(key)) fresh = key;
    ASSERT_FALSE(fresh.empty());
    const Json first = ok("item", "buyItem", "&itemId=" + fresh + "&num=1");
    EXPECT_EQ(first["itemInfo"], stored()["user_items"][fresh]);
    EXPECT_EQ(first["itemInfo"]["num"], 1);
    EXPECT_EQ(first["itemInfo"]["type"], shop["shopItems"][fresh]["type"]);
    EXPECT_EQ(first["itemInfo"]["name"], shop["shopItems"][fresh]["name"]);

    refused("item", "buyItem", "&itemId=1012&num=1");
    refused("item", "buyItem", "&itemId=1008&num=0");
    refused("item", "buyItem", "&itemId=1008&num=1000");
    refused("item", "buyItem", "&itemId=1008&num=x");
    refused("item", "buyItem", "&itemId=1027&num=1");
    refused("item", "buyItem", "&itemId=1101&num=2");
    stored([](Json& s) { s["user_info"]["money"] = 5; });
    refused("item", "buyItem", "&itemId=1008&num=1");

    stored([](Json& s) { s["user_info"]["money"] = 10000; });
    // Counted only now, because the purchase of a new kind above may itself have been books.
    const int64_t books = held(stored(), 1009);
    const Json packReply = ok("item", "buyItem", "&itemId=1101&num=1");
    // A pack answers with the list of what it granted, where a single item answers with its record
    // in the bag.
    ASSERT_TRUE(packReply["itemInfo"].is_array()) << packReply.dump();
    EXPECT_EQ(packReply["itemInfo"][0], (Json{{"type", "item"}, {"id", 1009}, {"num", 2}}));
    EXPECT_EQ(packReply["user_info"]["money"], 10000 - pack["money"].get<int64_t>());
    EXPECT_EQ(held(stored(), 1009), books + 2);
    refused("item", "buyItem", "&itemId=1101&num=1");
    EXPECT_FALSE(ok("item", "getShopItems")["packItems"].contains("1101")) << "bought packs go";

    // A pack with equipment books a new piece.
    const size_t pieces = stored()["equipments_list"].size();
    const Json brave = ok("item", "buyItem", "&itemId=1102&num=1");
    EXPECT_EQ(brave["itemInfo"].back()["type"], "equipment");
    EXPECT_EQ(stored()["equipments_list"].size(), pieces + 1);
}

// A pack's grant may add members to the state (a player without items gets "user_items"): the
// purchase still books the pack as bought, whatever the state's size (the sanitizer build sees
// any use of a member the growth moved).
TEST_F(ItemRoutesTest, APackGrantThatAddsToTheStateIsStillBookedAsBought) {
    for (int pads = 0; pads < 8; ++pads) {
        // Both members go in every round: without "user_items" the grant has to create it, which
        // also makes the count of 1009 exactly 2, and with "bought_packs" left in place the second
        // round would be refused as already bought. The pads stay stored, so the state is one
        // member larger each round.
        stored([pads](Json& s) {
            s.erase("user_items");
            s.erase("bought_packs");
            for (int i = 0; i < pads; ++i) s["pad" + std::to_string(i)] = i;
            s["user_info"]["money"] = 10000;
        });
        ok("item", "buyItem", "&itemId=1101&num=1");
        const Json state = stored();
        EXPECT_EQ(state["bought_packs"], Json::array({1101})) << pads;
        EXPECT_EQ(held(state, 1009), 2) << pads;
    }
}

TEST_F(ItemRoutesTest, ABoxOpensWithAKeyAndGivesGoldAndItemsThatStayAcrossARestart) {
    Json state = stored();
    ASSERT_EQ(held(state, 1004), 1);
    ASSERT_EQ(held(state, 1008), 1);
    const int64_t coin = state["user_info"]["coin"].get<int64_t>();
    const Json opened = ok("item", "useItem", "&itemId=1004&num=1");
    const Json result = opened["use_result"];
    ASSERT_TRUE(result["award_info"].is_array()) << opened.dump();
    ASSERT_FALSE(result["award_info"].empty());
    const int64_t gold = result["mustcoin"].get<int64_t>();
    // The bounds are those of a single box, which is why three boxes below must give at least 3.
    EXPECT_GE(gold, 1);
    EXPECT_LE(gold, 5);
    EXPECT_EQ(opened["user_info"]["coin"], coin + gold);
    const Json award = result["award_info"][0];
    EXPECT_EQ(award["type"], "item");
    state = stored();
    EXPECT_EQ(held(state, 1004), 0);
    EXPECT_EQ(held(state, 1008), 0) << "the key went with the box";
    // At least, not exactly, since the player may have held some of the item before.
    EXPECT_GE(held(state, award["id"].get<int64_t>()), award["num"].get<int64_t>());
    refused("item", "useItem", "&itemId=1004&num=1");

    // Many at once: as many keys as boxes, or refused; a key opens its box the other way.
    // Below VIP 3 one box opens at a time.
    give(1004, 5);
    // There are now 5 boxes and 3 keys. Two at once fail on the VIP level; after it is raised, 5
    // boxes fail for want of keys and 4 keys because there are 3. Opening by 3 keys then leaves 5
    // - 3 = 2 boxes and no key.
    give(1008, 3);
    refused("item", "useItem", "&itemId=1008&num=2");
    stored([](Json& s) { s["user_info"]["vipLevel"] = 3; });
    refused("item", "useItem", "&itemId=1004&num=5");
    refused("item", "useItem", "&itemId=1008&num=4");
    const Json three = ok("item", "useItem", "&itemId=1008&num=3")["use_result"];
    EXPECT_GE(three["mustcoin"].get<int64_t>(), 3);
    state = stored();
    EXPECT_EQ(held(state, 1004), 2);
    EXPECT_EQ(held(state, 1008), 0);

    // A gold box gives a piece of equipment, as the bag reads it: kind 2, pieces in a list.
    give(1001, 1);
    // A box's opener has the box's id plus 4, so 1005 goes with 1001.
    give(1005, 1);
    const Json goldBox = ok("item", "useItem", "&itemId=1001&num=1")["use_result"];
    const Json piece = goldBox["award_info"].back();
    EXPECT_EQ(piece["type"], 2);
    ASSERT_TRUE(piece["info"].is_array());
    EXPECT_TRUE(piece["info"][0].contains("eqTypeId"));
}

// The boxes one use opens follow the VIP level as the bag's buttons do: 1 below VIP 3, 10 at
// VIP 3 and 4, up to 100 from VIP 5.
TEST_F(ItemRoutesTest, ManyBoxesAtOnceFollowTheVipLevel) {
    give(1002, 300);
    // The six cases open 1 + 1 + 10 + 10 + 100 + 100 = 222, so 300 of each is enough. Before the
    // last case 178 are left, still more than the 101 asked for, so a refusal comes from the VIP
    // limit and not from a shortage.
    give(1006, 300);
    struct Case {
        int64_t vip;
        int64_t allowed;
    };
    int64_t opened = 0;
    for (const Case& c :
         {Case{0, 1}, Case{2, 1}, Case{3, 10}, Case{4, 10}, Case{5, 100}, Case{12, 100}}) {
        SCOPED_TRACE(c.vip);
        stored([&c](Json& s) { s["user_info"]["vipLevel"] = c.vip; });
        refused("item", "useItem", "&itemId=1002&num=" + std::to_string(c.allowed + 1));
        EXPECT_EQ(held(stored(), 1002), 300 - opened) << "a refusal opens nothing";
        ok("item", "useItem", "&itemId=1002&num=" + std::to_string(c.allowed));
        opened += c.allowed;
    }
    // Openers are used up one for one with the boxes, leaving 300 - 222 = 78.
    EXPECT_EQ(held(stored(), 1006), 300 - opened);
}

TEST_F(ItemRoutesTest, PotionsAndBooksTakeEffectAndItemsOfOtherScreensAreRefused) {
    // Low energy and no experience leave room for both effects to show in full.
    Json state = stored([](Json& s) {
        s["user_info"]["energy"] = 3;
        s["user_info"]["exp"] = 0;
    });
    const int64_t potions = held(state, 1025);
    ASSERT_GE(potions, 1);
    EXPECT_FALSE(ok("item", "useItem", "&itemId=1025&num=1").contains("use_result"));
    state = stored();
    // 3 plus at least 10 from one potion.
    EXPECT_GE(state["user_info"]["energy"].get<int64_t>(), 13);
    EXPECT_EQ(held(state, 1025), potions - 1);
    give(1009, 2);
    ok("item", "useItem", "&itemId=1009&num=2");
    // Two books at 100 experience each.
    EXPECT_EQ(stored()["user_info"]["exp"], 200);
    // One potion has been drunk, so asking for the original count is one more than is held.
    refused("item", "useItem", "&itemId=1025&num=" + std::to_string(potions));
    refused("item", "useItem", "&itemId=1025&num=0");
    // Two of each are put in the bag first, so the refusal is not for want of the item.
    for (const int64_t item : {1010, 1011, 1013, 1029, 1027}) {
        give(item, 2);
        refused("item", "useItem", "&itemId=" + std::to_string(item) + "&num=1");
    }
}

TEST_F(ItemRoutesTest, ARenameTakesTheCardOnlyForAFreeValidName) {
    newPlayer("items-other", "taken");
    ASSERT_EQ(held(stored(), 1013), 1);
    // Each refused call also shows that the card is still held, as the stored state must stay
    // equal. The names tried are another player's, the player's own, an empty one, one of eight
    // three-byte characters and one with a control character.
    refused("user", "changeName", "&name=taken");
    refused("user", "changeName", "&name=bagger");
    refused("user", "changeName", "&name=");
    refused("user", "changeName",
            "&name=%E4%B8%80%E4%BA%8C%E4%B8%89%E5%9B%9B%E4%BA%94%E5%85%AD%E4%B8%83%E5%85%AB");
    refused("user", "changeName", "&name=a%01b");
    ok("user", "changeName", "&name=%E6%96%B0%E5%90%8D");
    Json state = stored();
    EXPECT_EQ(held(state, 1013), 0);
    EXPECT_EQ(state["user_info"]["name"], "新名");
    const Json login = post("gamecenter", "QzUserLogin", body("&tokenkey=items", "null"));
    EXPECT_EQ(login["data"]["username"], "新名") << "the store's name changed too";
    // The card was spent on the first rename, so a free and valid name is no longer enough.
    refused("user", "changeName", "&name=again");
    // The old name is free again.
    EXPECT_EQ(post("user", "createuser",
                   body("&openId=" + signIn("items-third") + "&name=bagger",
                        signIn("items-third")))["errno"],
              0);
}

// Prices and payouts hold each other: buying every shop item (20 of each, every pack once),
// using all that gives silver or gold (the boxes with their openers, the books, with every
// level-up the experience reaches, and selling the pieces of equipment won) never returns more
// than it cost, gold counted at ConfigBuilder::silverPerGold, at any level.
TEST_F(ItemRoutesTest, BuyingAndUsingEveryShopItemNeverPaysMoreThanItCost) {
    // So much silver that no purchase fails for lack of it; the balance is later measured from
    // this amount.
    static constexpr int64_t rich = 100000000;
    for (const int64_t level : {1, 2, 30, 99}) {
        // The bag and the bought packs are emptied so that what is used was bought or won in this
        // round, and so that the packs can be bought again at each level. The returned state also
        // serves as the list of equipment held beforehand.
        const Json before = stored([level](Json& s) {
            s["user_info"]["level"] = level;
            s["user_info"]["exp"] = 0;
            s["user_info"]["money"] = rich;
            s["user_info"]["coin"] = 0;
            s["user_info"]["vipLevel"] = 5;  // opens 20 boxes at once
            s["user_items"] = Json::object();
            s["bought_packs"] = Json::array();
        });
        const Json shop = ok("item", "getShopItems");
        for (const auto& [key, row] : shop["shopItems"].items())
            if (row["id"] != tools::server::ItemRoutes::notSold)
                ok("item", "buyItem", "&itemId=" + key + "&num=20");
        for (const auto& [key, row] : shop["packItems"].items())
            ok("item", "buyItem", "&itemId=" + key + "&num=1");
        const Json bought = stored();
        // Opens as many boxes as there are openers for; 21 boxes with 20 openers would open 20.
        for (int64_t box = 1001; box <= 1004; ++box)
            if (const int64_t n = std::min(held(bought, box), held(bought, box + 4)); n > 0)
                ok("item", "useItem",
                   "&itemId=" + std::to_string(box) + "&num=" + std::to_string(n));
        // Read again after the boxes, as they may have given books too.
        if (const int64_t books = held(stored(), 1009); books > 0)
            ok("item", "useItem", "&itemId=1009&num=" + std::to_string(books));
        // Asks for level-ups until one is refused, so that any reward for them counts towards the
        // payout.
        int levels = 0;
        while (call("user", "levelup")["errno"] == 0) ++levels;
        std::string pieces;
        const Json opened = stored();
        // Pieces whose key was not there before came from packs or boxes; they are sold together
        // as one comma-separated list.
        for (const auto& [key, piece] : opened["equipments_list"].items())
            if (!before["equipments_list"].contains(key))
                pieces += (pieces.empty() ? "" : ",") + key;
        if (!pieces.empty()) ok("equipment", "sale", "&id=" + pieces);
        const Json after = stored()["user_info"];
        const int64_t silver = after["money"].get<int64_t>() - rich;
        const int64_t gold = after["coin"].get<int64_t>();
        if (level == 1) EXPECT_GT(levels, 0) << "the books reach level-ups";
        // Silver is normally negative here, being the net cost. With silver at -5000 and 10 gold
        // won, the check holds as long as silverPerGold is at most 500.
        EXPECT_LE(silver + tools::gamedata::ConfigBuilder::silverPerGold * gold, 0)
            << "level " << level << ": silver " << silver << ", gold " << gold;
    }
}

}  // namespace
}  // namespace tools_testing
