#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/ServerOptions.h"
#include "tools/server/TourneyRoutes.h"

namespace tools_testing {
namespace {

using tools::server::TourneyRoutes;

constexpr int64_t kTourneyDay = 86400;
constexpr int64_t kTourneyHour = 3600;

// The server on a clock of the test's own, from the start of a UTC day, with a camp-1 and a
// camp-2 player (leaders 2010 and 2040 belong to different camps).
class TourneyRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        stopServer();
        start();
        first = newPlayer("tourney-a", "Tina", "2010");
        second = newPlayer("tourney-b", "Tobi", "2040");
    }
    void start(const std::string& phase = "") {
        auto o = options();
        o.clock = [this] { return clock.load(); };
        o.tourneyPhase = phase;
        // The tourney opens at level 5.
        o.newPlayerLevel = 5;
        startServer(o);
    }
    void restart(const std::string& phase = "") {
        stopServer();
        start(phase);
    }
    void at(int64_t day, int64_t hour, int64_t seconds = 0) {
        clock = kStart + day * kTourneyDay + hour * kTourneyHour + seconds;
    }
    Json call(const std::string& id, const char* method, const std::string& pairs = "") {
        return post("tourney", method, body(pairs, id));
    }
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
        stopServer();
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            Json state = *players.player(userId);
            change(state);
            players.savePlayer(userId, state);
        }
        start();
    }
    // Changes the tourney's ledger (the store's document) with the server stopped.
    void editLedger(const std::function<void(Json&)>& change) {
        stopServer();
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            Json ledger = Json::parse(players.document(TourneyRoutes::ledgerKey).value_or("{}"));
            change(ledger);
            players.saveDocument(TourneyRoutes::ledgerKey, ledger.dump());
        }
        start();
    }
    static int64_t userInfo(const Json& data, const char* key) {
        return data["user_info"][key].get<int64_t>();
    }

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
    EXPECT_EQ(morning["time_remain"]["sign_finish"], 6 * kTourneyHour);
    // The rewards come from the configuration: three rank groups and the camp's list.
    std::set<int64_t> items;
    for (const char* group : {"1", "2-3", "4-10"}) {
        ASSERT_TRUE(morning["rank_reward"][group].is_array()) << group;
        for (const auto& r : morning["rank_reward"][group]) items.insert(r["id"].get<int64_t>());
    }
    for (const auto& r : morning["camp_reward"]) items.insert(r["id"].get<int64_t>());
    EXPECT_GE(items.size(), 5u);
    ASSERT_EQ(morning["top_list"].size(), 10u) << "every rival signs up";
    EXPECT_EQ(morning["top_list"][0]["score"], 0) << "nobody scores before the battle period";

    at(0, 18);
    Json evening = list(first);
    EXPECT_EQ(evening["in_progress"], 1);
    EXPECT_EQ(evening["time_remain"]["battle_finish"], 6 * kTourneyHour);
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
    at(1, 6);
    EXPECT_EQ(list(first)["in_progress"], 1);
    restart("signup");
    at(1, 18);
    EXPECT_EQ(list(first)["in_progress"], 0);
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
    at(0, 12, 30);
    EXPECT_EQ(call(second, "battle")["errno"], -1) << "not signed up";
    const std::string camp = std::to_string(campOf(first));
    const int64_t before = list(first)["camp"][camp]["score"].get<int64_t>();
    Json fight = call(first, "battle");
    ASSERT_EQ(fight["errno"], 0) << fight.dump();
    const Json& reply = fight["data"];
    ASSERT_TRUE(reply["battle"]["record"].is_object());
    EXPECT_FALSE(reply["target"]["name"].get<std::string>().empty());
    EXPECT_EQ(reply["time"], 60);
    const bool won = reply["battle"]["result"].get<bool>();
    const int64_t score = won ? 10 : 2;
    Json after = list(first);
    EXPECT_EQ(after["user_tourney"]["score"], score);
    EXPECT_EQ(after["camp"][camp]["score"].get<int64_t>(), before + score) << "the camp sums";
    // The gap between two battles.
    at(0, 12, 59);
    EXPECT_EQ(call(first, "battle")["errno"], -1);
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
    EXPECT_EQ(call(first, "buyBuff", "&type=speed")["errno"], -1);
    const int64_t gold = userInfo(list(first), "coin");
    for (int i = 1; i <= 10; ++i) {
        Json reply = call(first, "buyBuff", "&type=hp");
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
        const Json& info = reply["data"]["tourney_info"];
        EXPECT_EQ(info["hpBuff"], 5 * i);
        for (const char* key : {"atkBuff", "defBuff", "wisBuff"}) EXPECT_EQ(info[key], 0);
        EXPECT_EQ(userInfo(reply["data"], "coin"), gold - 10 * i);
    }
    EXPECT_EQ(call(first, "buyBuff", "&type=hp")["errno"], -1) << "at most 50";
    EXPECT_EQ(userInfo(list(first), "coin"), gold - 100) << "a refusal costs nothing";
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
    for (const char* bad : {"0", "-5", "abc", "1.5", ""})
        EXPECT_EQ(call(first, "buyCampBuff", std::string("&num=") + bad)["errno"], -1) << bad;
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
    reply = call(first, "buyCampBuff", "&num=100");
    EXPECT_EQ(reply["data"]["tourney_info"]["hpBuff"], 10);
    EXPECT_EQ(list(first)["camp"][camp]["rise"], 5100);
    // A member who joins later gets the bonus too; the other camp does not.
    ASSERT_EQ(call(second, "sign")["errno"], 0);
    EXPECT_EQ(list(second)["user_tourney"]["hpBuff"], 0);
}

