/*
 * Plays single stage fights against the running server and checks what a fight changes: stars,
 * daily counts, energy, pay, card levels and drops. Most checks compare three views of one player:
 * the reply to the fight, the login data and the getData list. The fights follow from the server's
 * seed, the player and a stored fight counter, so a repeated fight differs from the last one, yet
 * the same fight comes out again on fresh data. Tests that need a special player stop the server,
 * edit the database and start it again.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

class StageRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("stages", "stages");
    }

    // Fetches the stage list and checks the errno here, so that callers can use the data directly.
    Json getData() {
        Json reply = post("duplicate", "getData", body("", id));
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        return reply["data"];
    }
    Json start(int64_t mission, int64_t area) {
        return post("duplicate", "start",
                    body("&id=" + std::to_string(mission) + "&copyId=" + std::to_string(area), id));
    }
    // (id, star) of each mission of an area's list.
    static std::vector<std::pair<int64_t, int64_t>> missions(const Json& data, const char* area) {
        std::vector<std::pair<int64_t, int64_t>> list;
        for (const auto& m : data["duplicateList"][area]["missions"])
            list.emplace_back(m["id"].get<int64_t>(), m["star"].get<int64_t>());
        return list;
    }

    // The current mission (the first without stars) and its area.
    std::pair<int64_t, int64_t> current() {
        // Areas and missions are walked in the order of the reply, so the first entry without
        // stars is the one open to fight; the one after it is shown but refused. A lost fight
        // leaves its mission current. The result is {0, 0} when every listed mission has stars.
        const Json data = getData();
        for (const auto& [key, entry] : data["duplicateList"].items())
            for (const auto& m : entry["missions"])
                if (m["star"].get<int>() == 0) return {m["id"].get<int64_t>(), std::stoll(key)};
        return {0, 0};
    }

    Json config() {
        Json table = post("config", "duplicate", "");
        EXPECT_TRUE(table.contains("mission"));
        return table;
    }

    std::string id;
};

TEST_F(StageRoutesTest, ANewPlayerSeesTheFirstMissionAndTheNext) {
    const Json data = getData();
    EXPECT_FALSE(data.contains("batch_cooldown"));
    // A new player gets one area with two missions: the open one and the next, shown ahead.
    ASSERT_EQ(data["duplicateList"].size(), 1u);
    const Json& area = data["duplicateList"]["1"];
    EXPECT_EQ(area["energy"], 0);
    ASSERT_EQ(area["missions"].size(), 2u);
    const Json& first = area["missions"][0];
    EXPECT_EQ(first["star"], 0);
    EXPECT_EQ(first["times"], 0);
    EXPECT_GT(first["limit_times"].get<int>(), 0);
    EXPECT_EQ(area["missions"][1]["id"], first["id"].get<int>() + 1);
    EXPECT_TRUE(data.contains("user_info"));
}

TEST_F(StageRoutesTest, AWonBattleOpensTheNextMission) {
    const int64_t first = getData()["duplicateList"]["1"]["missions"][0]["id"].get<int64_t>();
    const Json reply = start(first, 1);
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& data = reply["data"];
    EXPECT_EQ(data["battle"]["result"], true) << "a new player wins the first mission";
    const int64_t stars = data["battle"]["star"].get<int64_t>();
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    const Json& units = data["battle"]["record"]["unit_init"];
    ASSERT_EQ(units["attack"].size(), 3u);  // the new player's line-up
    for (const char* key : {"cardId", "hp", "will", "rarity", "skill", "index"})
        EXPECT_TRUE(units["attack"][0].contains(key)) << key;
    EXPECT_FALSE(units["defense"].empty());
    EXPECT_EQ(data["battle"]["record"]["actions"][0], Json::array({1}));
    EXPECT_FALSE(data["target"]["name"].get<std::string>().empty());
    // A new player has 30 energy and a fight takes one.
    EXPECT_EQ(data["user_info"]["energy"], 29);

    const Json after = getData();
    // The list grows from two entries to three: the won mission with its stars, the one now open,
    // and the one shown after it.
    EXPECT_EQ(missions(after, "1"), (std::vector<std::pair<int64_t, int64_t>>{
                                        {first, stars}, {first + 1, 0}, {first + 2, 0}}));
    EXPECT_EQ(after["duplicateList"]["1"]["missions"][0]["times"], 1);
}

TEST_F(StageRoutesTest, TheFirstWinPaysThreeTimesAndLevelsTheLineUp) {
    const Json before = post("user", "login", body("", id))["data"];
    const Json data = start(1, 1)["data"];
    ASSERT_EQ(data["battle"]["result"], true);
    const Json table = config();
    const Json& row = table["mission"]["1"];
    EXPECT_EQ(data["add_exp"], row["exp"]);
    EXPECT_EQ(data["coin"], row["coin"]);
    EXPECT_EQ(data["add_coin"], 3 * row["coin"].get<int64_t>()) << "so the client shows it";
    EXPECT_EQ(data["cardExp"], row["exp"]) << "the client triples it, as add_coin shows";
    EXPECT_FALSE(data.contains("cardAddExp"));
    // The purse grows by add_coin, the tripled sum, and not by coin, which stays the table's
    // single amount.
    EXPECT_EQ(data["user_info"]["coin"],
              before["user_info"]["coin"].get<int64_t>() + data["add_coin"].get<int64_t>());
    EXPECT_EQ(data["user_info"]["money"], before["user_info"]["money"]) << "gold, not silver";
    // The player's own experience is not tripled. With a table value of 5 the player gains 5,
    // while each card of the line-up gains 15, as checked below.
    EXPECT_EQ(data["user_info"]["exp"], row["exp"]);
    // The line-up's cards as they are now, and stored so.
    ASSERT_TRUE(data["deck_info"].is_array());
    ASSERT_EQ(data["deck_info"].size(), 3u);
    const Json login = post("user", "login", body("", id))["data"];
    for (const Json& card : data["deck_info"]) {
        EXPECT_EQ(card["totalExp"], 3 * data["cardExp"].get<int64_t>());
        bool stored = false;
        // The whole card is compared, so the reply has to match a stored card in every field.
        for (const Json& own : login["user_cards"]) stored = stored || own == card;
        EXPECT_TRUE(stored) << card.dump();
    }
    // The second win of the mission pays once.
    const Json again = start(1, 1)["data"];
    // The second fight is a different battle and may be lost, so its pay is checked only after a
    // win.
    if (again["battle"]["result"] == true) {
        EXPECT_EQ(again["add_coin"], row["coin"]);
        EXPECT_EQ(again["cardExp"], row["exp"]);
    }
}

TEST_F(StageRoutesTest, CardsLevelByTheLevelTableAndGrowWithTheirLevel) {
    // The leader was trained: 37 hit points and 3 attack above the template's.
    stopServer();
    {
        // The inner block closes this store before the server opens the same database again.
        tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
        auto state = *players.player(std::stoll(id));
        Json& leader = state["user_cards"][0];
        // The current and the base value are raised together, so the two stay in step. The extra
        // has to survive the level-ups below.
        for (const char* key : {"hp", "baseHp"}) leader[key] = leader[key].get<int64_t>() + 37;
        for (const char* key : {"atk", "baseAtk"}) leader[key] = leader[key].get<int64_t>() + 3;
        players.savePlayer(std::stoll(id), state);
    }
    startServer();
    signIn("stages");
    // Enough wins of the first mission level the cards: at least one level gained.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(start(1, 1)["errno"], 0);
    const Json login = post("user", "login", body("", id))["data"];
    const Json cards = post("config", "cards", "");
    for (const Json& card : login["user_cards"]) {
        bool placed = false;  // spare cards do not fight
        // The line-up maps places to card ids, so a card counts as placed when its cardId is among
        // the values.
        for (const auto& [key, value] : login["deck_info"].items())
            placed = placed || value == card["cardId"];
        if (!placed) continue;
        const int64_t level = card["level"].get<int64_t>();
        EXPECT_GT(level, 1) << card.dump();
        // The levels add to the base values the card had (the current ones follow them,
        // CardValuesTest).
        const Json& base = cards[std::to_string(card["cardId"].get<int64_t>())]["attr"]["base"];
        // The cid names the one owned card that was trained, while the cardId names its template.
        const bool trained = card["cid"] == login["user_cards"][0]["cid"];
        const auto grown = [&](const char* stat, int64_t extra) {
            const int64_t b = base[stat];
            // Each level adds a tenth of the template's base, multiplied before the division so
            // that less is lost to rounding. A base of 57 at level 3 gives 57 + 57 * 2 / 10 = 68;
            // dividing first would give 67. The training comes on top and does not grow with the
            // level.
            return b + b * (level - 1) / 10 + (trained ? extra : 0);
        };
        EXPECT_EQ(card["baseHp"], grown("hp", 37)) << card.dump();
        EXPECT_EQ(card["baseAtk"], grown("atk", 3)) << card.dump();
    }
}

TEST_F(StageRoutesTest, DropsAreStoredAsTheReplyShowsThem) {
    // Fight until both a piece and a block have dropped (each has its chance per win).
    bool award = false, block = false;
    // The bound of 29 stays below the 30 energy of a new player, so no fight is refused for want
    // of energy.
    for (int fight = 0; fight < 29 && !(award && block); ++fight) {
        const auto [mission, area] = current();
        const Json data = start(mission, area)["data"];
        // The login is read after every fight, before the next can add anything, so a newly won
        // skill is still the last of its list.
        const Json login = post("user", "login", body("", id))["data"];
        if (data.contains("award")) {
            award = true;
            const Json& a = data["award"];
            EXPECT_EQ(a["num"], 1);
            if (a["type"] == "equipment") {
                // Equipment is kept in an object keyed by the piece's id as text, whereas skills
                // are kept in an array.
                EXPECT_EQ(login["equipments_list"][std::to_string(a["info"]["id"].get<int>())],
                          a["info"]);
            } else {
                ASSERT_EQ(a["type"], "skill");
                EXPECT_EQ(login["skills_list"].back(), a["info"]);
            }
        }
        if (data.contains("block")) {
            block = true;
            const Json& b = data["block"];
            // The type decides where the drop is stored: 2 in user_items with a count, 3 in
            // user_cards_shadow by card id, and 1 as a plain id in skill_block_list.
            const int type = b["type"].get<int>();
            const int64_t item = b["item_id"].get<int64_t>();
            if (type == 2) {
                EXPECT_TRUE(item == 1027 || item == 1028);
                EXPECT_GE(login["user_items"][std::to_string(item)]["num"].get<int>(), 1);
            } else if (type == 3) {
                bool found = false;
                for (const Json& entry : login["user_cards_shadow"])
                    found = found || entry["cardId"] == item;
                EXPECT_TRUE(found);
            } else {
                ASSERT_EQ(type, 1);
                EXPECT_GE(b["blockType"].get<int>(), 1);
                bool listed = false;
                for (const Json& skill : login["skill_block_list"])
                    listed = listed || skill == item;
                EXPECT_TRUE(listed);
            }
        }
    }
    EXPECT_TRUE(award);
    EXPECT_TRUE(block);
}

TEST_F(StageRoutesTest, TheSameSeedAndStateGiveTheSameBattleAndTheNextFightAnother) {
    const Json first = start(1, 1)["data"]["battle"];
    const Json second = start(1, 1)["data"]["battle"];
    // The mission and the player are the same, but the first fight moved the counter on, so the
    // course of the battle has to differ.
    EXPECT_NE(first["record"]["actions"], second["record"]["actions"]);
    // A server of the same seed on new data: the same player's first fight is the same.
    stopServer();
    TempFolder other;
    auto o = options();
    o.dataDir = other.path();
    startServer(o);
    // The sessions kept here belong to the server that was stopped, so they are dropped before the
    // player is created on the new one.
    _sessions.clear();
    // The battles can be compared only if the new player gets the same id as the old one.
    ASSERT_EQ(newPlayer("stages", "stages"), id);
    EXPECT_EQ(start(1, 1)["data"]["battle"], first);
}

TEST_F(StageRoutesTest, ALossCostsOnlyEnergyAndTheCount) {
    // A line-up too weak to win: every card at 1 hit point and 1 attack.
    stopServer();
    {
        tools::server::PlayerStore store(_folder.path() / "data" / "players.sqlite");
        Json state = *store.player(std::stoll(id));
        // Only the base values are set. The comparison state is read by a login after the restart,
        // so anything the server derives from them is in both views.
        for (Json& card : state["user_cards"]) card["baseHp"] = card["baseAtk"] = 1;
        store.replacePlayerTextForTesting(std::stoll(id), state.dump());
    }
    startServer();
    const Json before = post("user", "login", body("", id))["data"];
    const Json reply = start(1, 1);
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& data = reply["data"];
    EXPECT_EQ(data["battle"]["result"], false);
    EXPECT_EQ(data["battle"]["star"], 0);
    // After a loss the reward fields are absent altogether, not present with zero.
    for (const char* key : {"award", "block", "deck_info", "add_exp", "add_coin", "cardExp"})
        EXPECT_FALSE(data.contains(key)) << key;
    EXPECT_FALSE(data["battle"]["record"]["dead"].empty());
    const Json after = post("user", "login", body("", id))["data"];
    EXPECT_EQ(after["user_info"]["energy"], before["user_info"]["energy"].get<int>() - 1);
    for (const char* key : {"exp", "coin", "money", "level"})
        EXPECT_EQ(after["user_info"][key], before["user_info"][key]) << key;
    EXPECT_EQ(after["user_cards"], before["user_cards"]);
    EXPECT_EQ(after["equipments_list"], before["equipments_list"]);
    EXPECT_EQ(after["skills_list"], before["skills_list"]);
    EXPECT_EQ(after["user_items"], before["user_items"]);
    const Json stages = getData();
    EXPECT_EQ(stages["duplicateList"]["1"]["missions"][0]["star"], 0);
    // The lost fight counts towards the daily limit although it earned no stars.
    EXPECT_EQ(stages["duplicateList"]["1"]["missions"][0]["times"], 1);
}

TEST_F(StageRoutesTest, ARestartKeepsWinsRewardsAndTheFightCounter) {
    const Json won = start(1, 1)["data"];
    ASSERT_EQ(won["battle"]["result"], true);
    // The login data but the recovery times, which run on with the clock.
    const auto stored = [this] {
        Json data = post("user", "login", body("", id))["data"];
        data.erase("energy_recover_time");
        data.erase("power_recover_time");
        return data;
    };
    const Json before = stored();
    const Json stagesBefore = getData();
    stopServer();
    startServer();
    EXPECT_EQ(stored(), before);
    // Only the stage list is compared, not the user data that getData sends along with it.
    EXPECT_EQ(getData()["duplicateList"], stagesBefore["duplicateList"]);
    // The counter went on: the next fight is not the first one again.
    EXPECT_NE(start(1, 1)["data"]["battle"], won["battle"]);
}

TEST_F(StageRoutesTest, WinningAnAreasLastMissionShowsTheNextArea) {
    // The 40 is only an upper bound. The loop ends once area 2 is listed, its first mission has no
    // stars and the last mission of area 1 has some. A refused start on the way, for example
    // without energy, fails the assertion in the loop.
    for (int fights = 0; fights < 40; ++fights) {
        const Json data = getData();
        if (data["duplicateList"].contains("2") &&
            data["duplicateList"]["2"]["missions"][0]["star"].get<int>() == 0 &&
            missions(data, "1").back().second > 0)
            break;
        // The local name current hides the method of that name, so the call needs this->.
        const auto [current, area] = this->current();
        ASSERT_EQ(start(current, area)["errno"], 0);
    }
    const Json data = getData();
    ASSERT_TRUE(data["duplicateList"].contains("2"));
    const auto second = missions(data, "2");
    ASSERT_EQ(second.size(), 2u);  // current and shown
    EXPECT_EQ(second[0].second, 0);
    // Mission ids run on across the areas: the first of area 2 follows the last of area 1.
    EXPECT_EQ(second[0].first, missions(data, "1").back().first + 1);
}

TEST_F(StageRoutesTest, RefusedStartsChangeNothing) {
    const int64_t first = getData()["duplicateList"]["1"]["missions"][0]["id"].get<int64_t>();
    // The remaining requests have an id that is no number, no id at all, and an id that is not
    // open to this player.
    for (const std::string& pairs :
         {std::string("&id=") + std::to_string(first + 1) + "&copyId=1",  // shown, not open
          std::string("&id=") + std::to_string(first) + "&copyId=2",      // wrong area
          std::string("&id=x&copyId=1"), std::string("&copyId=1"),
          std::string("&id=99999&copyId=1")}) {
        const Json reply = post("duplicate", "start", body(pairs, id));
        EXPECT_EQ(reply["errno"], -1) << pairs;
        EXPECT_FALSE(reply["error"].get<std::string>().empty());
    }
    const Json login = post("user", "login", body("", id))["data"];
    // A full 30 shows that a refused start takes no energy.
    EXPECT_EQ(login["user_info"]["energy"], 30);
    EXPECT_EQ(missions(getData(), "1")[0].second, 0);
}

TEST_F(StageRoutesTest, DailyLimitAndEnergy) {
    const Json data = getData();
    const int64_t first = data["duplicateList"]["1"]["missions"][0]["id"].get<int64_t>();
    const int limit = data["duplicateList"]["1"]["missions"][0]["limit_times"].get<int>();
    // Wins and losses both count, so the limit is reached however these fights end.
    for (int i = 0; i < limit; ++i) ASSERT_EQ(start(first, 1)["errno"], 0) << i;
    // With a limit of 10, 20 energy are still left here, so this refusal comes from the daily
    // count.
    EXPECT_EQ(start(first, 1)["errno"], -1);
    // Fight on until the energy runs out.
    for (int fights = limit; fights < 30; ++fights) {
        const auto [mission, area] = current();
        const Json reply = start(mission, area);
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
    }
    const auto [mission, area] = current();
    const Json refused = start(mission, area);
    EXPECT_EQ(refused["errno"], -1);
    // The text is compared because the daily limit gives the same errno; only the message shows
    // that energy was the reason.
    EXPECT_EQ(refused["error"], refusalText(Refusal::notEnoughEnergy));
}

}  // namespace
}  // namespace tools_testing
