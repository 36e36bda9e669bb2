/*
 * Buys energy and power through the recover route of a running server and checks the price, the
 * refill and the purchases left today. The fixture owns the clock, so time passes only when a test
 * moves it. A test usually sets the player up with store, which restarts the server, then calls
 * buy and compares the reply with a fresh login. The day's purchase counts live in the saved
 * player, so they outlast those restarts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "ServerFixture.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/RecoverRoutes.h"

namespace tools_testing {
namespace {

using tools::server::PlayerStore;
using tools::server::RecoverRoutes;

// Seconds in a day, the unit of the server clock being seconds.
constexpr int64_t kDay = 86400;

// The server on a clock of the test's own, with one stored player whose VIP level, energy,
// power and silver the test sets.
class RecoverRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The base fixture's server does not run on the test's clock, so it is replaced before the
        // player is created.
        stopServer();
        start();
        id = newPlayer("buyer", "buyer");
    }

    void start() {
        auto o = options();
        // The server reads the member at each call, so adding to clock moves its time without a
        // restart. The value is atomic because the test changes it while the server is running.
        o.clock = [this] { return clock.load(); };
        startServer(o);
    }
    void restart() {
        stopServer();
        start();
    }
    // Rewrites the stored player while the server is down.
    void store(int vip, int energy, int power, int64_t money) {
        stopServer();
        {
            // Only these four fields are overwritten. Today's purchase counts stay as they were,
            // which the test of a changed VIP level relies on. The block closes the store before
            // the server starts again.
            PlayerStore players(_folder.path() / "data" / "players.sqlite");
            auto state = *players.player(std::stoll(id));
            state["user_info"]["vipLevel"] = vip;
            state["user_info"]["energy"] = energy;
            state["user_info"]["power"] = power;
            state["user_info"]["money"] = money;
            players.savePlayer(std::stoll(id), state);
        }
        start();
    }
    Json buy(const std::string& type) {
        return post("recover", "index", body("&type=" + type, id));
    }
    Json login() { return post("user", "login", body("", id))["data"]; }
    // Purchases still left today, not those made: energy first, then power.
    std::pair<int, int> counts(const Json& data) {
        return {data["user_can_buy_energy_times"].get<int>(),
                data["user_can_buy_power_times"].get<int>()};
    }

    // Noon of some day, so that a few hours never cross midnight.
    std::atomic<int64_t> clock{20000 * kDay + kDay / 2};
    std::string id;
};

TEST_F(RecoverRoutesTest, APurchaseFillsTheResourceForTheNextPriceAndCountsDown) {
    store(7, 0, 3, 1000);
    EXPECT_EQ(counts(login()), std::make_pair(15, 15)) << "VIP 7 may buy 15 of each a day";

    Json reply = buy("energy");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& data = reply["data"];
    EXPECT_EQ(counts(data), std::make_pair(14, 15));
    EXPECT_EQ(data["user_info"]["energy"], 30);
    EXPECT_EQ(data["user_info"]["power"], 3) << "the other resource is left alone";
    EXPECT_EQ(data["user_info"]["money"], 1000 - 20);
    EXPECT_EQ(data["energy_recover_time"]["all_recover_time"], 0);
    EXPECT_TRUE(data.contains("power_recover_time"));

    // Purchases 2 to 6: 20, 40, 40, 40, 80, the client's cost table.
    int64_t money = 980;
    // The first purchase already filled energy to 30 and the clock stands still, so these also
    // show that a full resource can be bought again. They cost 220 together, taking the silver
    // from 980 to 760.
    for (int price : {20, 40, 40, 40, 80}) {
        reply = buy("energy");
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
        money -= price;
        EXPECT_EQ(reply["data"]["user_info"]["money"], money);
    }
    EXPECT_EQ(counts(login()), std::make_pair(9, 15));
    reply = buy("power");
    EXPECT_EQ(reply["data"]["user_info"]["power"], 12);
    EXPECT_EQ(reply["data"]["user_info"]["money"], money - 20) << "power counts on its own";
    EXPECT_EQ(counts(reply["data"]), std::make_pair(9, 14));
}

TEST_F(RecoverRoutesTest, RefusalsChangeNothing) {
    struct Case {
        int vip;
        int64_t money;
        std::string type;
        Refusal error;
    };
    // VIP 0 and 1 have no purchases at all, so they are refused despite enough silver. At VIP 2,
    // 19 is one short of the first price of 20. The last type carries an encoded zero byte after a
    // valid name and must not be cut down to "energy".
    for (const Case& c :
         {Case{0, 1000, "energy", Refusal::noneLeftToday},
          Case{1, 1000, "power", Refusal::noneLeftToday},
          Case{2, 19, "energy", Refusal::notEnoughSilver},
          Case{2, 1000, "gold", Refusal::badParameters}, Case{2, 1000, "", Refusal::badParameters},
          Case{2, 1000, "energy%00", Refusal::badParameters}}) {
        SCOPED_TRACE(c.type + " at VIP " + std::to_string(c.vip));
        store(c.vip, 0, 0, c.money);
        // Read after store, so that it holds the case's own values. No time passes before the
        // second login, so recovery cannot make the two differ.
        const Json before = login();
        const Json reply = buy(c.type);
        EXPECT_EQ(reply["errno"], -1);
        EXPECT_EQ(reply["error"], refusalText(c.error));
        const Json after = login();
        EXPECT_EQ(after["user_info"], before["user_info"]);
        EXPECT_EQ(counts(after), counts(before));
    }
}

TEST_F(RecoverRoutesTest, TheAllowanceIsOfTheNearestLowerLevelAndEndsForTheDay) {
    const tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                            "config");
    EXPECT_EQ(RecoverRoutes::allowance(config, 0), 0);
    EXPECT_EQ(RecoverRoutes::allowance(config, 6), 6) << "level 6 has no entry: level 5's";
    // The last entry, 25, also serves every level above it, here 99.
    EXPECT_EQ(RecoverRoutes::allowance(config, 99), 25);

    store(2, 0, 0, 1000);
    EXPECT_EQ(buy("energy")["errno"], 0);
    // From noon to one o'clock: the same server day, so the count goes on.
    clock += 3600;
    EXPECT_EQ(buy("energy")["errno"], 0);
    EXPECT_EQ(counts(login()), std::make_pair(0, 2));
    EXPECT_EQ(buy("energy")["errno"], -1) << "both of the day are used";

    clock += kDay;
    EXPECT_EQ(counts(login()), std::make_pair(2, 2)) << "a new server day";
    const Json reply = buy("energy");
    ASSERT_EQ(reply["errno"], 0);
    // Had yesterday's two purchases still counted, this would be the third, at 40, and leave 920
    // instead of 940.
    EXPECT_EQ(reply["data"]["user_info"]["money"], 1000 - 20 - 20 - 20) << "the first price again";
}

TEST_F(RecoverRoutesTest, TodaysPurchasesAreKeptAcrossARestart) {
    store(3, 0, 0, 1000);
    EXPECT_EQ(buy("power")["errno"], 0);
    restart();
    // The first and second prices are both 20, so it is this count, not the silver below, that
    // shows the purchase was kept.
    EXPECT_EQ(counts(login()), std::make_pair(3, 2));
    EXPECT_EQ(buy("power")["data"]["user_info"]["money"], 1000 - 20 - 20);
}

TEST_F(RecoverRoutesTest, ARaisedVipLevelRaisesTodaysAllowanceButUsedNeverGoesNegative) {
    store(7, 0, 0, 100000);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(buy("energy")["errno"], 0);
    // Lowering the level leaves the three purchases in place: the allowance of 2 gives 0 left, and
    // the 25 of level 9 later gives 22.
    store(2, 0, 0, 100000);
    EXPECT_EQ(counts(login()), std::make_pair(0, 2)) << "3 used of 2: none left, not -1";
    EXPECT_EQ(buy("energy")["errno"], -1);
    store(9, 0, 0, 100000);
    EXPECT_EQ(counts(login()), std::make_pair(22, 25));
}

}  // namespace
}  // namespace tools_testing
