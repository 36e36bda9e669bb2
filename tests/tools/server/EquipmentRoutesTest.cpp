/*
 * Sells and strengthens a player's pieces of equipment through the server's routes and compares
 * the login reply before and after each request. Prices and values are read from that reply
 * instead of being written into the tests, so the checks describe how the numbers relate and not
 * what they are. Situations that a new player can't reach by requests here, such as a worn weapon,
 * a VIP level or an exact amount of gold, are written into the database by edit(), which restarts
 * the server around the change. Refusals are checked twice: by errno and by a state that stayed as
 * it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::PlayerStore;

// A new player: the weapon 1, the armour 2, the spare weapon 3 and the adornment 4 in store
// (none worn; wearLeaderWeapon puts the weapon on the leader, card 1), 5000 gold and 20000
// silver at level 1.
class EquipmentRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("smith", "smith");
    }
    // Returns the data part of a fresh login, which serves as a snapshot of the player's saved
    // state.
    Json login() { return post("user", "login", body("", id))["data"]; }
    // The server is down while the state is changed, so it can neither overwrite the change nor
    // answer from an older state. Afterwards the same token is signed in again, and it leads to
    // the same account, so id stays valid.
    void edit(const std::function<void(Json&)>& change) {
        stopServer();
        {
            // The inner block closes the store before the server opens the same file again.
            PlayerStore players(_folder.path() / "data" / "players.sqlite");
            auto state = *players.player(std::stoll(id));
            change(state);
            players.savePlayer(std::stoll(id), state);
        }
        startServer();
        signIn("smith");
    }
    Json call(const char* method, const std::string& pairs) {
        return post("equipment", method, body(pairs, id));
    }
    // The key must be present and hold a number: the object is const, so a missing key can't be
    // created on the way.
    static int64_t num(const Json& object, const char* key) { return object[key].get<int64_t>(); }
    // Wearing is recorded on both sides: the card's slot holds the id of the piece, and the
    // piece's belonging holds the cid of the card. Both are set so that the state agrees with
    // itself. The signature fits edit(), which takes the function as it is.
    static void wearLeaderWeapon(Json& state) {
        state["user_cards"][0]["weapon"] = 1;
        state["equipments_list"]["1"]["belonging"] = state["user_cards"][0]["cid"];
    }
    std::string id;
};

TEST_F(EquipmentRoutesTest, ANewPlayerHasASpareCommonWeaponAndAnAdornmentInStore) {
    const Json pieces = login()["equipments_list"];
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces["1"]["belonging"], 0);
    const Json& spare = pieces["3"];
    EXPECT_EQ(spare["type"], 1);
    EXPECT_TRUE(spare["rarity"] == "C" || spare["rarity"] == "D") << spare["rarity"];
    // The spare must be of another type than weapon 1, not a second copy of it.
    EXPECT_NE(spare["eqTypeId"], pieces["1"]["eqTypeId"]);
    EXPECT_EQ(spare["belonging"], 0);
    EXPECT_EQ(pieces["4"]["type"], 3);
    EXPECT_EQ(pieces["4"]["belonging"], 0);
}

TEST_F(EquipmentRoutesTest, ASaleAddsThePricesToSilverAndRemovesThePieces) {
    const Json before = login();
    const int64_t price = num(before["equipments_list"]["3"], "salePrice") +
                          num(before["equipments_list"]["2"], "salePrice");
    ASSERT_GT(price, 0);
    // %2C is an encoded comma, so the list reads "3,2". The ids needn't be in rising order.
    const Json reply = call("sale", "&id=3%2C2");
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    EXPECT_EQ(reply["data"]["salePrice"], price);
    EXPECT_EQ(reply["data"]["user_info"]["money"], 20000 + price);
    const Json after = login();
    EXPECT_EQ(after["user_info"]["money"], 20000 + price);
    EXPECT_FALSE(after["equipments_list"].contains("2"));
    EXPECT_FALSE(after["equipments_list"].contains("3"));
    EXPECT_TRUE(after["equipments_list"].contains("4"));
    // Sold pieces are gone for a second sale.
    EXPECT_EQ(call("sale", "&id=3")["errno"], -1);
}

TEST_F(EquipmentRoutesTest, AWornForeignDoubledOrMalformedIdRefusesTheWholeSale) {
    // The adornment worn by the second card through its slot alone, the weapon by the leader.
    edit([](Json& state) {
        state["user_cards"][1]["adorn"] = 4;
        wearLeaderWeapon(state);
    });
    const Json before = login();
    std::string many;
    for (int i = 0; i < 201; ++i) many += (i ? "%2C" : "") + std::to_string(1000 + i);
    // Several lists pair the sellable piece 3 with a bad entry, such as the worn 1, the unknown 99
    // or a second 3. Piece 3 has to survive them, which shows that a sale is checked as a whole
    // before anything is removed. %3B is a semicolon and %2B a plus sign.
    for (const std::string& ids :
         std::vector<std::string>{"1", "3%2C1", "4", "3%2C99", "3%2C3", "", "3%2C", "%2C3", "3%3B2",
                                  "%2B3", "-3", "3%2C%2C2", "0", many}) {
        const Json reply = call("sale", "&id=" + ids);
        EXPECT_EQ(reply["errno"], -1) << ids;
        EXPECT_FALSE(reply["error"].get<std::string>().empty()) << ids;
    }
    // Here the id field is missing altogether, not just empty.
    EXPECT_EQ(call("sale", "")["errno"], -1);
    const Json after = login();
    EXPECT_EQ(after["equipments_list"], before["equipments_list"]);
    EXPECT_EQ(after["user_info"]["money"], before["user_info"]["money"]);
}

TEST_F(EquipmentRoutesTest, AStepCostsItsPriceInGoldAndRaisesTheNextLevelsValues) {
    const Json first = login()["equipments_list"]["3"];
    // The gain of one level, taken before the upgrade, predicts the value after the next one.
    const int64_t step = num(first, "nextImprove") - num(first, "improve");
    const int64_t price = num(first, "upgradePrice");
    ASSERT_GT(price, 0);
    const Json reply = call("upLevel", "&id=3");
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    const Json& piece = reply["data"]["equipment_info"];
    EXPECT_EQ(piece["id"], 3);
    EXPECT_EQ(piece["level"], 2);
    EXPECT_EQ(piece["improve"], first["nextImprove"]);
    EXPECT_EQ(piece["nextImprove"], num(first, "nextImprove") + step);
    // With a first price of 100, the next step costs 200, the sale price rises by 50 and 4900 gold
    // remain. The half is an integer division, so an odd price rounds down.
    EXPECT_EQ(piece["upgradePrice"], price * 2);
    EXPECT_EQ(piece["money"], num(first, "money") * 2);
    EXPECT_EQ(piece["salePrice"], num(first, "salePrice") + price / 2);
    EXPECT_EQ(reply["data"]["user_info"]["coin"], 5000 - price);
    // Kept across a restart of the server.
    stopServer();
    startServer();
    signIn("smith");
    const Json data = login();
    // The piece is compared whole, so what the reply showed is exactly what was saved.
    EXPECT_EQ(data["equipments_list"]["3"], piece);
    EXPECT_EQ(data["user_info"]["coin"], 5000 - price);
}

TEST_F(EquipmentRoutesTest, QuickTakesUpToTenStepsWhileGoldAndTheCapAllow) {
    const Json first = login()["equipments_list"]["4"];
    const int64_t unit = num(first, "upgradePrice");
    // Below VIP 3 the quick steps are refused, worded, and nothing changes.
    edit([unit](Json& state) {
        // Enough for 1 + 2 + 3 = 6 units and one coin over. The refusal that follows is therefore
        // about the VIP level and not about gold.
        state["user_info"]["coin"] = unit * 6 + 1;
        state["user_info"]["vipLevel"] = 2;
    });
    Json reply = call("upLevel", "&id=4&type=quick");
    EXPECT_EQ(reply["errno"], -1);
    EXPECT_EQ(reply["error"], "VIP3及以上可用");
    EXPECT_EQ(login()["equipments_list"]["4"]["level"], 1);
    // Gold for the steps from level 1 to 4 (prices 1, 2 and 3 times the unit) and a little.
    edit([](Json& state) { state["user_info"]["vipLevel"] = 3; });
    reply = call("upLevel", "&id=4&type=quick");
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    EXPECT_EQ(reply["data"]["equipment_info"]["level"], 4);
    // The fourth step would cost 4 units, so the run stops at level 4 and leaves the single coin
    // unspent.
    EXPECT_EQ(reply["data"]["user_info"]["coin"], 1);
    // Plenty of gold: ten steps, then the cap (the player's level 1 + 10).
    edit([](Json& state) { state["user_info"]["coin"] = 100000000; });
    reply = call("upLevel", "&id=4&type=quick");
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    // From level 4 the cap of 11 ends the run after seven steps, although the gold would pay for
    // more.
    EXPECT_EQ(reply["data"]["equipment_info"]["level"], 11);
    reply = call("upLevel", "&id=4&type=quick");
    EXPECT_EQ(reply["errno"], -1);
    EXPECT_EQ(call("upLevel", "&id=4")["errno"], -1);
    EXPECT_EQ(login()["equipments_list"]["4"]["level"], 11);
}

TEST_F(EquipmentRoutesTest, TheWearersLevelAndWorthFollowThePiece) {
    edit(wearLeaderWeapon);
    const Json reply = call("upLevel", "&id=1");
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    const Json& piece = reply["data"]["equipment_info"];
    const Json cards = login()["user_cards"];
    bool seen = false;
    for (const Json& card : cards) {
        if (card["cid"] != 1) continue;
        // Without this flag the test would pass even if no card with cid 1 came back, as the
        // checks inside the loop would never run.
        seen = true;
        EXPECT_EQ(card["weaponLevel"], 2);
        EXPECT_EQ(card["weaponMoney"], piece["money"]);
        EXPECT_EQ(reply["data"]["card_info"], card) << "the wearer comes with the reply";
    }
    EXPECT_TRUE(seen);
    // A piece in store has no wearer to send.
    EXPECT_FALSE(call("upLevel", "&id=3")["data"].contains("card_info"));
}

TEST_F(EquipmentRoutesTest, RefusalsChangeNothing) {
    // A price of 6000 is more than the 5000 gold, which is what refuses the plain step for piece
    // 3. The other pairs cover unknown and malformed ids, a missing id, and a type that is unknown
    // or empty.
    edit([](Json& state) { state["equipments_list"]["3"]["upgradePrice"] = 6000; });
    const Json before = login();
    for (const std::string& pairs :
         std::vector<std::string>{"&id=99", "&id=x", "", "&id=4&type=fast", "&id=4&type=", "&id=3",
                                  "&id=3&type=quick"}) {
        const Json reply = call("upLevel", pairs);
        EXPECT_EQ(reply["errno"], -1) << pairs;
    }
    const Json after = login();
    EXPECT_EQ(after["equipments_list"], before["equipments_list"]);
    EXPECT_EQ(after["user_info"]["coin"], before["user_info"]["coin"]);
}

}  // namespace
}  // namespace tools_testing
