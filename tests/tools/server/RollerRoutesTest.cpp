#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <map>
#include <vector>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/RollerRoutes.h"
#include "tools/server/ServerOptions.h"

namespace tools_testing {
namespace {

constexpr int64_t kRollerTestDay = 86400;
constexpr int64_t kRollerTestHour = 3600;

// The server on a clock of the test's own (the start of a UTC day), with one player.
class RollerRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        stopServer();
        start();
        id = newPlayer("roller", "roller");
    }
    void start() {
        auto o = options();
        o.clock = [this] { return clock.load(); };
        startServer(o);
    }
    void restart() {
        stopServer();
        start();
    }
    Json info() { return post("richGod", "getUserRichGodInfo", body("", id)); }
    Json roll() { return post("richGod", "runRichGod", body("", id)); }
    // The stored state, read with the server stopped; change, when given, is saved first.
    Json stored(const std::function<void(Json&)>& change = nullptr) {
        stopServer();
        Json state;
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            state = *players.player(std::stoll(id));
            if (change) {
                change(state);
                players.savePlayer(std::stoll(id), state);
            }
        }
        start();
        return state;
    }
    int64_t silver() { return stored()["user_info"]["money"].get<int64_t>(); }
    void at(int64_t day, int64_t hour, int64_t minute = 0) {
        clock = kStart + day * kRollerTestDay + hour * kRollerTestHour + minute * 60;
    }

    static constexpr int64_t kStart = 20000 * kRollerTestDay;
    std::atomic<int64_t> clock{kStart};
    std::string id;
};

TEST_F(RollerRoutesTest, FiveRollsADayTakeTheirCostsInOrderAndAddTheirWins) {
    at(0, 10);
    Json first = info();
    ASSERT_EQ(first["errno"], 0) << first.dump();
    EXPECT_EQ(first["data"]["money"], 100);
    EXPECT_EQ(first["data"]["deadLine"], kStart + 22 * kRollerTestHour);
    EXPECT_TRUE(first["data"].contains("user_info")) << "the common part";

    const int64_t costs[] = {100, 200, 400, 800, 1600};
    int64_t money = silver();
    for (int n = 0; n < 5; ++n) {
        Json reply = roll();
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
        const int64_t won = reply["data"]["rewardMoney"].get<int64_t>();
        bool listed = false;
        for (const auto& o : tools::server::RollerRoutes::odds)
            listed = listed || won == costs[n] * o.percent / 100;
        EXPECT_TRUE(listed) << n << ": " << won << " is no factor of the cost";
        EXPECT_LT(won, 100000);
        EXPECT_EQ(reply["data"]["nextCost"], n < 4 ? costs[n + 1] : 0) << n;
        money += won - costs[n];
        EXPECT_EQ(reply["data"]["user_info"]["money"], money) << "the header's silver";
        if (n == 1) {
            restart();
            EXPECT_EQ(info()["data"]["money"], 400) << "a restart keeps the rolls";
        }
    }
    EXPECT_EQ(silver(), money);
    Json sixth = roll();
    EXPECT_EQ(sixth["errno"], -1) << "five rolls a day";
    EXPECT_FALSE(sixth["error"].get<std::string>().empty());
    EXPECT_EQ(silver(), money) << "a refusal changes nothing";
    EXPECT_EQ(info()["data"]["money"], 0);

    at(1, 9);
    Json next = info();
    EXPECT_EQ(next["data"]["money"], 100) << "a new day starts again";
    EXPECT_EQ(next["data"]["deadLine"], kStart + kRollerTestDay + 22 * kRollerTestHour);
    EXPECT_EQ(roll()["errno"], 0);
}

TEST_F(RollerRoutesTest, RollsAreRefusedAfterTheDeadlineAndWithoutTheSilver) {
    at(0, 22);
    const int64_t money = silver();
    Json late = roll();
    EXPECT_EQ(late["errno"], -1) << "at 22:00";
    EXPECT_EQ(info()["data"]["money"], 100) << "no roll was counted";
    at(0, 23, 59);
    EXPECT_EQ(roll()["errno"], -1);
    EXPECT_EQ(silver(), money);
    at(0, 21, 59);
    EXPECT_EQ(roll()["errno"], 0) << "a minute before";

    stored([](Json& state) { state["user_info"]["money"] = 199; });
    Json poor = roll();
    EXPECT_EQ(poor["errno"], -1) << "the second roll costs 200";
    EXPECT_EQ(silver(), 199);
    EXPECT_EQ(info()["data"]["money"], 200);
    stored([](Json& state) { state["user_info"]["money"] = 200; });
    EXPECT_EQ(roll()["errno"], 0) << "exactly the cost";
    // A damaged roller record counts as a new day's.
    stored([](Json& state) { state["rich_god"] = "broken"; });
    EXPECT_EQ(info()["data"]["money"], 100);
}

