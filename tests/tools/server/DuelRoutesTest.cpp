/*
 * Drives the duel routes of a running server from the outside: each case posts a request as a
 * signed-in player and checks the JSON reply. The server runs on a clock that the test moves by
 * hand, so hours and days pass without waiting. What no request can set up, such as spent duels, a
 * score or unbeatable cards, is written straight into the player database, and the next request
 * works on the changed state. Ranks are relative to 40 rivals, so a first player starts at rank
 * 41, and each case begins with getList before it attacks, exchanges or edits.
 */
#include <gmock/gmock.h>

#include <atomic>

#include "ServerFixture.h"
#include "support/FileText.h"
#include "tools/server/DuelRoutes.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::DuelRoutes;
using tools::server::PlayerStore;

constexpr int64_t kDuelHour = 3600;

// The server on a clock of the test's own, its 40 rivals, and a new player.
class DuelRoutesTest : public ServerFixture {
protected:
    // The base fixture has already started a server on its own options, so that one is stopped
    // before start() brings up one with the test's clock and level. The player must be created
    // last: the starting level of 5 applies to players made by this second server.
    void SetUp() override {
        ServerFixture::SetUp();
        stopServer();
        start();
        id = newPlayer("dueller", "dueller");
    }
    // data names a folder inside the fixture's temporary folder. Starting again with the same name
    // finds the same players, while another name begins with an empty store. stored() and edit()
    // open the folder "data", so they don't see a server started on another one.
    void start(const std::string& data = "data") {
        auto o = options();
        o.dataDir = _folder.path() / data;
        // The duel opens at level 5.
        o.newPlayerLevel = 5;
        // The lambda reads the member on each call, so adding to clock moves the server's time at
        // once, without a restart. The member is atomic because the server may read it while
        // answering on a thread of its own.
        o.clock = [this] { return clock.load(); };
        startServer(o);
    }
    Json duel(const std::string& method, const std::string& pairs = "",
              const std::string& who = "") {
        // An empty who stands for the fixture's own player. Extra fields in pairs each bring their
        // own leading "&".
        return post("duel", method, body(pairs, who.empty() ? id : who));
    }
    // The stored state of a player, changed by edit and stored again.
    Json stored(int64_t player) {
        // Opens the database file beside the running server, so it shows what was really saved and
        // not what a reply claims. The player must exist, since the result is dereferenced
        // directly.
        PlayerStore store(_folder.path() / "data" / "players.sqlite");
        return *store.player(player);
    }
    // Reads the whole state, changes it and writes the whole state back. It belongs between two
    // requests: anything the server saved for this player between the read and the write would be
    // overwritten.
    void edit(int64_t player, const std::function<void(Json&)>& change) {
        PlayerStore store(_folder.path() / "data" / "players.sqlite");
        Json state = *store.player(player);
        change(state);
        store.savePlayer(player, state);
    }
    // Makes the player's line-up (un)beatable.
    void lineUpOf(int64_t value) {
        // Changes the four base stats of each card the player owns, whether it is in the line-up
        // or not. The tests use 2000000000 to force a win, which still fits a signed 32-bit
        // integer, and 1 to force a loss.
        edit(std::stoll(id), [value](Json& state) {
            for (auto& card : state["user_cards"])
                for (const char* stat : {"baseHp", "baseAtk", "baseDef", "baseWis"})
                    card[stat] = value;
        });
    }
    // Keeps the order of the list, so comparing two results compares the ranking and not just the
    // set of players.
    static std::vector<std::string> idsOf(const Json& list) {
        std::vector<std::string> ids;
        for (const auto& entry : list) ids.push_back(entry["userId"].get<std::string>());
        return ids;
    }

    // Day 20000 at 03:00 UTC, in seconds. The 21 hours left of the day matter: the score test
    // moves on 4 hours and is still on day 20000, so its duels come back only with the later step
    // of 86400.
    std::atomic<int64_t> clock{20000 * 86400 + 3 * kDuelHour};
    std::string id;
};