TEST_F(TourneyRoutesTest, TheRewardIsCollectedOnceWithTheRankGroupAndTheWinningCampsReward) {
    at(0, 6);
    ASSERT_EQ(call(first, "sign")["errno"], 0);
    ASSERT_EQ(call(second, "sign")["errno"], 0);
    EXPECT_EQ(call(first, "getAward")["errno"], -1) << "nothing is waiting yet";
    // The first player tops the day with a score far beyond the rivals'.
    editLedger([this](Json& ledger) {
        for (auto& [day, entry] : ledger["days"].items()) entry["players"][first]["score"] = 100000;
    });
    at(1, 6);
    Json data = list(first);
    EXPECT_EQ(data["status"], 2);
    const Json rank = data["rank_reward"]["1"];
    const Json campReward = data["camp_reward"];
    Json items = post("user", "login", body("", first))["data"];
    Json reply = call(first, "getAward");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    EXPECT_EQ(reply["data"]["place"], 1);
    const Json& reward = reply["data"]["reward"];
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
    Json other = call(second, "getAward");
    ASSERT_EQ(other["errno"], 0) << other.dump();
    EXPECT_TRUE(other["data"]["reward"].empty()) << other.dump();
    // The outcome is kept with the player, and it survives a restart.
    restart();
    Json state;
    stopServer();
    {
        tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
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
    const Json before = list(first);
    restart();
    const Json after = list(first);
    EXPECT_EQ(after["user_tourney"], before["user_tourney"]);
    EXPECT_EQ(after["camp"], before["camp"]);
    EXPECT_EQ(after["top_list"], before["top_list"]);
    EXPECT_EQ(call(first, "battle")["errno"], -1) << "the gap is kept too";
}

TEST_F(TourneyRoutesTest, TheLedgerIsADocumentOfTheStoreAndNoAccount) {
    at(0, 6);
    ASSERT_EQ(call(first, "sign")["errno"], 0);
    ASSERT_EQ(call(first, "buyCampBuff", "&num=50")["errno"], 0);
    stopServer();
    {
        tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
        const auto text = players.document(TourneyRoutes::ledgerKey);
        ASSERT_TRUE(text);
        const Json ledger = Json::parse(*text);
        ASSERT_EQ(ledger["days"].size(), 1u) << *text;
        EXPECT_TRUE(ledger["days"].front()["players"].contains(first)) << *text;
        // The reserved account that once held it is an account like any other id of the range:
        // none exists, and no player but the two has a name.
        EXPECT_FALSE(players.account(tools::server::PlayerStore::lastReservedId));
        EXPECT_FALSE(players.hasPlayer(tools::server::PlayerStore::lastReservedId));
        for (const auto& [id, name] : players.playerNames()) EXPECT_NE(name, "tourney ledger");
    }
    start();
    // Kept across the restart: signed up today, the camp's donation counted.
    const Json data = list(first);
    EXPECT_EQ(data["status"], 1);
    EXPECT_EQ(data["camp"][std::to_string(campOf(first))]["rise"], 50);
    const Json found = post("grudge", "search_user", body("&keyword=tourney", first));
    EXPECT_TRUE(found["data"]["user_list"].empty()) << found.dump();

    // A damaged ledger starts again: the day's sign-up is open anew.
    stopServer();
    {
        tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
        players.saveDocument(TourneyRoutes::ledgerKey, "{\"days\": [[[");
    }
    start();
    EXPECT_EQ(list(first)["status"], 0);
    EXPECT_EQ(call(first, "sign")["errno"], 0);
    EXPECT_EQ(list(first)["status"], 1);
}

TEST(TourneyPhaseOptionTest, ThePhaseIsSignupOrBattle) {
    std::string error;
    auto options = tools::server::ServerOptions::parse({"--tourney-phase", "battle"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->tourneyPhase, "battle");
    EXPECT_FALSE(tools::server::ServerOptions::parse({"--tourney-phase", "noon"}, error));
    EXPECT_NE(error.find("tourney phase"), std::string::npos);
}

}  // namespace
}  // namespace tools_testing