TEST_F(RollerRoutesTest, TheSameSeedPlayerDayAndRollGiveTheSameWin) {
    at(0, 12);
    const Json state = stored();
    const int64_t now = clock.load();
    std::vector<int64_t> wins, again, otherSeed, otherDay;
    Json a = state, b = state, c = state, d = state;
    for (int n = 0; n < 5; ++n) {
        using tools::server::RollerRoutes;
        wins.push_back(RollerRoutes::roll(7, a, now).data["rewardMoney"].get<int64_t>());
        again.push_back(RollerRoutes::roll(7, b, now).data["rewardMoney"].get<int64_t>());
        otherSeed.push_back(RollerRoutes::roll(8, c, now).data["rewardMoney"].get<int64_t>());
        otherDay.push_back(
            RollerRoutes::roll(7, d, now + kRollerTestDay).data["rewardMoney"].get<int64_t>());
    }
    EXPECT_EQ(wins, again);
    EXPECT_NE(wins, otherSeed);
    EXPECT_NE(wins, otherDay);
    std::vector<int64_t> served;
    for (int n = 0; n < 5; ++n) served.push_back(roll()["data"]["rewardMoney"].get<int64_t>());
    EXPECT_EQ(served, wins) << "the server's seed is 7";
}

// The odds favour the house: the factors' expected value is 0.90, most rolls lose, and the
// rolls of many players and days come out at the listed chances.
TEST_F(RollerRoutesTest, ARollWinsNinetyPercentOfItsCostOnAverageAndMostRollsLose) {
    using tools::server::RollerRoutes;
    int64_t chances = 0, expected = 0;
    for (const auto& o : RollerRoutes::odds) {
        chances += o.chance;
        expected += o.percent * o.chance;
    }
    EXPECT_EQ(chances, 100);
    EXPECT_EQ(expected, 90 * 100) << "an expected value of 0.90 of the cost";

    at(0, 12);
    const Json state = stored();
    const int64_t now = clock.load();
    std::map<int64_t, int64_t> seen;
    int64_t rolls = 0, percents = 0;
    for (int64_t player = 1; player <= 1000; ++player) {
        Json mine = state;
        mine["user_info"]["userid"] = player;
        mine["user_info"]["money"] = 100000;
        for (int64_t n = 0; n < RollerRoutes::rollsADay; ++n) {
            const int64_t cost = RollerRoutes::costOf(n);
            const auto reply = RollerRoutes::roll(7, mine, now + (player % 7) * kRollerTestDay);
            ASSERT_EQ(reply.errnoValue, 0) << reply.error;
            const int64_t percent = reply.data["rewardMoney"].get<int64_t>() * 100 / cost;
            ++seen[percent];
            percents += percent;
            ++rolls;
        }
    }
    const double mean = double(percents) / double(rolls);
    EXPECT_NEAR(mean, 90, 2) << "over " << rolls << " rolls";
    for (const auto& o : RollerRoutes::odds)
        EXPECT_NEAR(double(seen[o.percent]) * 100 / double(rolls), double(o.chance), 1.5)
            << o.percent << "%";
    EXPECT_EQ(seen.size(), std::size(RollerRoutes::odds)) << "no other factor";
    EXPECT_GT(seen[50] + seen[80], rolls / 2) << "most rolls lose";
}

// The window tests start the server at a chosen hour: its clock begins there and runs on.
TEST(ServerClockOption, TheClockStartsAtTheGivenSecondAndBadValuesAreRefused) {
    std::string error;
    auto options = tools::server::ServerOptions::parse({"--clock-start", "1728043200"}, error);
    ASSERT_TRUE(options) << error;
    const int64_t now = options->now();
    EXPECT_GE(now, 1728043200);
    EXPECT_LE(now, 1728043200 + 60);
    for (const char* bad : {"-5", "12x", "", "99999999999999999999"}) {
        EXPECT_FALSE(tools::server::ServerOptions::parse({"--clock-start", bad}, error)) << bad;
        EXPECT_NE(error.find("clock start"), std::string::npos) << error;
    }
    EXPECT_FALSE(tools::server::ServerOptions::parse({"--clock-start"}, error));
}

}  // namespace
}  // namespace tools_testing
