/*
 * Checks summoning, the inheritance preview, inheritance and card numbering against a running
 * server. Each test starts from a player who has called the guide route and so holds seven cards,
 * with 6 and 7 outside the line-up. Requests go through call(), and their effect is read back from
 * a fresh login; where a test needs another starting state, edit() stops the server, rewrites the
 * player in the database and starts it again. The expected levels rest on the experience steps
 * 100, 155, 220 and 295.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "tools/server/BattleFighters.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::PlayerStore;

// A player who has finished the tutorial: three starting cards in the line-up and, from the
// grant, two more outside it (the second at level 5), the medicines and summonable fragments.
class CardRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("office", "off");
        ASSERT_EQ(post("user", "guide", body("", id))["errno"], 0);
    }
    Json login() { return post("user", "login", body("", id))["data"]; }
    // Changes the stored player behind the server's back. The server is stopped first so that two
    // stores do not work on one file, and the inner scope closes this store before the server
    // starts again. The sign-in is repeated after the restart, so later requests can follow
    // directly.
    void edit(const std::function<void(Json&)>& change) {
        stopServer();
        {
            PlayerStore players(_folder.path() / "data" / "players.sqlite");
            auto state = *players.player(std::stoll(id));
            change(state);
            players.savePlayer(std::stoll(id), state);
        }
        startServer();
        signIn("office");
    }
    Json call(const char* method, const std::string& pairs) {
        return post("card", method, body(pairs, id));
    }
    // Gives a null Json when the player has no card of that number, which tests use to show that a
    // card is gone.
    static Json cardOf(const Json& data, int64_t cid) {
        for (const Json& c : data["user_cards"])
            if (c["cid"] == cid) return c;
        return Json();
    }
    // An item without an entry counts as 0, the same as an entry whose num is 0.
    static int64_t itemNum(const Json& data, const char* item) {
        const Json& items = data["user_items"];
        return items.contains(item) ? items[item]["num"].get<int64_t>() : 0;
    }
    // The fragments held of a card.
    static int64_t fragments(const Json& data, int64_t cardId) {
        for (const Json& e : data["user_cards_shadow"])
            if (e["cardId"] == cardId) return e["amount"];
        return 0;
    }
    // The fragment entry of a card the player does not own.
    static int64_t unownedFragmentCard(const Json& data) {
        // Takes the first entry whose cardId matches none of the player's cards, and 0 if each one
        // is owned. Ownership is judged by cardId, the kind of card, not by cid, the number of the
        // single card.
        for (const Json& e : data["user_cards_shadow"]) {
            bool owned = false;
            for (const Json& c : data["user_cards"]) owned = owned || c["cardId"] == e["cardId"];
            if (!owned) return e["cardId"];
        }
        return 0;
    }
    std::string id;
};

TEST_F(CardRoutesTest, TheTutorialsEndGrantsTheOfficesCardsMedicinesAndFragmentsOnce) {
    const Json data = login();
    ASSERT_EQ(data["user_cards"].size(), 7u);
    const Json spare = cardOf(data, 6), fed = cardOf(data, 7);
    EXPECT_EQ(spare["level"], 1);
    EXPECT_EQ(fed["level"], 5);
    // The four steps from level 1 to level 5 add up to 770, the total the inheritance tests work
    // from.
    EXPECT_EQ(fed["totalExp"], 100 + 155 + 220 + 295);
    EXPECT_GT(fed["hp"].get<int64_t>(), spare["hp"].get<int64_t>() / 2);
    // The line-up's places hold cardIds, so the two spare cards are looked for by cardId and not
    // by cid.
    for (const auto& [place, placed] : data["deck_info"].items()) {
        EXPECT_NE(placed, spare["cardId"]) << place;
        EXPECT_NE(placed, fed["cardId"]) << place;
    }
    EXPECT_EQ(itemNum(data, "1010"), 1);
    EXPECT_EQ(itemNum(data, "1011"), 2);
    const int64_t unowned = unownedFragmentCard(data);
    ASSERT_GT(unowned, 0);
    EXPECT_GE(fragments(data, unowned), 10);

    // A second call of the guide is answered like the first but grants nothing more: still seven
    // cards and two of item 1011.
    const Json repeated = post("user", "guide", body("", id));
    ASSERT_EQ(repeated["errno"], 0);
    const Json again = login();
    EXPECT_EQ(again["user_cards"].size(), 7u);
    EXPECT_EQ(itemNum(again, "1011"), 2);
    // The reply carries the lists the grant changes, as the login data holds them.
    for (const char* key : {"user_cards", "user_cards_shadow", "equipments_list", "user_items"})
        EXPECT_EQ(repeated["data"][key], again[key]) << key;
}

TEST_F(CardRoutesTest, SummoningSpendsTheNeedAndAddsANewCardOutsideTheLineUp) {
    const Json before = login();
    const int64_t cardId = unownedFragmentCard(before);
    const int64_t held = fragments(before, cardId);
    // The grant holds exactly the price of one summoning, so three fragments on top of it must be
    // what is left afterwards.
    edit([&](Json& s) {
        for (Json& e : s["user_cards_shadow"])
            if (e["cardId"] == cardId) e["amount"] = held + 3;
    });
    const Json reply = call("shadow_recruit", "&cardId=" + std::to_string(cardId));
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    // Despite its plural name, new_cards is a single card object and not a list.
    const Json& card = reply["data"]["new_cards"];
    EXPECT_EQ(card["cardId"], cardId);
    EXPECT_EQ(card["level"], 1);
    // The guide's cards end at number 7, so the next one made is 8.
    EXPECT_EQ(card["cid"], 8);
    EXPECT_EQ(reply["data"]["shadow"], (Json{{"cardId", cardId}, {"amount", 3}}));
    const Json after = login();
    EXPECT_EQ(fragments(after, cardId), 3);
    EXPECT_EQ(cardOf(after, 8)["cardId"], cardId);
    // Owned now: a second summoning is refused.
    edit([&](Json& s) {
        for (Json& e : s["user_cards_shadow"])
            if (e["cardId"] == cardId) e["amount"] = 500;
    });
    EXPECT_EQ(call("shadow_recruit", "&cardId=" + std::to_string(cardId))["errno"], -1);
}

TEST_F(CardRoutesTest, SummoningRefusalsChangeNothing) {
    const Json before = login();
    const int64_t cardId = unownedFragmentCard(before);
    const int64_t owned = before["user_cards"][0]["cardId"];
    // Sets up two different reasons to refuse: one fragment is too few for the card not owned,
    // while the owned card has 500 and is refused for being owned.
    edit([&](Json& s) {
        for (Json& e : s["user_cards_shadow"])
            if (e["cardId"] == cardId) e["amount"] = 1;
        s["user_cards_shadow"].push_back(Json{{"cardId", owned}, {"amount", 500}});
    });
    const std::string card = std::to_string(cardId);
    // After the two well-formed numbers come signs, spaces, trailing letters, zero, an unknown
    // card, an empty value, hexadecimal and exponent forms, and forty digits, which do not fit 64
    // bits.
    for (const std::string& value : std::vector<std::string>{
             card, std::to_string(owned), "+" + card, " " + card, card + "x", "0", "-" + card,
             "99999999", "", "0x10", "1e3", std::string(40, '9')})
        EXPECT_EQ(call("shadow_recruit", "&cardId=" + value)["errno"], -1) << value;
    const Json after = login();
    EXPECT_EQ(after["user_cards"], before["user_cards"]);
    EXPECT_EQ(fragments(after, cardId), 1);
}

TEST_F(CardRoutesTest, ThePreviewRatesTheSlavesExperienceByTheMedicinesHeld) {
    // Master 4 (level 1) takes card 5 (level 5, 770 in all).
    Json reply = call("checkLevel", "&master_cid=6&slave_cid=7");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    // Item 1010 passes on the full 770, which is exactly the total of level 5.
    EXPECT_EQ(reply["data"]["1010"], (Json{{"exp", 770}, {"level", 5}}));
    // Item 1011 passes on seven tenths: 770 x 0.7 = 539. Level 4 begins at 100 + 155 + 220 = 475
    // and level 5 at 770, so the card reaches level 4.
    EXPECT_EQ(reply["data"]["1011"], (Json{{"exp", 539}, {"level", 4}}));
    // An entry with num 0 counts as not held, and the rate falls to a half: 385 lies between 255,
    // where level 3 begins, and 475. The 1011 figure does not depend on it.
    edit([](Json& s) { s["user_items"]["1010"]["num"] = 0; });
    reply = call("checkLevel", "&master_cid=6&slave_cid=7");
    EXPECT_EQ(reply["data"]["1010"], (Json{{"exp", 385}, {"level", 3}}));
    EXPECT_EQ(reply["data"]["1011"]["exp"], 539);
    // The preview changes nothing.
    EXPECT_EQ(login()["user_cards"].size(), 7u);
}

TEST_F(CardRoutesTest, InheritanceSpendsTheMedicineFreesTheSlavesPiecesAndLevelsTheMaster) {
    // The master was trained: its values stand above the template's.
    edit([](Json& s) {
        // A skill is tied to its card from both sides: the skill names the card's number and the
        // card names the skill's id. The lists count from 0, so index 6 is card 7 and index 5 is
        // card 6.
        s["skills_list"][0]["belonging"] = 7;
        s["user_cards"][6]["BSkillId1"] = s["skills_list"][0]["id"];
        s["equipments_list"]["2"]["belonging"] = 7;
        Json& master = s["user_cards"][5];
        // The current and the base value move together, by amounts no level gain would produce, so
        // that a recomputation from the template would show.
        for (const char* key : {"hp", "baseHp"}) master[key] = master[key].get<int64_t>() + 37;
        for (const char* key : {"atk", "baseAtk"}) master[key] = master[key].get<int64_t>() - 3;
    });
    const Json before = cardOf(login(), 6);
    const Json reply = call("inherit", "&master_cid=6&slave_cid=7&item_id=1011");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& master = reply["data"]["card_info"];
    EXPECT_EQ(master["cid"], 6);
    EXPECT_EQ(master["level"], 4);
    // The exp field holds what is left above the level's start, 539 - 475 = 64, and not the total.
    EXPECT_EQ(master["exp"], 539 - 475);
    // Three levels add three tenths of the template's values to the card's base values: the
    // training stays (the current values follow, CardValuesTest).
    const tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                            "config");
    const Json& base =
        config.table("cards")[std::to_string(before["cardId"].get<int64_t>())]["attr"]["base"];
    const std::pair<const char*, const char*> stats[] = {
        {"hp", "baseHp"}, {"atk", "baseAtk"}, {"def", "baseDef"}, {"wis", "baseWis"}};
    for (const auto& [current, own] : stats) {
        // The gain is the difference between level 4 and level 1 of the template, added to the
        // base value read before. Setting the template's level 4 value outright would lose the 37
        // and the -3 set above.
        const int64_t gain = tools::server::BattleFighters::atLevel(base[current], 4) -
                             tools::server::BattleFighters::atLevel(base[current], 1);
        EXPECT_GT(gain, 0) << current;
        EXPECT_EQ(master[own], before[own].get<int64_t>() + gain) << own;
    }

    // A restart keeps it all.
    stopServer();
    startServer();
    signIn("office");
    const Json after = login();
    EXPECT_EQ(after["user_cards"].size(), 6u);
    EXPECT_TRUE(cardOf(after, 7).is_null());
    EXPECT_EQ(cardOf(after, 6)["level"], 4);
    // One of the two 1011 is spent; 1010, which the request did not name, stays.
    EXPECT_EQ(itemNum(after, "1011"), 1);
    EXPECT_EQ(itemNum(after, "1010"), 1);
    const Json skills = post("skill", "getUserSkills", body("", id))["data"]["skills_list"];
    // A belonging of 0 means no card holds the piece. Without this reset the skill and the
    // equipment would stay tied to card 7, which no longer exists.
    EXPECT_EQ(skills[0]["belonging"], 0);
    const Json pieces =
        post("equipment", "getUserEquipments", body("", id))["data"]["equipments_list"];
    EXPECT_EQ(pieces["2"]["belonging"], 0);
    // The slave's number is never handed out again.
    edit([](Json& s) {
        for (Json& e : s["user_cards_shadow"]) e["amount"] = 500;
    });
    const int64_t summoned = unownedFragmentCard(login());
    const Json recruit = call("shadow_recruit", "&cardId=" + std::to_string(summoned));
    ASSERT_EQ(recruit["errno"], 0) << recruit.dump();
    // Card 7 is gone and the numbers left are lower, so taking the highest held number plus one
    // would not give 8.
    EXPECT_EQ(recruit["data"]["new_cards"]["cid"], 8);
}

// A card fed into practice leaves its number taken: the cards made after it, by summoning, by
// recruitment or as a reward, all take new numbers from the one counter.
TEST_F(CardRoutesTest, CardNumbersAreNeverHandedOutAgain) {
    // Card 7 (the highest number) fed into practice's blood.
    ASSERT_EQ(post("annex", "absorb", body("&type=hp&card_list=%5B7%5D", id))["errno"], 0);
    EXPECT_TRUE(cardOf(login(), 7).is_null());
    edit([](Json& s) {
        for (Json& e : s["user_cards_shadow"]) e["amount"] = 500;
        s["user_info"]["money"] = 100000;
    });
    // Recruitment's new cards (a drawn card the player owns gives fragments instead).
    int64_t last = 7;
    // Each draw that gives a new card must continue the count without a gap, while a draw that
    // gives fragments must not use up a number.
    for (int draw = 0; draw < 12; ++draw) {
        const Json drawn = call("recruit", "&type=1");
        ASSERT_EQ(drawn["errno"], 0) << drawn.dump();
        if (!drawn["data"].contains("card_info")) continue;
        EXPECT_EQ(drawn["data"]["card_info"]["cid"], last + 1);
        last = drawn["data"]["card_info"]["cid"];
    }
    // Guards the loop itself: if all twelve draws gave fragments, its number check would have run
    // on nothing.
    EXPECT_GT(last, 7) << "some draw gave a new card";
    // Then a summoned one.
    const int64_t summoned = unownedFragmentCard(login());
    const Json recruit = call("shadow_recruit", "&cardId=" + std::to_string(summoned));
    ASSERT_EQ(recruit["errno"], 0) << recruit.dump();
    EXPECT_EQ(recruit["data"]["new_cards"]["cid"], last + 1);
}

TEST_F(CardRoutesTest, InheritanceWithoutAMedicineHeldGivesHalf) {
    // With the entry missing altogether the request is still accepted, at half the experience: 385
    // reaches level 3, as in the preview.
    edit([](Json& s) { s["user_items"].erase("1010"); });
    const Json reply = call("inherit", "&master_cid=6&slave_cid=7&item_id=1010");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    EXPECT_EQ(reply["data"]["card_info"]["level"], 3);
    // The slave was used up by the inheritance, so a preview naming card 7 again has nothing to
    // rate.
    EXPECT_EQ(call("checkLevel", "&master_cid=6&slave_cid=7")["errno"], -1);
}

TEST_F(CardRoutesTest, InheritanceRefusalsChangeNothing) {
    const Json before = login();
    const std::string placed = std::to_string(before["user_cards"][0]["cid"].get<int64_t>());
    // In order: a card fed to itself, a missing slave, a missing master, three item ids that are
    // not accepted, cards the player does not have, and two spellings of 7 that are not plain
    // digits. %2B is an encoded plus sign, so it reaches the server as "+7".
    const char* refused[] = {"&master_cid=6&slave_cid=6&item_id=1010",
                             "&master_cid=6&item_id=1010",
                             "&slave_cid=7&item_id=1010",
                             "&master_cid=6&slave_cid=7&item_id=1025",
                             "&master_cid=6&slave_cid=7&item_id=-1",
                             "&master_cid=6&slave_cid=7&item_id=01010x",
                             "&master_cid=6&slave_cid=99&item_id=0",
                             "&master_cid=99&slave_cid=7&item_id=0",
                             "&master_cid=6&slave_cid=7.0&item_id=0",
                             "&master_cid=6&slave_cid=%2B7&item_id=0"};
    for (const char* pairs : refused) EXPECT_EQ(call("inherit", pairs)["errno"], -1) << pairs;
    // A placed slave, in the preview too.
    EXPECT_EQ(call("inherit", "&master_cid=6&slave_cid=" + placed + "&item_id=0")["errno"], -1);
    EXPECT_EQ(call("checkLevel", "&master_cid=6&slave_cid=" + placed)["errno"], -1);
    EXPECT_EQ(call("checkLevel", "&master_cid=7&slave_cid=7")["errno"], -1);
    // Cards and items are compared whole, so a refusal that had spent a medicine or changed a
    // level on the way would show here.
    const Json after = login();
    EXPECT_EQ(after["user_cards"], before["user_cards"]);
    EXPECT_EQ(after["user_items"], before["user_items"]);
}

}  // namespace
}  // namespace tools_testing
