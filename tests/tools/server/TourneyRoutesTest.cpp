/*
 * Tests the daily tourney through the server's requests and through its store. The fixture starts
 * a server on a clock the tests set, so a test moves to an hour of a day, sends requests for its
 * two players and compares replies. State that requests cannot produce, such as a huge score or an
 * old ledger, is written into the SQLite store between a server stop and a start. The cost test
 * has no fixture: it calls the routes directly and compares the SQL work on two sizes of day. The
 * last test parses the command line option that pins a phase.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "ServerFixture.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"
#include "tools/server/ServerOptions.h"
#include "tools/server/SqlStatement.h"
#include "tools/server/TourneyRoutes.h"

namespace tools_testing {
namespace {

using tools::server::PlayerStore;
using tools::server::SqlStatement;
using tools::server::TourneyRoutes;

constexpr int64_t kTourneyDay = 86400;
constexpr int64_t kTourneyHour = 3600;

// The server on a clock of the test's own, from the start of a UTC day, with a camp-1 and a
// camp-2 player (leaders 2010 and 2040 belong to different camps).
class TourneyRoutesTest : public ServerFixture {
protected:
    // The server is started again so that it takes the test's clock and the start level of 5. The
    // players are created after that, since a player made earlier would not have the level the
    // tourney asks for.
    void SetUp() override {
        ServerFixture::SetUp();
        stopServer();
        start();
        first = newPlayer("tourney-a", "Tina", "2010");
        second = newPlayer("tourney-b", "Tobi", "2040");
    }
    void start(const std::string& phase = "") {
        auto o = options();
        // The server asks the test's clock whenever it needs the time, so storing a new value
        // moves a running server without a restart.
        o.clock = [this] { return clock.load(); };
        o.tourneyPhase = phase;
        // The tourney opens at level 5.
        o.newPlayerLevel = 5;
        startServer(o);
    }
    // Without an argument this also drops a pinned phase, and the clock decides again. The clock
    // itself keeps its value, so time stands still across the restart.
    void restart(const std::string& phase = "") {
        stopServer();
        start(phase);
    }
    // Counts from kStart, not from the current time, so calls do not add up and a test may also go
    // back. For example at(0, 12, 90) is 12:01:30 on the first day, and at(1, 6) is six in the
    // morning of the next.
    void at(int64_t day, int64_t hour, int64_t seconds = 0) {
        clock = kStart + day * kTourneyDay + hour * kTourneyHour + seconds;
    }
    // The pairs follow other fields in the body, so they must begin with an ampersand, as in
    // "&type=atk".
    Json call(const std::string& id, const char* method, const std::string& pairs = "") {
        return post("tourney", method, body(pairs, id));
    }
    // EXPECT is used because a function that returns a value cannot hold a gtest ASSERT. After a
    // failed list the test therefore goes on with whatever data came back.
    Json list(const std::string& id) {
        Json reply = call(id, "getList");
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        return reply["data"];
    }
    int64_t campOf(const std::string& id) {
        return post("user", "login", body("", id))["data"]["user_info"]["camp"].get<int64_t>();
    }
    // Changes a stored state with the server stopped.
    void edit(int64_t userId, const std::function<void(Json&)>& change) {
        // The server must be down while the test has the store open, so that neither overwrites
        // what the other holds. The inner block closes the store before the server opens it again.
        stopServer();
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            // The player must exist, since the result is dereferenced unchecked. The change works
            // on a copy, which takes effect when savePlayer writes it back.
            Json state = *players.player(userId);
            change(state);
            players.savePlayer(userId, state);
        }
        start();
    }
    // Runs a change of the stored tourney with the server stopped.
    void withStore(const std::function<void(PlayerStore&)>& change) {
        // The same stop, inner block and start as in edit, for changes to rows and documents
        // instead of one player's state. The start matters to the ledger test, where it triggers
        // the takeover of a saved document.
        stopServer();
        {
            PlayerStore players(_folder.path() / "data" / "players.sqlite");
            change(players);
        }
        start();
    }
    // In these tests "coin" is the gold that buffs cost and "money" is the silver that donations
    // take.
    static int64_t userInfo(const Json& data, const char* key) {
        return data["user_info"][key].get<int64_t>();
    }

    // A whole number of days, so the hours given to at() are hours of a UTC day. Divided by the
    // day length it gives day number 20000, which the old ledger document uses as its key.
    static constexpr int64_t kStart = 20000 * kTourneyDay;
    std::atomic<int64_t> clock{kStart};
    std::string first, second;
};

TEST_F(TourneyRoutesTest, TheDaySignsUpInTheMorningAndFightsInTheAfternoonWhileRivalsScore) {
    at(0, 6);
    Json morning = list(first);
    EXPECT_EQ(morning["in_progress"], 0);
    EXPECT_EQ(morning["status"], 0);
    EXPECT_EQ(morning["user_tourney"], false);
    // At 06:00 six hours remain, which puts the end of the sign-up at noon.
    EXPECT_EQ(morning["time_remain"]["sign_finish"], 6 * kTourneyHour);
    // The rewards come from the configuration: three rank groups and the camp's list.
    std::set<int64_t> items;
    for (const char* group : {"1", "2-3", "4-10"}) {
        ASSERT_TRUE(morning["rank_reward"][group].is_array()) << group;
        for (const auto& r : morning["rank_reward"][group]) items.insert(r["id"].get<int64_t>());
    }
    for (const auto& r : morning["camp_reward"]) items.insert(r["id"].get<int64_t>());
    // The set drops repeated ids, so this asks for five different items over all the rewards, not
    // five entries.
    EXPECT_GE(items.size(), 5u);
    ASSERT_EQ(morning["top_list"].size(), 10u) << "every rival signs up";
    EXPECT_EQ(morning["top_list"][0]["score"], 0) << "nobody scores before the battle period";

    at(0, 18);
    Json evening = list(first);
    EXPECT_EQ(evening["in_progress"], 1);
    // At 18:00 six hours remain, so the battle period runs until midnight.
    EXPECT_EQ(evening["time_remain"]["battle_finish"], 6 * kTourneyHour);
    // Kept for two later comparisons: the best score at 20:00 and the sum of both camps must each
    // exceed this value from 18:00.
    const int64_t best = evening["top_list"][0]["score"].get<int64_t>();
    EXPECT_GT(best, 0);
    int64_t previous = best;
    for (const auto& entry : evening["top_list"]) {
        EXPECT_LE(entry["score"].get<int64_t>(), previous) << "best first";
        previous = entry["score"].get<int64_t>();
        EXPECT_TRUE(entry["camp"] == 1 || entry["camp"] == 2);
        EXPECT_FALSE(entry["name"].get<std::string>().empty());
    }
    at(0, 20);
    EXPECT_GT(list(first)["top_list"][0]["score"].get<int64_t>(), best) << "scores grow";
    const int64_t sum = list(first)["camp"]["1"]["score"].get<int64_t>() +
                        list(first)["camp"]["2"]["score"].get<int64_t>();
    EXPECT_GT(sum, best);

    // Pinned phases, whatever the clock says.
    restart("battle");
    // By the clock this is sign-up time, so in_progress can be 1 here only through the pinned
    // phase. The "signup" case below does the reverse at 18:00.
    at(1, 6);
    EXPECT_EQ(list(first)["in_progress"], 1);
    restart("signup");
    at(1, 18);
    EXPECT_EQ(list(first)["in_progress"], 0);
    // The player has not signed up before in this test, so a refusal could come only from the
    // phase.
    EXPECT_EQ(call(first, "sign")["errno"], 0);
}

TEST_F(TourneyRoutesTest, APlayerSignsUpOnceADayAndOnlyBeforeTheBattlePeriod) {
    at(0, 6);
    EXPECT_EQ(call(first, "sign")["errno"], 0);
    Json again = call(first, "sign");
    EXPECT_EQ(again["errno"], -1);
    EXPECT_FALSE(again["error"].get<std::string>().empty());
    Json data = list(first);
    EXPECT_EQ(data["status"], 1);
    ASSERT_TRUE(data["user_tourney"].is_object());
    for (const char* key : {"score", "hpBuff", "atkBuff", "defBuff", "wisBuff"})
        EXPECT_EQ(data["user_tourney"][key], 0) << key;
    // One hour past noon. The second player has never signed up, so the refusal is about the hour
    // and not about a repeated sign-up.
    at(0, 13);
    EXPECT_EQ(call(second, "sign")["errno"], -1) << "the sign-up is closed";
    at(1, 6);
    EXPECT_EQ(list(first)["user_tourney"], false) << "a new day, a new sign-up";
    EXPECT_EQ(call(first, "sign")["errno"], 0);
}

TEST_F(TourneyRoutesTest, BattlesNeedTheSignUpAndTheGapAndScoreForPlayerAndCamp) {
    at(0, 6);
    EXPECT_EQ(call(first, "battle")["errno"], -1) << "not in the battle period";
    ASSERT_EQ(call(first, "sign")["errno"], 0);
    // Half a minute into the battle period. The later times in this test are measured from this
    // first battle at 12:00:30.
    at(0, 12, 30);
    EXPECT_EQ(call(second, "battle")["errno"], -1) << "not signed up";
    const std::string camp = std::to_string(campOf(first));
    // The camp's score also holds its rivals' points, so the test compares the difference. The
    // clock stands still between the two lists, which keeps the rivals' share the same.
    const int64_t before = list(first)["camp"][camp]["score"].get<int64_t>();
    Json fight = call(first, "battle");
    ASSERT_EQ(fight["errno"], 0) << fight.dump();
    const Json& reply = fight["data"];
    ASSERT_TRUE(reply["battle"]["record"].is_object());
    EXPECT_FALSE(reply["target"]["name"].get<std::string>().empty());
    EXPECT_EQ(reply["time"], 60);
    // The outcome of the fight is not fixed by the test, so the expected score follows the reply:
    // 10 points for a win, 2 for a defeat.
    const bool won = reply["battle"]["result"].get<bool>();
    const int64_t score = won ? 10 : 2;
    Json after = list(first);
    EXPECT_EQ(after["user_tourney"]["score"], score);
    EXPECT_EQ(after["camp"][camp]["score"].get<int64_t>(), before + score) << "the camp sums";
    // The gap between two battles.
    at(0, 12, 59);
    // Only 29 seconds after the first battle, so the gap of 60 refuses it.
    EXPECT_EQ(call(first, "battle")["errno"], -1);
    // Exactly 60 seconds after the first battle, which is already enough. It is only 31 seconds
    // after the refused attempt, so this also shows that a refusal does not start the gap anew.
    at(0, 12, 90);
    Json next = call(first, "battle");
    ASSERT_EQ(next["errno"], 0);
    EXPECT_EQ(list(first)["user_tourney"]["score"],
              score + (next["data"]["battle"]["result"].get<bool>() ? 10 : 2));
}

TEST_F(TourneyRoutesTest, BuffsCostTenGoldAndStopAtFifty) {
    at(0, 6);
    EXPECT_EQ(call(first, "buyBuff", "&type=atk")["errno"], -1) << "not signed up";
    ASSERT_EQ(call(first, "sign")["errno"], 0);
    // The player is signed up by now, so the unknown type alone causes the refusal.
    EXPECT_EQ(call(first, "buyBuff", "&type=speed")["errno"], -1);
    const int64_t gold = userInfo(list(first), "coin");
    for (int i = 1; i <= 10; ++i) {
        Json reply = call(first, "buyBuff", "&type=hp");
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
        const Json& info = reply["data"]["tourney_info"];
        // Each purchase adds 5 for 10 gold: the third gives 15 and leaves 30 gold less, the tenth
        // reaches the limit of 50 after 100 gold.
        EXPECT_EQ(info["hpBuff"], 5 * i);
        for (const char* key : {"atkBuff", "defBuff", "wisBuff"}) EXPECT_EQ(info[key], 0);
        EXPECT_EQ(userInfo(reply["data"], "coin"), gold - 10 * i);
    }
    EXPECT_EQ(call(first, "buyBuff", "&type=hp")["errno"], -1) << "at most 50";
    EXPECT_EQ(userInfo(list(first), "coin"), gold - 100) << "a refusal costs nothing";
    // One gold below the price. The defence buff is still at 0, so the limit of 50 cannot be what
    // refuses the purchase.
    edit(std::stoll(first), [](Json& state) { state["user_info"]["coin"] = 9; });
    at(0, 7);
    EXPECT_EQ(call(first, "buyBuff", "&type=def")["errno"], -1) << "not enough gold";
    EXPECT_EQ(list(first)["user_tourney"]["defBuff"], 0);
}

TEST_F(TourneyRoutesTest, DonationsTakeSilverAndACampAtTheTargetRaisesItsMembers) {
    at(0, 6);
    EXPECT_EQ(call(first, "buyCampBuff", "&num=10")["errno"], -1) << "not signed up";
    ASSERT_EQ(call(first, "sign")["errno"], 0);
    const int64_t silver = userInfo(list(first), "money");
    // Zero, negative, non-numeric, fractional and empty amounts are all refused. The balance check
    // after the valid donation also shows that none of them took silver.
    for (const char* bad : {"0", "-5", "abc", "1.5", ""})
        EXPECT_EQ(call(first, "buyCampBuff", std::string("&num=") + bad)["errno"], -1) << bad;
    // One more than the player owns, the smallest amount that must fail for lack of silver.
    EXPECT_EQ(call(first, "buyCampBuff", "&num=" + std::to_string(silver + 1))["errno"], -1);
    Json reply = call(first, "buyCampBuff", "&num=300");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    EXPECT_EQ(reply["data"]["rise"], 300);
    EXPECT_EQ(userInfo(reply["data"], "money"), silver - 300);
    const std::string camp = std::to_string(campOf(first));
    EXPECT_EQ(list(first)["camp"][camp]["rise"], 300);
    EXPECT_EQ(list(first)["user_tourney"]["atkBuff"], 0);
    // Crossing 5000 adds 10 to every buff of the camp's members, once.
    reply = call(first, "buyCampBuff", "&num=4700");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    for (const char* key : {"hpBuff", "atkBuff", "defBuff", "wisBuff"})
        EXPECT_EQ(reply["data"]["tourney_info"][key], 10) << key;
    // The camp stands at 5100 now. A bonus given for each donation above the target would show 20
    // here instead of 10.
    reply = call(first, "buyCampBuff", "&num=100");
    EXPECT_EQ(reply["data"]["tourney_info"]["hpBuff"], 10);
    EXPECT_EQ(list(first)["camp"][camp]["rise"], 5100);
    // A member who joins later gets the bonus too; the other camp does not.
    ASSERT_EQ(call(second, "sign")["errno"], 0);
    // The second player belongs to the other camp, whose own donations are still at 0.
    EXPECT_EQ(list(second)["user_tourney"]["hpBuff"], 0);
}

TEST_F(TourneyRoutesTest, TheRewardIsCollectedOnceWithTheRankGroupAndTheWinningCampsReward) {
    at(0, 6);
    ASSERT_EQ(call(first, "sign")["errno"], 0);
    ASSERT_EQ(call(second, "sign")["errno"], 0);
    EXPECT_EQ(call(first, "getAward")["errno"], -1) << "nothing is waiting yet";
    // The first player tops the day with a score far beyond the rivals', and so its camp.
    withStore([this](PlayerStore& players) {
        // A player's score and the camp's sum are stored separately, so both have to be raised:
        // the first decides the place, the second the winning camp. The statements name no day,
        // which works because the players have signed up on one day only.
        SqlStatement own(players.database(),
                         "UPDATE tourney_players SET score = ?1 WHERE user_id = ?2");
        own.bind(1, 100000).bind(2, std::stoll(first));
        own.step();
        SqlStatement camp(players.database(),
                          "UPDATE tourney_camps SET score = score + ?1 WHERE camp = (SELECT camp "
                          "FROM tourney_players WHERE user_id = ?2)");
        camp.bind(1, 100000).bind(2, std::stoll(first));
        camp.step();
    });
    at(1, 6);
    Json data = list(first);
    // In these tests status 0 means nothing to show, 1 signed up today and 2 a reward waiting from
    // the day before.
    EXPECT_EQ(data["status"], 2);
    const Json rank = data["rank_reward"]["1"];
    const Json campReward = data["camp_reward"];
    Json items = post("user", "login", body("", first))["data"];
    Json reply = call(first, "getAward");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    EXPECT_EQ(reply["data"]["place"], 1);
    const Json& reward = reply["data"]["reward"];
    // The reward is the list of the rank group followed by the winning camp's list. The loop
    // checks the first part item by item, the size accounts for the second.
    ASSERT_EQ(reward.size(), rank.size() + campReward.size()) << reward.dump();
    for (size_t i = 0; i < rank.size(); ++i) {
        EXPECT_EQ(reward[i]["id"], rank[i]["id"]);
        EXPECT_EQ(reward[i]["num"], rank[i]["num"]);
    }
    EXPECT_EQ(call(first, "getAward")["errno"], -1) << "once";
    EXPECT_EQ(list(first)["status"], 0);
    // The other camp lost: neither a rank group (not in the top ten) nor the camp's reward, so
    // nothing is offered; asked all the same, the collection gives nothing.
    EXPECT_EQ(list(second)["status"], 0);
    // Unlike the first player's second attempt, which is an error, this succeeds with an empty
    // reward.
    Json other = call(second, "getAward");
    ASSERT_EQ(other["errno"], 0) << other.dump();
    EXPECT_TRUE(other["data"]["reward"].empty()) << other.dump();
    // The outcome is kept with the player, and it survives a restart.
    restart();
    Json state;
    stopServer();
    {
        tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
        // The state is copied out, so it can be checked after the store is closed and the server
        // runs again.
        state = *players.player(std::stoll(first));
    }
    start();
    ASSERT_TRUE(state["battle_notices"].is_array());
    EXPECT_EQ(state["battle_notices"].back()["place"], 1);
    EXPECT_EQ(call(first, "getAward")["errno"], -1);
}

TEST_F(TourneyRoutesTest, TheTourneyStateSurvivesARestart) {
    at(0, 6);
    ASSERT_EQ(call(first, "sign")["errno"], 0);
    ASSERT_EQ(call(first, "buyBuff", "&type=wis")["errno"], 0);
    ASSERT_EQ(call(first, "buyCampBuff", "&num=50")["errno"], 0);
    at(0, 13);
    ASSERT_EQ(call(first, "battle")["errno"], 0);
    // Both lists are taken at the same clock time, since restart does not move it. The rivals'
    // scores grow with time and would differ otherwise.
    const Json before = list(first);
    restart();
    const Json after = list(first);
    EXPECT_EQ(after["user_tourney"], before["user_tourney"]);
    EXPECT_EQ(after["camp"], before["camp"]);
    EXPECT_EQ(after["top_list"], before["top_list"]);
    // No time has passed since the battle, so this is refused only if the time of the last battle
    // was stored.
    EXPECT_EQ(call(first, "battle")["errno"], -1) << "the gap is kept too";
}

// The ledger is rows of the store's own tables: no document and no account holds it.
TEST_F(TourneyRoutesTest, TheLedgerIsRowsOfTheStoreAndNoAccount) {
    at(0, 6);
    ASSERT_EQ(call(first, "sign")["errno"], 0);
    ASSERT_EQ(call(first, "buyCampBuff", "&num=50")["errno"], 0);
    const int64_t camp = campOf(first);
    withStore([&](PlayerStore& players) {
        EXPECT_FALSE(players.document(TourneyRoutes::ledgerKey));
        SqlStatement row(players.database(),
                         "SELECT camp, seq, score FROM tourney_players WHERE user_id = ?1");
        row.bind(1, std::stoll(first));
        // The first step must find a row before its columns are read. The second step below must
        // find none, which proves there is a single row for this player.
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.integer(0), camp);
        EXPECT_EQ(row.integer(1), 0) << "the camp's first sign-up";
        EXPECT_FALSE(row.step()) << "one row a player and day";
        SqlStatement camps(players.database(),
                           "SELECT members, rise FROM tourney_camps WHERE camp = ?1");
        camps.bind(1, camp);
        ASSERT_TRUE(camps.step());
        EXPECT_EQ(camps.integer(0), 1);
        EXPECT_EQ(camps.integer(1), 50);
        // The reserved account that once held it is an account like any other id of the range:
        // none exists, and no player but the two has a name.
        EXPECT_FALSE(players.account(PlayerStore::lastReservedId));
        EXPECT_FALSE(players.hasPlayer(PlayerStore::lastReservedId));
        for (const auto& [id, name] : players.playerNames()) EXPECT_NE(name, "tourney ledger");
    });
    const Json data = list(first);
    EXPECT_EQ(data["status"], 1);
    EXPECT_EQ(data["camp"][std::to_string(camp)]["rise"], 50);
    // The players are called Tina and Tobi, so the keyword matches neither of them. A ledger kept
    // as a named account would turn up here.
    const Json found = post("grudge", "search_user", body("&keyword=tourney", first));
    EXPECT_TRUE(found["data"]["user_list"].empty()) << found.dump();
}

// A store whose ledger is still one document (as the server kept it before) has it taken into
// the tables when the server starts: every record, the camps' donations and bonuses, and what
// a buff reads, are as they were; the document goes. A damaged document goes the same way and
// leaves the tables as they are.
TEST_F(TourneyRoutesTest, AnOldLedgerDocumentIsTakenOverWhole) {
    at(0, 6);
    const std::string camp = std::to_string(campOf(first));
    const std::string otherCamp = camp == "1" ? "2" : "1";
    const std::string today = std::to_string(kStart / kTourneyDay);
    // The document keys its days by day number, here 20000 for today and 19999 for yesterday.
    const std::string yesterday = std::to_string(kStart / kTourneyDay - 1);
    // The camp passed its target: the document's buffs hold its bonus of 10.
    const Json ledger = Json::parse(R"({"days": {
        ")" + yesterday + R"(": {"players": {")" +
                                    first + R"(": {"name": "Tina", "camp": )" + camp +
                                    R"(, "score": 90000}}, "rise": {}, "bonus": {}},
        ")" + today + R"(": {"players": {
            ")" + first + R"(": {"name": "Tina", "camp": )" +
                                    camp + R"(, "score": 30, "battles": 3,
                "last": 0, "atkBuff": 15, "hpBuff": 50, "defBuff": 10, "wisBuff": 0},
            ")" + second + R"(": {"name": "Tobi", "camp": )" +
                                    otherCamp + R"(, "score": 12,
                "battles": 1, "last": 0, "atkBuff": 5, "hpBuff": 0, "defBuff": 0, "wisBuff": 0}},
            "rise": {")" + camp + R"(": 5200, ")" +
                                    otherCamp + R"(": 7},
            "bonus": {")" + camp + R"(": true}}}})");
    // The rows are removed first, so whatever the requests show afterwards comes from the
    // document. The server started at the end of withStore takes it over.
    withStore([&](PlayerStore& players) {
        // As the server before kept it: one text, no rows.
        for (const char* table : {"tourney_players", "tourney_camps"}) {
            SqlStatement clear(players.database(), (std::string("DELETE FROM ") + table).c_str());
            clear.step();
        }
        players.saveDocument(TourneyRoutes::ledgerKey, ledger.dump());
    });
    Json data = list(first);
    EXPECT_EQ(data["status"], 2) << "yesterday's reward waits";
    // The bonus counts once for every buff: 15, 50 and 10 already contain it and stay as they are,
    // while the wisBuff stored as 0 now reads 10.
    EXPECT_EQ(
        data["user_tourney"],
        Json::parse(R"({"score": 30, "atkBuff": 15, "hpBuff": 50, "defBuff": 10, "wisBuff": 10})"));
    EXPECT_EQ(data["camp"][camp]["rise"], 5200);
    EXPECT_EQ(data["camp"][otherCamp]["rise"], 7);
    EXPECT_EQ(list(second)["user_tourney"]["atkBuff"], 5) << "the other camp has no bonus";
    EXPECT_EQ(call(first, "sign")["errno"], -1) << "signed up today already";
    Json buff = call(first, "buyBuff", "&type=atk");
    ASSERT_EQ(buff["errno"], 0) << buff.dump();
    // The purchase adds 5 to the 15 taken over, of which 10 are bonus.
    EXPECT_EQ(buff["data"]["tourney_info"]["atkBuff"], 20);
    EXPECT_EQ(call(first, "buyBuff", "&type=hp")["errno"], -1) << "at most 50, bonus and all";
    // The camp sums the two players' scores beside its rivals'; the day's ranking lists them.
    at(0, 12);
    const Json noon = list(first);
    int64_t rivals = 0;
    for (const auto& entry : noon["top_list"]) rivals += entry["score"].get<int64_t>();
    EXPECT_EQ(rivals, 30 + 12) << "at noon only the players have scored: " << noon.dump();
    EXPECT_EQ(noon["camp"][camp]["score"], 30);
    EXPECT_EQ(call(first, "getAward")["errno"], 0) << "yesterday's record came along";

    withStore([&](PlayerStore& players) {
        EXPECT_FALSE(players.document(TourneyRoutes::ledgerKey)) << "taken over once";
        // This text is cut off and cannot be parsed as JSON.
        players.saveDocument(TourneyRoutes::ledgerKey, "{\"days\": [[[");
    });
    // 20 includes the purchase made after the takeover. Going back to the first document would
    // give 15, emptied tables no buff at all.
    EXPECT_EQ(list(first)["user_tourney"]["atkBuff"], 20) << "a damaged document changes nothing";
    withStore(
        [&](PlayerStore& players) { EXPECT_FALSE(players.document(TourneyRoutes::ledgerKey)); });
}

// What a tourney request costs the store does not grow with the day's records: the same
// requests on a day of fifty and of a thousand other sign-ups run as many statements and as many
// of SQLite's steps (counted, not timed). Whether yesterday's place earned a reward counts at
// most the rewarded places before the player, which both days fill. Collecting a reward counts
// the players ranked before the collector, and is left out.
TEST(TourneyCostTest, ARequestCostsTheSameWithAThousandRecordsAsWithFifty) {
    using tools::server::ConfigFiles;
    using tools::server::FormParams;
    using tools::server::Routes;
    const ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    constexpr int64_t kMorning = 20000 * kTourneyDay + 6 * kTourneyHour;
    // The work of each request, in order, on a day with that many other records.
    const auto costs = [&](int others) {
        // Each run has a folder and store of its own, so the two sizes of day share no records.
        TempFolder folder;
        PlayerStore store(folder.path() / "players.sqlite");
        std::map<std::string, PlayerStore::SqlWork> work;
        std::string first, second;
        {
            // These routes serve only to create the two players and end with this block. The
            // ledger document is saved afterwards, because routes take it over when they are
            // constructed.
            Routes routes(store, config, 7);
            const auto call = [&](const std::string& route, const std::string& body, int64_t now) {
                FormParams params;
                EXPECT_TRUE(params.addEncoded(body));
                std::string player;
                PlayerStore::Transaction transaction(store);
                Routes::Reply reply = routes.handle(route, params, now, player);
                // Just a request that reports no error is committed.
                if (reply.errnoValue == 0) transaction.commit();
                return reply;
            };
            // The tuple carries a pointer to the outer string, through which the loop hands back
            // the new player's id.
            for (auto [name, leader, id] :
                 {std::tuple{"cost-a", "2010", &first}, std::tuple{"cost-b", "2040", &second}}) {
                FormParams signIn;
                EXPECT_TRUE(signIn.addEncoded(std::string("tokenkey=") + name));
                std::string player;
                *id = std::to_string(
                    routes.handle("/gamecenter/QzUserLogin", signIn, kMorning, player)
                        .data["userid"]
                        .get<int64_t>());
                EXPECT_EQ(call("/user/createuser",
                               std::string("name=") + name + "&cardId=" + leader + "&openId=" + *id,
                               kMorning)
                              .errnoValue,
                          0);
                // Level, gold and silver are set high enough for every measured request to
                // succeed: the donations alone take 5100 silver.
                Json state = *store.player(std::stoll(*id));
                state["user_info"]["level"] = 5;
                state["user_info"]["coin"] = 1000;
                state["user_info"]["money"] = 100000;
                store.savePlayer(std::stoll(*id), state);
            }
        }
        // The day's other sign-ups, all of the first player's camp, as an old ledger document
        // the next routes take over.
        const int64_t camp = (*store.player(std::stoll(first)))["user_info"]["camp"].get<int64_t>();
        Json players = Json::object();
        // Scores run from 0 to 196 in steps of 4 and repeat every 50 records. Even the small day
        // thus has 44 players above 20, the most that two won battles give, so the rewarded places
        // ahead of the first player are filled in both runs.
        for (int i = 0; i < others; ++i)
            players[std::to_string(20001 + i)] =
                Json{{"name", "p" + std::to_string(i)}, {"camp", camp}, {"score", 4 * (i % 50)}};
        Json ledger;
        ledger["days"][std::to_string(kMorning / kTourneyDay)]["players"] = players;
        store.saveDocument(TourneyRoutes::ledgerKey, ledger.dump());
        Routes routes(store, config, 7);
        {
            PlayerStore::Transaction transaction(store);
            // The rivals are made before counting begins, so their creation does not weigh on the
            // first measured request.
            routes.makeRivals(6, kMorning);
            transaction.commit();
        }
        // Returns nothing, as gtest's ASSERT requires. A failed request leaves this lambda early
        // and records no work, which the later check for ten entries notices.
        const auto measured = [&](const std::string& what, const std::string& route,
                                  const std::string& id, const std::string& pairs, int64_t now) {
            FormParams params;
            ASSERT_TRUE(params.addEncoded("openId=" + id + pairs));
            std::string player;
            store.countSqlWork(true);
            {
                PlayerStore::Transaction transaction(store);
                Routes::Reply reply = routes.handle(route, params, now, player);
                ASSERT_EQ(reply.errnoValue, 0) << what << " " << reply.error;
                transaction.commit();
            }
            // Counting ends after the transaction's block, so the commit is part of the measured
            // work.
            work[what] = store.countSqlWork(false);
        };
        // The order is fixed: buffs, donations and battles need the sign-up before them, and the
        // last list needs a finished day behind it.
        measured("list before signing up", "/tourney/getList", first, "", kMorning);
        measured("sign up", "/tourney/sign", first, "", kMorning);
        measured("the other camp signs up", "/tourney/sign", second, "", kMorning);
        measured("buff", "/tourney/buyBuff", first, "&type=atk", kMorning);
        measured("donation", "/tourney/buyCampBuff", first, "&num=100", kMorning);
        // Brings the camp from 100 to 5100 and over the target of 5000, so the work of granting
        // the bonus is measured on its own.
        measured("donation reaching the target", "/tourney/buyCampBuff", first, "&num=5000",
                 kMorning);
        // Seven hours after 06:00 is 13:00, inside the battle period. The next battle follows
        // exactly 60 seconds later, as soon as the gap allows.
        measured("battle", "/tourney/battle", first, "", kMorning + 7 * kTourneyHour);
        measured("battle after the gap", "/tourney/battle", first, "",
                 kMorning + 7 * kTourneyHour + 60);
        measured("list in the battle period", "/tourney/getList", first, "",
                 kMorning + 8 * kTourneyHour);
        measured("list the next day", "/tourney/getList", first, "", kMorning + kTourneyDay);
        return work;
    };
    const auto few = costs(50);
    const auto many = costs(1000);
    // Without this, a request missing from the small run would go unnoticed, since the loop visits
    // only the entries that run recorded.
    ASSERT_EQ(few.size(), 10u);
    for (const auto& [what, cost] : few) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(many.count(what));
        // Two counts of zero would be equal as well, so the comparison means something only if
        // statements were counted.
        EXPECT_GT(cost.statements, 0);
        EXPECT_EQ(many.at(what).statements, cost.statements);
        EXPECT_EQ(many.at(what).steps, cost.steps);
    }
}

TEST(TourneyPhaseOptionTest, ThePhaseIsSignupOrBattle) {
    std::string error;
    auto options = tools::server::ServerOptions::parse({"--tourney-phase", "battle"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->tourneyPhase, "battle");
    // A word other than the two phases yields no options, and the error text must name the setting
    // that was wrong.
    EXPECT_FALSE(tools::server::ServerOptions::parse({"--tourney-phase", "noon"}, error));
    EXPECT_NE(error.find("tourney phase"), std::string::npos);
}

}  // namespace
}  // namespace tools_testing