TEST_F(DuelRoutesTest, ANewPlayerTakesTheNextRankAndSeesTheTopAndTheFiveAbove) {
    Json list = duel("getList");
    ASSERT_EQ(list["errno"], 0) << list.dump();
    const Json& data = list["data"];
    // The 40 rivals hold ranks 1 to 40, which leaves 41 for the first player.
    EXPECT_EQ(data["rank_info"]["rank"], 41);
    EXPECT_EQ(data["rank_info"]["userId"], id);
    EXPECT_EQ(data["rank_info"]["score"], DuelRoutes::scorePerHour(41));
    EXPECT_EQ(data["rank_info"]["new"], 0);
    EXPECT_EQ(data["score_info"], 0);
    EXPECT_EQ(data["duel_info"]["duel_times"], 10);
    ASSERT_EQ(data["top_list"].size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const Json& entry = data["top_list"][i];
        EXPECT_EQ(entry["rank"], i + 1);
        EXPECT_TRUE(entry["userId"].is_string());
        EXPECT_EQ(entry["deck"].size(), 8u);
        EXPECT_EQ(entry["score"], DuelRoutes::scorePerHour(static_cast<int64_t>(i + 1)));
    }
    // The list runs from the farthest rank to the nearest, here 36 to 40. Other cases rely on this
    // order: index 0 is the highest rank within reach and index 4 the one directly above the
    // player.
    ASSERT_EQ(data["attack_list"].size(), 5u);
    EXPECT_EQ(data["attack_list"][0]["rank"], 36);
    EXPECT_EQ(data["attack_list"][4]["rank"], 40);
    // The awards' texts are covered by the fonts.
    const std::string known = testsupport::readFileText(GAMEDATA_TEXTS) +
                              testsupport::readFileText(ARTGEN_SOURCE_CHARACTERS);
    ASSERT_EQ(data["award_info"].size(), 4u);
    for (const auto& [key, award] : data["award_info"].items()) {
        EXPECT_EQ(award["status"], 0) << key;
        for (const char* field : {"title", "comment"}) {
            const std::string text = award[field].get<std::string>();
            for (size_t i = 0; i < text.size();) {
                // Walks the UTF-8 text by character: a byte below 0x80 is one character, anything
                // else is taken as the start of a three-byte one, which fits Chinese characters
                // and full-width punctuation. A two-byte or four-byte character would put the
                // following cuts out of step.
                const size_t n = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 3;
                // The fonts hold ASCII whole.
                if (n > 1) {
                    EXPECT_NE(known.find(text.substr(i, n)), std::string::npos) << text;
                }
                i += n;
            }
        }
    }
    // The next player takes the rank after, and the first keeps its own.
    const std::string second = newPlayer("second", "second");
    EXPECT_EQ(duel("getList", "", second)["data"]["rank_info"]["rank"], 42);
    EXPECT_EQ(duel("getList")["data"]["rank_info"]["rank"], 41);
}

TEST_F(DuelRoutesTest, OneSeedGivesTheSameRankingAndARestartKeepsIt) {
    const Json top = duel("getList")["data"]["top_list"];
    stopServer();
    start();
    _sessions.clear();
    signIn("dueller");
    EXPECT_EQ(duel("getList")["data"]["top_list"], top);
    stopServer();
    // A different folder holds no players, so this ranking is built anew and can match the first
    // through the seed alone. Ids and names are compared, not whole entries.
    start("other");
    _sessions.clear();
    const std::string other = newPlayer("elsewhere", "dueller");
    const Json fresh = duel("getList", "", other)["data"]["top_list"];
    EXPECT_EQ(idsOf(fresh), idsOf(top));
    for (size_t i = 0; i < top.size(); ++i) EXPECT_EQ(fresh[i]["name"], top[i]["name"]);
}

