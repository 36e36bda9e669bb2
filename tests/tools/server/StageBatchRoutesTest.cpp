/*
 * Tests the batch fights, the sold resets, the cool-down and the area meal through the running
 * server, and at the end the options that shape new players. A batch test writes the player it
 * needs with store(), which stops the server, edits the database and starts it again, then posts
 * requests and reads the result back through login and getData. The server takes its time from the
 * fixture's clock, so a test moves time on by adding to it. Fights set in timesOfMissions take
 * effect only at the next store().
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::PlayerStore;

// Seconds in a day; dividing the clock by it gives the day number kept with the stage progress.
constexpr int64_t kBatchDay = 86400;

// The server on a clock of the test's own, with one stored player whose VIP level, purse,
// energy and stage progress the test sets.
class StageBatchRoutesTest : public ServerFixture {
protected:
    // The base class has already started a server, so it is stopped and started again on the
    // test's clock before the player is created. The missions of area 1 come from the served
    // table, in its order, and the tests use area1[0] as the first mission.
    void SetUp() override {
        ServerFixture::SetUp();
        stopServer();
        start();
        id = newPlayer("batcher", "batcher");
        const Json table = post("config", "duplicate", "");
        for (const auto& [key, row] : table["mission"].items())
            if (row["area"] == 1)
                area1.emplace_back(row["id"].get<int64_t>(), row["type"].get<int>());
        ASSERT_GE(area1.size(), 3u);
    }
    // The callback loads the clock anew at each call, so a change to it reaches a server that is
    // already running.
    void start() {
        auto o = options();
        o.clock = [this] { return clock.load(); };
        startServer(o);
    }
    void restart() {
        stopServer();
        start();
    }
    // Rewrites the stored player while the server is down: every mission of area 1 passed with
    // the given stars, and today's fights of the first.
    void store(int vip, int64_t coin, int64_t money, int energy, int stars = 3, int times = 0) {
        stopServer();
        {
            // The inner block closes this store before start() brings the server back up on the
            // same data.
            PlayerStore players(_folder.path() / "data" / "players.sqlite");
            auto state = *players.player(std::stoll(id));
            state["user_info"]["vipLevel"] = vip;
            state["user_info"]["coin"] = coin;
            state["user_info"]["money"] = money;
            state["user_info"]["energy"] = energy;
            Json missions = Json::object();
            for (const auto& [mission, type] : area1)
                missions[std::to_string(mission)] = Json{{"star", stars}, {"times", 0}};
            missions[std::to_string(area1[0].first)]["times"] = times;
            // These counts are written last, so an entry here overrides the times argument for the
            // first mission.
            for (const auto& [mission, fights] : timesOfMissions)
                missions[std::to_string(mission)]["times"] = fights;
            // The day number has to be today's for the counts to hold. The empty energy object
            // means that no area's meal has been taken.
            state["duplicate"] = Json{{"missions", missions},
                                      {"energy", Json::object()},
                                      {"day", clock.load() / kBatchDay}};
            players.savePlayer(std::stoll(id), state);
        }
        start();
    }
    Json call(const char* method, const std::string& pairs) {
        return post("duplicate", method, body(pairs, id));
    }
    Json batch(int64_t mission, int64_t times, int64_t area = 1) {
        return call("start_batch", "&id=" + std::to_string(mission) + "&copyId=" +
                                       std::to_string(area) + "&times=" + std::to_string(times));
    }
    Json user() { return post("user", "login", body("", id))["data"]["user_info"]; }
    Json getData() { return call("getData", "")["data"]; }
    // Returns -1 when the mission is not in area 1's list, which keeps a missing mission apart
    // from one with no fights.
    int64_t timesOf(int64_t mission) {
        const Json data = getData();
        for (const auto& m : data["duplicateList"]["1"]["missions"])
            if (m["id"] == mission) return m["times"].get<int64_t>();
        return -1;
    }

    // Noon of day 20000. The few hundred seconds the cool-down tests add stay within that day,
    // while adding kBatchDay lands on day 20001.
    std::atomic<int64_t> clock{20000 * kBatchDay + kBatchDay / 2};
    std::string id;
    std::vector<std::pair<int64_t, int>> area1;  // (mission id, type)
    std::map<int64_t, int> timesOfMissions;      // today's fights that store() sets
};

// A reset is sold once the day's fights of the mission are used up (10, 5 or 3 by its kind),
// never before.
TEST_F(StageBatchRoutesTest, AResetCostsGoldByTheMissionsKindAndClearsTheDaysCount) {
    for (const auto& [mission, type] : area1) {
        const int limit = type == 3 ? 3 : (type == 2 ? 5 : 10);
        // One fight short of the limit, the reset must be refused with gold and count untouched.
        // For type 2 that means refused at 4 fights and sold at 5.
        timesOfMissions = {{mission, limit - 1}};
        store(3, 100, 0, 30, 3, 0);
        const Json early = call("clearTimes", "&id=" + std::to_string(mission));
        EXPECT_EQ(early["errno"], -1) << "type " << type << ": " << early.dump();
        EXPECT_EQ(user()["coin"], 100);
        EXPECT_EQ(timesOf(mission), limit - 1);
        timesOfMissions = {{mission, limit}};
        store(3, 100, 0, 30, 3, 0);
        const Json reply = call("clearTimes", "&id=" + std::to_string(mission));
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
        // From 100 gold this leaves 99, 95 or 90, for types 1, 2 and 3.
        const int64_t cost = type == 3 ? 10 : (type == 2 ? 5 : 1);
        EXPECT_EQ(reply["data"]["mission_info"], (Json{{"id", mission}, {"times", 0}}));
        EXPECT_EQ(reply["data"]["user_info"]["coin"], 100 - cost) << "type " << type;
        EXPECT_EQ(timesOf(mission), 0);
    }
    timesOfMissions.clear();
}

TEST_F(StageBatchRoutesTest, RefusalsChangeNothing) {
    const std::string first = std::to_string(area1[0].first);
    // One refused request with the state it meets. Each case is meant to break a single condition,
    // so a new one should keep the other values good enough to pass.
    struct Case {
        int vip, stars;
        int64_t coin, money;
        std::string method, pairs;
        int times = 0;  // today's fights of the first mission
    };
    // The first mission is of the common kind: 10 fights a day.
    ASSERT_EQ(area1[0].second, 1);
    const std::vector<Case> cases{
        {2, 3, 100, 100, "clearTimes", "&id=" + first, 10},  // VIP 2
        {3, 0, 100, 100, "clearTimes", "&id=" + first, 10},  // not passed
        {3, 3, 0, 100, "clearTimes", "&id=" + first, 10},    // no gold
        {3, 3, 100, 100, "clearTimes", "&id=abc", 10},       // no id
        {3, 3, 100, 100, "clearTimes", "&id=" + first, 9},   // fights of today left
        {2, 3, 100, 100, "start_batch", "&id=" + first + "&copyId=1&times=1"},
        {3, 0, 100, 100, "start_batch", "&id=" + first + "&copyId=1&times=1"},
        {3, 3, 100, 100, "start_batch", "&id=" + first + "&copyId=2&times=1"},   // other area
        {3, 3, 100, 100, "start_batch", "&id=" + first + "&copyId=1&times=0"},   // none
        {3, 3, 100, 100, "start_batch", "&id=" + first + "&copyId=1&times=11"},  // above 10
        {3, 3, 100, 100, "clearBatchCooldown", ""},                              // no cool-down
        {3, 2, 100, 100, "getAreaEnergy", "&id=1"},                              // two stars
        {3, 3, 100, 100, "getAreaEnergy", "&id=99"},                             // no area
    };
    for (const auto& c : cases) {
        // Each case starts from a freshly written player, so no case depends on the one before it.
        store(c.vip, c.coin, c.money, 30, c.stars, c.times);
        const Json before = user();
        const Json reply = call(c.method.c_str(), c.pairs);
        EXPECT_EQ(reply["errno"], -1) << c.method << c.pairs << reply.dump();
        EXPECT_TRUE(reply["error"].is_string());
        // The whole user_info is compared; the clock stands still between the two reads, so time
        // alone cannot make them differ.
        EXPECT_EQ(user(), before) << c.method << c.pairs;
    }
}

TEST_F(StageBatchRoutesTest, ABatchIsHeldToTheBattlesLeftAndTheEnergy) {
    const int64_t mission = area1[0].first;  // a common mission: 10 a day
    // Three fights are already used today. Five more would fit the daily limit, but each battle
    // takes one energy and only 4 are there.
    store(3, 0, 0, 4, 3, 3);
    EXPECT_EQ(batch(mission, 5)["errno"], -1) << "4 energy";
    store(3, 0, 0, 30, 3, 3);
    // 3 + 8 = 11 goes over the limit of 10, while 3 + 7 = 10 just fits; energy is plentiful in
    // both.
    EXPECT_EQ(batch(mission, 8)["errno"], -1) << "7 left today";
    const Json reply = batch(mission, 7);
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    EXPECT_EQ(timesOf(mission), 10);
    EXPECT_EQ(reply["data"]["user_info"]["energy"], 30 - 7);
}

TEST_F(StageBatchRoutesTest, ABatchPaysEachBattleAndStartsACoolDownThatOutlivesARestart) {
    const int64_t mission = area1[0].first;
    // The player starts with no gold, so the gold at the end is exactly the pay of the three
    // battles.
    store(3, 0, 100, 30);
    const Json table = post("config", "duplicate", "");
    const Json& row = table["mission"][std::to_string(mission)];
    const int64_t expBefore = user()["exp"].get<int64_t>();

    const Json reply = batch(mission, 3);
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& data = reply["data"];
    ASSERT_EQ(data["batch_reward"].size(), 3u);
    for (const auto& entry : data["batch_reward"]) {
        EXPECT_EQ(entry["user_exp"], row["exp"]);
        EXPECT_EQ(entry["coin"], row["coin"]);
        ASSERT_TRUE(entry["award"].is_object());
        // A battle may drop nothing, and its award is then an empty object, not a missing field.
        if (!entry["award"].empty()) {
            EXPECT_EQ(entry["award"]["num"], 1);
        }
    }
    EXPECT_EQ(data["user_info"]["coin"], 3 * row["coin"].get<int64_t>());
    EXPECT_EQ(data["user_info"]["exp"], expBefore + 3 * row["exp"].get<int64_t>());
    ASSERT_TRUE(data["deck_info"].is_object());
    EXPECT_EQ(data["deck_info"].size(), 3u) << "the new player's line-up";
    for (const auto& [key, card] : data["deck_info"].items())
        EXPECT_EQ(key, std::to_string(card["cardId"].get<int64_t>()));
    EXPECT_EQ(data["cooldown"], 300);

    clock += 100;
    restart();
    // 300 - 100 = 200 seconds remain, counted on the server's clock across the restart.
    EXPECT_EQ(getData()["batch_cooldown"], 200);
    EXPECT_EQ(batch(mission, 1)["errno"], -1) << "cooling down";
    clock += 200;
    // At exactly 300 seconds the cool-down is over: the field is gone and a batch is accepted
    // again.
    EXPECT_FALSE(getData().contains("batch_cooldown"));
    EXPECT_EQ(batch(mission, 1)["errno"], 0);
}

TEST_F(StageBatchRoutesTest, ClearingTheCoolDownCostsThirtySilver) {
    const int64_t mission = area1[0].first;
    store(3, 0, 40, 30);
    ASSERT_EQ(batch(mission, 1)["errno"], 0);
    const Json reply = call("clearBatchCooldown", "");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    EXPECT_EQ(reply["data"]["user_info"]["money"], 10);
    EXPECT_FALSE(getData().contains("batch_cooldown"));
    // This batch starts a new cool-down, so the refusal below comes from the 10 silver left and
    // not from having nothing to clear.
    ASSERT_EQ(batch(mission, 1)["errno"], 0);
    EXPECT_EQ(call("clearBatchCooldown", "")["errno"], -1) << "10 silver left";
}

TEST_F(StageBatchRoutesTest, TheDaysCountStartsAgainOnANewDay) {
    const int64_t mission = area1[0].first;
    store(3, 0, 0, 30, 3, 10);
    EXPECT_EQ(batch(mission, 1)["errno"], -1) << "the day's fights are used up";
    clock += kBatchDay;
    restart();
    EXPECT_EQ(timesOf(mission), 0);
    EXPECT_EQ(batch(mission, 1)["errno"], 0);
}

TEST_F(StageBatchRoutesTest, AnAreasMealNeedsEveryStarAndIsTakenOnce) {
    // VIP level 0 shows that the meal, unlike a batch, asks for no VIP level. It adds 10 energy: 5
    // + 10 = 15.
    store(0, 0, 0, 5);
    const Json reply = call("getAreaEnergy", "&id=1");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    EXPECT_EQ(reply["data"]["user_info"]["energy"], 15);
    // The area's energy field turns from 0 to 1 once the meal is taken, and a second request is
    // refused.
    EXPECT_EQ(getData()["duplicateList"]["1"]["energy"], 1);
    EXPECT_EQ(call("getAreaEnergy", "&id=1")["errno"], -1);
}

}  // namespace
}  // namespace tools_testing

namespace tools_testing {
namespace {

// "--new-player-level" and "--new-player-vip" shape the players created afterwards.
class NewPlayerShapeTest : public ServerFixture {};

TEST_F(NewPlayerShapeTest, TheDevelopmentOptionsSetANewPlayersLevelAndVip) {
    std::string error;
    auto parsed = tools::server::ServerOptions::parse(
        {"--new-player-level", "20", "--new-player-vip", "3"}, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->newPlayerLevel, 20);
    EXPECT_EQ(parsed->newPlayerVip, 3);
    // A level of 0 and a VIP level of 16 lie just outside the accepted ranges, and "x" is no
    // number.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--new-player-level", "0"}, {"--new-player-vip", "16"}, {"--new-player-vip", "x"}})
        EXPECT_FALSE(tools::server::ServerOptions::parse(bad, error)) << bad[0] << bad[1];

    stopServer();
    // Only the two parsed values are copied, so the rest of the fixture's options, such as its
    // data folder, stay in force.
    auto o = options();
    o.newPlayerLevel = parsed->newPlayerLevel;
    o.newPlayerVip = parsed->newPlayerVip;
    startServer(o);
    const std::string id = newPlayer("shaped", "shaped");
    const Json info = post("user", "login", body("", id))["data"]["user_info"];
    EXPECT_EQ(info["level"], 20);
    EXPECT_EQ(info["vipLevel"], 3);
}

}  // namespace
}  // namespace tools_testing
