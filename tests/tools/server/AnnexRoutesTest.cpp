/*
 * Drives the annex routes, which turn spare cards and card fragments into experience for four
 * player attributes, and the readers of the two lists that name what is fed. The fixture makes one
 * player and loads the annex and cards tables, so the expected experience is worked out from them
 * instead of being written into the tests. Requests go through the running server, while states
 * are prepared and read back directly in the player database, with a server restart around each
 * such access. The list readers are called on their own, without a server.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "support/MutatedTexts.h"
#include "tools/server/AnnexRoutes.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::AnnexRoutes;

// A file that cannot be opened reads as empty text, on which the parse throws, so a wrong name
// ends the test at once.
Json readConfig(const std::string& name) {
    std::ifstream in(std::string(GAMEDATA_DIR) + "/server/config/" + name + ".txt");
    return Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// A new player: three cards in the line-up (cid 1 to 3), two spare cards (cid 4 and 5), the
// leader's fragments (enough for its first breakthrough); practice's blood opens at level 1, will
// at 5.
class AnnexRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("annex", "annex");
        annex = readConfig("annex");
        cards = readConfig("cards");
    }
    Json call(const char* method, const std::string& pairs = "") {
        return post("annex", method, body(pairs, id));
    }
    Json login() { return post("user", "login", body("", id))["data"]; }
    // The player's state as it was saved, not as a reply shows it. The server is stopped first,
    // and the inner block closes the store before the server starts again, so the two never hold
    // the database together. The player must exist, since the result is dereferenced unchecked.
    Json stored() {
        stopServer();
        Json state;
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            state = *players.player(std::stoll(id));
        }
        startServer();
        return state;
    }
    // Saves the given state as the player's whole state, so callers change a copy from stored()
    // instead of building one. The inner block again closes the store before the restart.
    void store(const Json& state) {
        stopServer();
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            players.savePlayer(std::stoll(id), state);
        }
        startServer();
    }
    // The experience of one card or fragment of the template, by the tables.
    int64_t worth(const char* kind, int64_t cardId) const {
        // The card's rarity is the index into the experience array of its kind, "card" or
        // "shadow". The card id must be in the table, because a lookup in a const object does not
        // add a missing key.
        const int64_t code = cards[std::to_string(cardId)]["rarity"].get<int64_t>();
        return annex["exp"][kind][code].get<int64_t>();
    }
    // The pointer leads into `data`, so it is good only as long as that reply lives; null means
    // the player no longer has the card.
    static const Json* cardOf(const Json& data, int64_t cid) {
        for (const auto& card : data["user_cards"])
            if (card["cid"] == cid) return &card;
        return nullptr;
    }
    // No entry counts as zero fragments.
    static int64_t fragments(const Json& data, int64_t cardId) {
        for (const auto& entry : data["user_cards_shadow"])
            if (entry["cardId"] == cardId) return entry["amount"].get<int64_t>();
        return 0;
    }

    std::string id;
    Json annex;
    Json cards;
};

TEST_F(AnnexRoutesTest, ANewPlayerHasFourAttributesAtZeroWithBloodOpen) {
    const Json reply = call("getData");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& list = reply["data"]["list"];
    ASSERT_EQ(list.size(), 4u);
    for (const char* key : {"hp", "wis", "def", "atk"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(list[key]["status"], std::string(key) == "hp" ? 1 : 0);
        EXPECT_EQ(list[key]["level"], 0);
        EXPECT_EQ(list[key]["exp"], 0);
        EXPECT_EQ(list[key]["val"], 0);
    }
    const Json data = login();
    // The line-up names cards by cardId, not by cid, so the match is made on cardId. A card counts
    // as spare when no value of deck_info equals it.
    int spare = 0;
    for (const auto& card : data["user_cards"]) {
        bool placed = false;
        for (const auto& [key, value] : data["deck_info"].items())
            placed = placed || value == card["cardId"];
        spare += placed ? 0 : 1;
    }
    EXPECT_EQ(spare, 2) << "two cards outside the line-up to feed";
}

TEST_F(AnnexRoutesTest, FeedingAddsTheTablesExperienceClimbsLevelsAndTakesWhatWasFed) {
    // The leader holds more fragments, so that the feed crosses levels.
    Json state = stored();
    // The first fragment entry is taken to be the leader's. With 200 held, feeding 120 leaves 80,
    // which the later checks rely on.
    const int64_t leader = state["user_info"]["myCardId"].get<int64_t>();
    state["user_cards_shadow"][0]["amount"] = 200;
    // Card 4 wears the stored armour: feeding it frees the piece.
    state["user_cards"][3]["armor"] = 2;
    // The link between card and armour is kept on both sides, so both are set: the card names
    // piece 2, and piece 2 names cid 4.
    state["equipments_list"]["2"]["belonging"] = 4;
    store(state);
    const int64_t fourth = state["user_cards"][3]["cardId"].get<int64_t>();
    const int64_t fifth = state["user_cards"][4]["cardId"].get<int64_t>();

    // The request names cards by cid, but their worth hangs on the cardId. The encoded lists below
    // read [4,5] and {"leader":120}, with the leader's id as the key.
    const int64_t gained =
        worth("card", fourth) + worth("card", fifth) + 120 * worth("shadow", leader);
    const Json reply = call("absorb", "&type=hp&card_list=%5B4%2C5%5D&shadow_list=%7B%22" +
                                          std::to_string(leader) + "%22%3A120%7D");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    int64_t level = 0, exp = gained;
    // Reaching level n costs n steps, and the rest stays as experience. With a step of 100, a gain
    // of 350 pays 100 for level 1 and 200 for level 2, leaving 50, which is short of the 300 for
    // level 3.
    const int64_t step = annex["type"]["hp"]["grow_exp"].get<int64_t>();
    while (exp >= step * (level + 1)) exp -= step * ++level;
    ASSERT_GE(level, 2) << "the fixture crosses more than one level";
    const Json& record = reply["data"];
    EXPECT_EQ(record["status"], 1);
    EXPECT_EQ(record["level"], level);
    EXPECT_EQ(record["exp"], exp);
    EXPECT_EQ(record["val"], level * annex["type"]["hp"]["grow_attr"].get<int64_t>());

    // Kept across a restart; the cards are gone, their armour free, the fragments lower. The
    // cards left come back with the record, their hit points raised.
    stopServer();
    startServer();
    // The reply to a feed carries the cards beside the attribute's own fields; getData lists the
    // attribute alone, so the cards are taken out before comparing.
    Json attribute = record;
    attribute.erase("user_cards");
    EXPECT_EQ(call("getData")["data"]["list"]["hp"], attribute);
    const Json data = login();
    EXPECT_EQ(record["user_cards"], data["user_cards"]);
    EXPECT_EQ(data["user_cards"].size(), 3u);
    EXPECT_EQ(cardOf(data, 4), nullptr);
    EXPECT_EQ(cardOf(data, 5), nullptr);
    EXPECT_EQ(data["equipments_list"]["2"]["belonging"], 0);
    EXPECT_EQ(fragments(data, leader), 80);

    // The last fragments of a kind take its entry away.
    ASSERT_EQ(call("absorb",
                   "&type=hp&shadow_list=%7B%22" + std::to_string(leader) + "%22%3A80%7D")["errno"],
              0);
    const Json after = login();
    for (const auto& entry : after["user_cards_shadow"]) EXPECT_NE(entry["cardId"], leader);
}

TEST_F(AnnexRoutesTest, RefusedFeedsChangeNothing) {
    const Json before = stored();
    const std::string leader = std::to_string(before["user_info"]["myCardId"].get<int64_t>());
    // The values are form-encoded: %5B and %5D are brackets, %7B and %7D braces, %22 a quote, %3A
    // a colon, %2C a comma, and + a space. So %5B4%2C+5%5D reads [4, 5], refused for its space.
    const std::vector<std::string> refused{
        "&type=wis&card_list=%5B4%5D",      // locked until level 5
        "&type=mp&card_list=%5B4%5D",       // no such attribute
        "&card_list=%5B4%5D",               // no attribute
        "&type=hp",                         // nothing fed
        "&type=hp&card_list=%5B%5D",        // an empty list
        "&type=hp&card_list=%5B1%5D",       // the leader stands in the line-up
        "&type=hp&card_list=%5B99%5D",      // not the player's card
        "&type=hp&card_list=%5B4%2C4%5D",   // twice
        "&type=hp&card_list=%5B4%2C+5%5D",  // not strictly decimal
        "&type=hp&card_list=%5B-4%5D",
        "&type=hp&card_list=4",
        "&type=hp&shadow_list=%7B%22" + leader + "%22%3A999%7D",  // more than held
        "&type=hp&shadow_list=%7B%22" + leader + "%22%3A0%7D",
        "&type=hp&shadow_list=%7B%22" + leader + "%22%3A1.5%7D",
        "&type=hp&shadow_list=%7B%22999%22%3A1%7D",  // none held
        "&type=hp&shadow_list=%5B1%5D",
        "&type=hp&card_list=%5B4%5D&shadow_list=%7B%22" + leader + "%22%3A999%7D",  // one part bad
        // One fragment named twice: held for one entry, asked for two.
        "&type=hp&shadow_list=%7B%22" + leader + "%22%3A3%2C%22" + leader + "%22%3A3%7D",
    };
    for (const std::string& pairs : refused) {
        const Json reply = call("absorb", pairs);
        EXPECT_EQ(reply["errno"], -1) << pairs;
    }
    // The whole state is compared once after all the requests, so a feed that took its good part
    // before refusing the bad one would show here.
    EXPECT_EQ(stored(), before);
}

TEST(AnnexListsTest, ListReadersTakeOnlyStrictBoundedLists) {
    EXPECT_EQ(AnnexRoutes::parseCardList("[17,23]"), (std::vector<int64_t>{17, 23}));
    EXPECT_EQ(AnnexRoutes::parseCardList("[]"), std::vector<int64_t>{});
    // Despite its name the text lists 51 ids, 1 to 51. It must be refused as a whole, not cut down
    // to the bound.
    std::string fifty = "[";
    for (int i = 1; i <= 51; ++i) fifty += std::to_string(i) + (i < 51 ? "," : "]");
    EXPECT_FALSE(AnnexRoutes::parseCardList(fifty).has_value()) << "51 cards";
    // 2147483648 is one more than a signed 32-bit number holds, and 0 is no card id.
    for (const char* bad : {"[1,]", "[,1]", "[01x]", "[1 ]", "[2147483648]", "[0]", "1,2", "[[1]]"})
        EXPECT_FALSE(AnnexRoutes::parseCardList(bad).has_value()) << bad;
    const auto shadows = AnnexRoutes::parseShadowList(R"({"1005":3,"1012":1})");
    ASSERT_TRUE(shadows.has_value());
    EXPECT_EQ(shadows->at(1005), 3);
    EXPECT_EQ(shadows->at(1012), 1);
    // The last two texts repeat a key, once with another key between. Parsing into a plain JSON
    // object would fold the repeats into one entry, so the reader has to notice them itself.
    for (const char* bad :
         {R"({"1005":{"a":1}})", R"({"x":1})", R"({"1005":-1})", R"({"1005":"3"})", "[]", "{",
          R"({"2010":10,"2010":10})", R"({"2010":10,"7":1,"2010":1})"})
        EXPECT_FALSE(AnnexRoutes::parseShadowList(bad).has_value()) << bad;

    // Mutated lists never crash and never give more than the bounds allow.
    const auto cardTexts = testing_support::mutatedTexts("[17,23,4,1203,1577]", 3000, 11);
    // A mutated text may still be a good list, so refusal is not demanded; only what is accepted
    // is held to the bounds.
    for (const std::string& text : cardTexts) {
        if (auto ids = AnnexRoutes::parseCardList(text)) {
            EXPECT_LE(ids->size(), AnnexRoutes::maxCards);
        }
    }
    const auto shadowTexts =
        testing_support::mutatedTexts(R"({"1005":3,"1012":1,"7":20})", 3000, 12);
    for (const std::string& text : shadowTexts) {
        if (auto counts = AnnexRoutes::parseShadowList(text)) {
            for (const auto& [cardId, count] : *counts) EXPECT_GE(count, 1);
        }
    }
    // Extreme input has to come back as a refusal too: 100000 nested openings, and one number of
    // 100000 digits.
    EXPECT_FALSE(AnnexRoutes::parseShadowList(std::string(100000, '{')).has_value());
    EXPECT_FALSE(AnnexRoutes::parseCardList("[" + std::string(100000, '1') + "]").has_value());
}

}  // namespace
}  // namespace tools_testing