TEST_F(DuelRoutesTest, AttacksOutsideTheListWithoutPowerOrWithoutDuelsAreRefused) {
    const Json data = duel("getList")["data"];
    const std::string top = data["top_list"][0]["userId"];
    const std::string near = data["attack_list"][4]["userId"];
    // Rank 1 is outside the five above, then come the player itself, a text, an empty id, a
    // negative number and an unknown id. The literals are wrapped because a braced list in a
    // range-for needs one element type.
    for (const std::string& target : {top, id, std::string("abc"), std::string(""),
                                      std::string("-900001"), std::string("99999999")}) {
        const Json reply = duel("attack", "&userid=" + target);
        EXPECT_EQ(reply["errno"], -1) << target;
        EXPECT_FALSE(reply["error"].get<std::string>().empty());
    }
    const int64_t player = std::stoll(id);
    edit(player, [](Json& state) { state["user_info"]["power"] = 0; });
    EXPECT_EQ(duel("attack", "&userid=" + near)["errno"], -1);
    // Power is restored so that the spent duels are the one reason left to refuse. The day must be
    // today's number, because a count from an earlier day no longer holds.
    edit(player, [this](Json& state) {
        state["user_info"]["power"] = 12;
        state["duel"]["used"] = 10;
        state["duel"]["day"] = clock.load() / 86400;
    });
    EXPECT_EQ(duel("attack", "&userid=" + near)["errno"], -1);
    const Json after = stored(player);
    EXPECT_EQ(after["user_info"]["power"], 12) << "a refusal spends nothing";
    EXPECT_EQ(duel("getList")["data"]["rank_info"]["rank"], 41);
}

TEST_F(DuelRoutesTest, AWinSwapsBothStoredRanksAndTheDayFirstWinPaysMore) {
    const Json data = duel("getList")["data"];
    const std::string rival = data["attack_list"][0]["userId"];  // rank 36
    lineUpOf(2000000000);
    Json won = duel("attack", "&userid=" + rival);
    ASSERT_EQ(won["errno"], 0) << won.dump();
    EXPECT_EQ(won["data"]["battle"]["result"], true) << won["data"]["battle"].dump().substr(0, 200);
    EXPECT_EQ(won["data"]["rank"], 36);
    EXPECT_EQ(won["data"]["add_score"], DuelRoutes::firstWinScore);
    EXPECT_EQ(won["data"]["user_info"]["power"], 11);
    Json list = duel("getList")["data"];
    EXPECT_EQ(list["rank_info"]["rank"], 36);
    EXPECT_EQ(list["rank_info"]["new"], 1);
    // The clock has not moved since the first getList, so no hourly score is mixed into this sum.
    EXPECT_EQ(list["score_info"], DuelRoutes::firstWinScore);
    EXPECT_EQ(list["duel_info"]["duel_times"], 9);
    // The rival's log tells the duel from the rival's side: the opponent is the player, win is 0
    // because the rival lost, and 41 is the rank it fell to.
    const Json rivalState = stored(std::stoll(rival));
    ASSERT_EQ(rivalState["duel_log"].size(), 1u);
    EXPECT_EQ(rivalState["duel_log"][0]["userId"], id);
    EXPECT_EQ(rivalState["duel_log"][0]["win"], 0);
    EXPECT_EQ(rivalState["duel_log"][0]["rank"], 41);
    // The rival now stands where the player stood.
    const std::string second = newPlayer("watcher", "watcher");
    // The watcher joins at rank 42 and sees ranks 37 to 41, so the last entry is whoever now holds
    // the player's old place.
    const Json seen = duel("getList", "", second)["data"]["attack_list"];
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[4]["userId"], rival);
    EXPECT_EQ(seen[4]["rank"], 41);
    // The next win of the day pays the usual score; a loss pays 5 and keeps the rank.
    const std::string above = list["attack_list"][4]["userId"];  // rank 35
    Json again = duel("attack", "&userid=" + above);
    ASSERT_EQ(again["errno"], 0);
    EXPECT_EQ(again["data"]["add_score"], DuelRoutes::winScore);
    lineUpOf(1);
    // The list is fetched again because the second win moved the player to 35, so the nearest
    // target is now rank 34.
    const std::string next = duel("getList")["data"]["attack_list"][4]["userId"];
    Json lost = duel("attack", "&userid=" + next);
    ASSERT_EQ(lost["errno"], 0);
    EXPECT_EQ(lost["data"]["battle"]["result"], false);
    EXPECT_EQ(lost["data"]["add_score"], DuelRoutes::lossScore);
    EXPECT_EQ(lost["data"]["rank"], 35);
    EXPECT_EQ(duel("getList")["data"]["score_info"],
              DuelRoutes::firstWinScore + DuelRoutes::winScore + DuelRoutes::lossScore);
}

