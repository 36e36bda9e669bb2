/*
 * Checks card training, breakthroughs, the handbook and the line-up view against a running server.
 * Training works in two steps: train spends the medicine and silver and leaves a pending result,
 * and train_confirm writes that result to the card and takes its gains from the potential. Tests
 * prepare a player through edit(), which needs the server stopped, and then compare replies with a
 * fresh login. Most of them work on the leader, the first card in the list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ServerFixture.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::PlayerStore;

// The server with one new player whose state a test may change between requests.
class CardTrainRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("trainer", "trainer");
    }
    // Changes the stored state with the server stopped.
    void edit(const std::function<void(Json&)>& change) {
        // The store lives in its own scope so that it is closed before the server opens the
        // database again.
        stopServer();
        {
            PlayerStore players(_folder.path() / "data" / "players.sqlite");
            auto state = *players.player(std::stoll(id));
            change(state);
            players.savePlayer(std::stoll(id), state);
        }
        startServer();
    }
    // Reads the whole stored state, including what login does not send. It restarts the server on
    // the way, and the state is copied out before the store closes.
    Json stored() {
        stopServer();
        Json state;
        {
            PlayerStore players(_folder.path() / "data" / "players.sqlite");
            state = *players.player(std::stoll(id));
        }
        startServer();
        return state;
    }
    // Asks the server again on each call, so the result shows what earlier requests have stored.
    Json leader() { return post("user", "login", body("", id))["data"]["user_cards"][0]; }
    Json login() { return post("user", "login", body("", id))["data"]; }
    Json train(const std::string& pairs) { return post("card", "train", body(pairs, id)); }
    void givePotential(int64_t potence) {
        edit([potence](Json& s) { s["user_cards"][0]["potence"] = potence; });
    }
    std::string leaderCid() { return std::to_string(leader()["cid"].get<int64_t>()); }

    std::string id;
};

// Every new card starts with its own skill at the template's value and with the potential of
// its rarity's first breakthrough stage, so training answers it at once.
TEST_F(CardTrainRoutesTest, NewCardsStartWithTheirTalentsValueAndAStartingPotential) {
    const tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                            "config");
    const Json data = login();
    ASSERT_FALSE(data["user_cards"].empty());
    for (const Json& card : data["user_cards"]) {
        const Json& row = config.table("cards")[std::to_string(card["cardId"].get<int64_t>())];
        const Json& skill = config.table("skill")[std::to_string(card["skillId"].get<int64_t>())];
        // The expected values are read from the server's own tables, so the test follows a change
        // of configuration.
        const int64_t value = skill["baseProperty"].get<int64_t>();
        EXPECT_EQ(card["property"], value) << card.dump();
        EXPECT_GT(value, 0);
        const int64_t rarity = row["rarity"];
        // Index 1 of the potence list is the first breakthrough stage, the value a new card starts
        // with.
        EXPECT_EQ(card["potence"],
                  config.table("card_merge")["upgrade"][std::to_string(rarity)]["potence"][1])
            << card.dump();
    }
    // The last card is trained without givePotential(), so the run can succeed only on the
    // potential the card was created with.
    const std::string spare = std::to_string(data["user_cards"].back()["cid"].get<int64_t>());
    const Json run = train("&cid=" + spare + "&type=1");
    EXPECT_EQ(run["errno"], 0) << run.dump();
}

TEST_F(CardTrainRoutesTest, ANewPlayerHasMedicineAndTheFragmentsOfTheLeadersFirstBreakthrough) {
    const Json data = login();
    EXPECT_EQ(data["user_items"]["1029"]["num"], 10);
    const int64_t leaderId = data["user_cards"][0]["cardId"];
    int64_t held = 0;
    for (const Json& entry : data["user_cards_shadow"])
        if (entry["cardId"] == leaderId) held = entry["amount"];
    // Breaks through with nothing edited beforehand, which proves that the starting fragments
    // cover the first stage.
    const Json b = post("card", "shadow_breach", body("&cardId=" + std::to_string(leaderId), id));
    ASSERT_EQ(b["errno"], 0) << b.dump();
    EXPECT_GE(held, 5);
    EXPECT_EQ(b["data"]["breach"], 1);
    EXPECT_GT(b["data"]["potence"].get<int64_t>(), 0);
    EXPECT_EQ(b["data"]["shadow"]["cardId"], leaderId);
    EXPECT_LT(b["data"]["shadow"]["amount"].get<int64_t>(), held);
    EXPECT_EQ(b["data"]["card_info"]["breach"], 1);
    // The potential is sent twice, by itself and inside the card, and the two must agree.
    EXPECT_EQ(b["data"]["card_info"]["potence"], b["data"]["potence"]);
}

TEST_F(CardTrainRoutesTest, RunsSpendMedicineAndThoroughOnesSilverWithinThePotential) {
    // The types differ in runs and price: 1 is a single run for one medicine, 2 a single thorough
    // run that also costs one silver, 3 and 4 the same ten times over.
    givePotential(40);
    const std::string cid = leaderCid();
    const int64_t silver = login()["user_info"]["money"];
    Json once = train("&cid=" + cid + "&type=1");
    ASSERT_EQ(once["errno"], 0) << once.dump();
    // A new player has ten medicines, so one run leaves 9 and the thorough one after it 8.
    EXPECT_EQ(once["data"]["potencenum"], 9);
    EXPECT_EQ(once["data"]["user_info"]["money"], silver);
    const Json thorough = train("&cid=" + cid + "&type=2");
    ASSERT_EQ(thorough["errno"], 0) << thorough.dump();
    EXPECT_EQ(thorough["data"]["potencenum"], 8);
    EXPECT_EQ(thorough["data"]["user_info"]["money"], silver - 1);
    const Json card = leader();
    int64_t gains = 0;
    for (const char* key : {"hp", "atk", "def", "wis"}) {
        const int64_t change = thorough["data"]["propertyChange"][key];
        EXPECT_GE(change, 0) << key;
        EXPECT_LE(change, 10) << key;
        gains += change;
        // Builds the card's field name from the short key: subtracting 32 turns an ASCII small
        // letter into its capital, so "hp" becomes "baseHp".
        const std::string base = std::string("base") + char(key[0] - 32) + (key + 1);
        // changeNumber is the base value as it would be once kept. The card was read after the run
        // and still has its old base value, so the two differ by exactly the change.
        EXPECT_EQ(thorough["data"]["changeNumber"][key].get<int64_t>(),
                  card[base].get<int64_t>() + change)
            << key;
    }
    // A run's gains over the four values together may not exceed the potential of 40.
    EXPECT_LE(gains, 40);
    // Ten thorough runs; the stored values stay until a result is kept.
    edit([](Json& s) { s["user_items"]["1029"]["num"] = 10; });
    const Json ten = train("&cid=" + cid + "&type=4");
    ASSERT_EQ(ten["errno"], 0) << ten.dump();
    EXPECT_EQ(ten["data"]["potencenum"], 0);
    int64_t tenGains = 0;
    for (const char* key : {"hp", "atk", "def", "wis"}) {
        const int64_t change = ten["data"]["propertyChange"][key];
        EXPECT_GE(change, 0);
        tenGains += change;
    }
    EXPECT_LE(tenGains, 40);
    // Three runs have been answered and none confirmed, so the card must equal the one read before
    // the ten runs.
    EXPECT_EQ(leader(), card);
}

TEST_F(CardTrainRoutesTest, RefusesForeignCardsBadTypesAndShortStores) {
    const std::string cid = leaderCid();
    givePotential(0);
    EXPECT_EQ(train("&cid=" + cid + "&type=1")["errno"], -1);
    givePotential(30);
    // The braces need elements of one type to form a list, so the plain literals are wrapped in
    // std::string to match the joined ones.
    for (const std::string& pairs :
         {std::string("&cid=999&type=1"), "&cid=" + cid + "&type=0", "&cid=" + cid + "&type=5",
          "&cid=" + cid + "&type=x", "&cid=" + cid, std::string("&type=1"),
          std::string("&cid=-1&type=1")})
        EXPECT_EQ(train(pairs)["errno"], -1) << pairs;
    // Ten runs need ten medicines; with nine the request is refused whole instead of doing nine
    // runs.
    edit([](Json& s) { s["user_items"]["1029"]["num"] = 9; });
    EXPECT_EQ(train("&cid=" + cid + "&type=3")["errno"], -1);
    // Enough medicine but one silver short of the ten that ten thorough runs cost, so the refusal
    // must name the silver.
    edit([](Json& s) {
        s["user_items"]["1029"]["num"] = 20;
        s["user_info"]["money"] = 9;
    });
    const Json poor = train("&cid=" + cid + "&type=4");
    EXPECT_EQ(poor["errno"], -1);
    EXPECT_EQ(poor["error"], refusalText(Refusal::notEnoughSilver));
    // Ten plain runs need no silver. The medicine then stands at 10, which also shows that the
    // refused request before it took none of the 20.
    EXPECT_EQ(train("&cid=" + cid + "&type=3")["errno"], 0);
    EXPECT_EQ(login()["user_items"]["1029"]["num"], 10);
    EXPECT_EQ(post("card", "train_confirm", body("", id))["errno"], 0);
    // Keeping a result uses it up, so the same one cannot be applied twice.
    EXPECT_EQ(post("card", "train_confirm", body("", id))["errno"], -1);
}

TEST_F(CardTrainRoutesTest, OneStateAndSeedDrawOneResult) {
    givePotential(50);
    const std::string cid = leaderCid();
    // Reading the state restarts the server, and so does putting it back, so both runs are the
    // first training after a start from the same state.
    const Json before = stored();
    const Json first = train("&cid=" + cid + "&type=3");
    ASSERT_EQ(first["errno"], 0) << first.dump();
    // Replaces the whole state, which also undoes the medicine spent and the pending result of the
    // first run.
    edit([&before](Json& s) { s = before; });
    const Json again = train("&cid=" + cid + "&type=3");
    EXPECT_EQ(again["data"]["propertyChange"], first["data"]["propertyChange"]);
    EXPECT_EQ(again["data"]["changeNumber"], first["data"]["changeNumber"]);
}

TEST_F(CardTrainRoutesTest, APendingResultOutlivesARestartAndKeepingSpendsThePotential) {
    givePotential(100);
    const std::string cid = leaderCid();
    const Json result = train("&cid=" + cid + "&type=2");
    ASSERT_EQ(result["errno"], 0) << result.dump();
    stopServer();
    startServer();
    const Json kept = post("card", "train_confirm", body("", id));
    ASSERT_EQ(kept["errno"], 0) << kept.dump();
    const Json& card = kept["data"]["cardInfo"];
    int64_t gains = 0;
    for (const char* key : {"hp", "atk", "def", "wis"})
        gains += result["data"]["propertyChange"][key].get<int64_t>();
    // The potential is paid on keeping, by the sum of the four gains: gains of 12 would leave 88
    // of the 100.
    EXPECT_EQ(card["potence"], 100 - gains);
    EXPECT_EQ(card["baseHp"], result["data"]["changeNumber"]["hp"]);
    EXPECT_EQ(card["baseWis"], result["data"]["changeNumber"]["wis"]);
    EXPECT_EQ(leader(), card);
    // Nothing is pending any more; a result whose card is gone is refused.
    EXPECT_EQ(post("card", "train_confirm", body("", id))["errno"], -1);
    ASSERT_EQ(train("&cid=" + cid + "&type=1")["errno"], 0);
    // Removes the trained card while its result is still pending.
    edit([](Json& s) { s["user_cards"].erase(0); });
    EXPECT_EQ(post("card", "train_confirm", body("", id))["errno"], -1);
}

TEST_F(CardTrainRoutesTest, BreakthroughNeedsFragmentsAndAFurtherStage) {
    const Json card = leader();
    const std::string cardId = std::to_string(card["cardId"].get<int64_t>());
    edit([](Json& s) { s["user_cards_shadow"][0]["amount"] = 1000; });
    // Stages cost amount x (stage + 1): the server's table has six entries, stages 1 to 5.
    int64_t held = 1000, lastNeed = 0;
    for (int stage = 1; stage <= 5; ++stage) {
        const Json b = post("card", "shadow_breach", body("&cardId=" + cardId, id));
        ASSERT_EQ(b["errno"], 0) << stage << b.dump();
        EXPECT_EQ(b["data"]["breach"], stage);
        // The price is not in the reply, so it is worked out from the drop in fragments, and it
        // must rise from stage to stage.
        const int64_t need = held - b["data"]["shadow"]["amount"].get<int64_t>();
        EXPECT_GT(need, lastNeed);
        lastNeed = need;
        held = b["data"]["shadow"]["amount"];
    }
    const Json last = post("card", "shadow_breach", body("&cardId=" + cardId, id));
    EXPECT_EQ(last["errno"], -1);
    EXPECT_EQ(last["error"], refusalText(Refusal::lastBreakthrough));
    // The stage goes back to 0 so that the next refusal comes from the missing fragments and not
    // from the last stage being reached.
    edit([](Json& s) {
        s["user_cards"][0]["breach"] = 0;
        s["user_cards_shadow"][0]["amount"] = 0;
    });
    EXPECT_EQ(post("card", "shadow_breach", body("&cardId=" + cardId, id))["errno"], -1);
    EXPECT_EQ(post("card", "shadow_breach", body("&cardId=77777", id))["errno"], -1);
    EXPECT_EQ(post("card", "shadow_breach", body("&cardId=abc", id))["errno"], -1);
}

TEST_F(CardTrainRoutesTest, TheHandbookKeepsWhatWasHeldAfterItLeaves) {
    const Json data = login();
    const Json first = post("user", "handbook", body("", id));
    ASSERT_EQ(first["errno"], 0) << first.dump();
    const Json& book = first["data"]["handbook_data"];
    for (const Json& card : data["user_cards"])
        EXPECT_EQ(book["1"][std::to_string(card["cardId"].get<int64_t>())]["status"], 1);
    EXPECT_FALSE(book["2"].empty());
    EXPECT_FALSE(book["3"].empty());
    // A card fed into another leaves the player, as an inheritance takes it.
    const int64_t fed = data["user_cards"][2]["cardId"];
    edit([](Json& s) { s["user_cards"].erase(2); });
    const Json after = post("user", "handbook", body("", id));
    // The entry remains with status 0 and the number of entries does not change, so the book
    // remembers the card after it has left.
    EXPECT_EQ(after["data"]["handbook_data"]["1"][std::to_string(fed)]["status"], 0);
    EXPECT_EQ(after["data"]["handbook_data"]["1"].size(), book["1"].size());
}

TEST_F(CardTrainRoutesTest, ALineUpViewSendsOnlyTheLineUpsCardsInPlaceOrder) {
    const Json data = login();
    const int64_t second = data["user_cards"][1]["cardId"];
    const int64_t first = data["user_cards"][0]["cardId"];
    // Puts the second card before the first and leaves the third place empty with 0. Sending the
    // cards in the order they are stored would give the wrong sequence.
    edit([&](Json& s) {
        s["deck_info"]["cardId1"] = second;
        s["deck_info"]["cardId2"] = first;
        s["deck_info"]["cardId3"] = 0;
    });
    const Json view = post("user", "getDeckInfo", body("&userid=" + id, id));
    ASSERT_EQ(view["errno"], 0) << view.dump();
    // The empty place adds no card, and the player's cards outside the line-up are left out.
    ASSERT_EQ(view["data"]["user_cards"].size(), 2u);
    EXPECT_EQ(view["data"]["user_cards"][0]["cardId"], second);
    EXPECT_EQ(view["data"]["user_cards"][1]["cardId"], first);
}

}  // namespace
}  // namespace tools_testing