TEST_F(DuelRoutesTest, TheScoreGrowsByTheWholeHoursHeldAtTheRank) {
    ASSERT_EQ(duel("getList")["data"]["score_info"], 0);
    const int64_t perHour = DuelRoutes::scorePerHour(41);
    // Three hours and ten minutes count as three whole hours.
    clock += 3 * kDuelHour + 600;
    EXPECT_EQ(duel("refreshScore")["data"]["score_info"], 3 * perHour);
    // The missing 50 minutes complete the fourth hour. This passes only if the earlier refresh
    // kept the ten minutes left over instead of starting to count from its own time.
    clock += kDuelHour - 600;
    EXPECT_EQ(duel("refreshScore")["data"]["score_info"], 4 * perHour);
    EXPECT_EQ(duel("getList")["data"]["score_info"], 4 * perHour);
    // The rule falls with the rank and stops at 10.
    EXPECT_EQ(DuelRoutes::scorePerHour(1), 100);
    // The values fit a fall of 2 for each rank: 100 - 2 * 45 = 10 at rank 46, where the floor is
    // reached.
    EXPECT_EQ(DuelRoutes::scorePerHour(2), 98);
    EXPECT_EQ(DuelRoutes::scorePerHour(46), 10);
    EXPECT_EQ(DuelRoutes::scorePerHour(5000), 10);
    // A new day gives the duels back.
    edit(std::stoll(id), [](Json& state) { state["duel"]["used"] = 10; });
    EXPECT_EQ(duel("getList")["data"]["duel_info"]["duel_times"], 0);
    clock += 86400;
    EXPECT_EQ(duel("getList")["data"]["duel_info"]["duel_times"], 10);
}

TEST_F(DuelRoutesTest, ExchangesCostScoreAndAwardsAreTakenOnce) {
    ASSERT_EQ(duel("getList")["errno"], 0);
    EXPECT_EQ(duel("exchange", "&type=1")["errno"], -1) << "no score yet";
    for (const std::string bad : {"3", "0", "", "1 ", "01"})
        EXPECT_EQ(duel("exchange", "&type=" + bad)["errno"], -1) << bad;
    // 1500 less the 1000 that exchange 1 costs leaves 500, and its 5 items bring the stock from 10
    // to 15.
    edit(std::stoll(id), [](Json& state) { state["duel"]["score"] = 1500; });
    Json bought = duel("exchange", "&type=1");
    ASSERT_EQ(bought["errno"], 0) << bought.dump();
    EXPECT_EQ(bought["data"]["score"], 500);
    EXPECT_EQ(bought["data"]["itemInfo"]["itemId"], 1029);
    EXPECT_EQ(bought["data"]["itemInfo"]["num"], 15) << "a new player holds 10";
    EXPECT_EQ(duel("exchange", "&type=2")["errno"], -1);

    Json list = duel("getList")["data"]["award_info"];
    // The status goes from 0, refused by getAward, to 1, ready to take, and to 2 once taken. Award
    // 1 is ready here while award 2 is not.
    EXPECT_EQ(list["1"]["status"], 1);
    EXPECT_EQ(list["2"]["status"], 0);
    for (const std::string bad : {"2", "9", "", "x"})
        EXPECT_EQ(duel("getAward", "&award_id=" + bad)["errno"], -1) << bad;
    Json award = duel("getAward", "&award_id=1");
    ASSERT_EQ(award["errno"], 0) << award.dump();
    EXPECT_EQ(award["data"]["score"], 500) << "an award keeps the score";
    // Five more of the same item on top of the 15 from the exchange.
    EXPECT_EQ(award["data"]["itemInfo"]["num"], 20);
    EXPECT_EQ(duel("getAward", "&award_id=1")["errno"], -1);
    EXPECT_EQ(duel("getList")["data"]["award_info"]["1"]["status"], 2);
    EXPECT_EQ(stored(std::stoll(id))["user_items"]["1029"]["num"], 20);
}

}  // namespace
}  // namespace tools_testing
