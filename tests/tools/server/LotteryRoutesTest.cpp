/*
 * Tests the turntable: two rings of prizes, draws from them, and refreshes that replace them. The
 * fixture runs the server on a clock the test can move, so a new day comes by adding to that
 * clock, and it goes through the database to set silver and read results. Most tests send requests
 * and compare replies with the stored state. The last one calls the ring and draw functions
 * directly, to show that they depend only on the seed, the player, the day and the counts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/LotteryRoutes.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

// Seconds in a day; the clock and the stored dates count in seconds.
constexpr int64_t kLotteryTestDay = 86400;
using tools::server::LotteryRoutes;

// The server on a clock of the test's own (10:00 of a UTC day), with one player.
class LotteryRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The base class has the server set up on its own options, so it is stopped and started
        // with the test's clock before the player is made.
        stopServer();
        start();
        id = newPlayer("turntable", "wheel");
    }
    void start() {
        auto o = options();
        // The server reads the clock through this call each time, so moving the member on takes
        // effect without a restart.
        o.clock = [this] { return clock.load(); };
        startServer(o);
    }
    void restart() {
        stopServer();
        start();
    }
    Json info() { return post("ActivityTurntable", "getUserTurntableInfo", body("", id)); }
    Json draw(const std::string& type, const std::string& number) {
        return post("ActivityTurntable", "lottery",
                    body("&type=" + type + "&number=" + number, id));
    }
    Json refresh() { return post("ActivityTurntable", "updateReward", body("", id)); }
    // The stored state, read with the server stopped; change, when given, is saved first.
    Json stored(const std::function<void(Json&)>& change = nullptr) {
        // Starting again goes through start(), not startServer() alone, so the server keeps the
        // test's clock. The inner scope closes the database first.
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
    // Reads the database, which restarts the server, so a value seen here has been saved.
    int64_t silver() { return stored()["user_info"]["money"].get<int64_t>(); }
    void setSilver(int64_t money) {
        stored([money](Json& state) { state["user_info"]["money"] = money; });
    }
    // Whether the entry names a cell of the ring (type and id).
    static bool onRing(const Json& ring, const Json& entry) {
        for (const Json& cell : ring)
            if (cell["type"] == entry["type"] && cell["id"] == entry["id"]) return true;
        return false;
    }
    // What the state holds of a reward: the item count, or whether the new piece is stored.
    static int64_t heldItems(const Json& state, const Json& id) {
        const std::string key = std::to_string(id.get<int64_t>());
        const Json& items = state["user_items"];
        return items.contains(key) ? items[key]["num"].get<int64_t>() : 0;
    }
    static bool pieceStored(const Json& state, const Json& piece, const char* list) {
        // Walks the values whether the list is an object keyed by id, as equipment is, or an
        // array, as skills are.
        for (const auto& [key, value] : state[list].items())
            if (value["id"] == piece["id"]) return true;
        return false;
    }

    static constexpr int64_t kStart = 20000 * kLotteryTestDay + 10 * 3600;
    // Atomic because the server may read it from another thread while the test moves it on.
    std::atomic<int64_t> clock{kStart};
    std::string id;
};

TEST_F(LotteryRoutesTest, AFreeDrawComesFirstThenDrawsCostSilverAndTheRewardsAreStored) {
    Json first = info();
    ASSERT_EQ(first["errno"], 0) << first.dump();
    const Json& data = first["data"];
    EXPECT_EQ(data["user_can_free"], 1);
    EXPECT_EQ(data["user_can_refresh"], 1);
    ASSERT_EQ(data["luckyRewardList"].size(), 12u);
    ASSERT_EQ(data["luxuryRewardList"].size(), 12u);
    // Counts cells by ring, then by kind: item, skill, equipment.
    int kinds[2][3] = {};
    for (int r = 0; r < 2; ++r)
        for (const Json& cell : data[r == 0 ? "luckyRewardList" : "luxuryRewardList"]) {
            const std::string type = cell["type"];
            kinds[r][type == "item" ? 0 : type == "skill" ? 1 : 2]++;
            EXPECT_GE(cell["num"].get<int64_t>(), 1) << cell.dump();
        }
    EXPECT_GT(kinds[1][1] + kinds[1][2], kinds[0][1] + kinds[0][2]) << "the luxury ring is richer";
    // The start of the day, without the 10 hours the clock is past midnight.
    EXPECT_EQ(data["TurntableRewardList"]["date"], 20000 * kLotteryTestDay);
    EXPECT_EQ(data["TurntableRewardList"]["award"], Json::array());
    const Json lucky = data["luckyRewardList"];
    const Json luxury = data["luxuryRewardList"];

    int64_t money = silver();
    std::vector<Json> won;
    // The first draw is free and uses up the day's free one, so the same draw then costs 100. Ten
    // draws cost ten times one, 1000 and 3000, with no discount.
    const struct {
        const char* type;
        const char* number;
        int64_t cost;
    } draws[] = {{"lucky", "1", 0},
                 {"lucky", "1", 100},
                 {"luxury", "1", 300},
                 {"lucky", "10", 1000},
                 {"luxury", "10", 3000}};
    for (const auto& d : draws) {
        // Silver is set anew for every row so that the costs do not add up; 5000 covers the
        // dearest, 3000.
        setSilver(money = 5000);
        const Json before = stored();
        Json reply = draw(d.type, d.number);
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
        const Json& got = reply["data"];
        const size_t n = std::stoul(d.number);
        ASSERT_EQ(got["RewardList"].size(), n) << d.type << d.number;
        EXPECT_EQ(got["user_can_free"], 0);
        EXPECT_EQ(got["user_info"]["money"], money - d.cost) << d.type << d.number;
        const Json after = stored();
        EXPECT_EQ(after["user_info"]["money"], money - d.cost);
        // Items add to the count held; equipment and skills are new pieces.
        std::map<int64_t, int64_t> items;
        for (const Json& rew : got["RewardList"]) {
            EXPECT_TRUE(onRing(std::string(d.type) == "lucky" ? lucky : luxury, rew)) << rew.dump();
            // The won list holds type, id and number without the piece's details, and keeps
            // growing over the rows.
            won.push_back(Json{{"type", rew["type"]}, {"id", rew["id"]}, {"num", rew["num"]}});
            if (rew["type"] == "item")
                items[rew["id"].get<int64_t>()] += rew["num"].get<int64_t>();
            else if (rew["type"] == "equipment")
                EXPECT_TRUE(pieceStored(after, rew["info"], "equipments_list")) << rew.dump();
            else
                EXPECT_TRUE(pieceStored(after, rew["info"], "skills_list")) << rew.dump();
        }
        for (const auto& [item, count] : items)
            EXPECT_EQ(heldItems(after, Json(item)), heldItems(before, Json(item)) + count) << item;
        EXPECT_EQ(got["TurntableRewardList"]["award"], Json(won)) << "the won list, in order";
    }
    // 1 + 1 + 1 + 10 + 10 draws.
    EXPECT_EQ(info()["data"]["TurntableRewardList"]["award"].size(), 23u);
}

TEST_F(LotteryRoutesTest, ShortSilverAndBadParametersAreRefusedWithNothingChanged) {
    ASSERT_EQ(info()["errno"], 0);
    // A ten-draw with the free draw left pays for nine.
    setSilver(899);
    // The free draw is still there, so ten draws cost 9 * 100 = 900 and 899 is one short.
    Json before = stored();
    EXPECT_EQ(draw("lucky", "10")["errno"], -1) << "nine paid lucky draws cost 900";
    EXPECT_EQ(stored(), before) << "nothing changed, the free draw kept";
    setSilver(900);
    Json ten = draw("lucky", "10");
    ASSERT_EQ(ten["errno"], 0) << ten.dump();
    // 900 - 900: the free draw and the nine paid ones went through as one purchase.
    EXPECT_EQ(ten["data"]["user_info"]["money"], 0);

    // One below a luxury draw now that the free one is spent, yet enough for two lucky ones, so a
    // count of 2 is refused for the count and not for the silver.
    setSilver(299);
    before = stored();
    for (const auto& [type, number] :
         std::vector<std::pair<std::string, std::string>>{{"luxury", "1"},
                                                          {"gold", "1"},
                                                          {"", "1"},
                                                          {"lucky", "2"},
                                                          {"lucky", "0"},
                                                          {"lucky", "-1"},
                                                          {"lucky", ""},
                                                          {"lucky", "1.0"},
                                                          {"LUCKY", "1"}}) {
        Json reply = draw(type, number);
        EXPECT_EQ(reply["errno"], -1) << type << "/" << number;
        EXPECT_FALSE(reply["error"].get<std::string>().empty());
    }
    Json missing = post("ActivityTurntable", "lottery", body("", id));
    EXPECT_EQ(missing["errno"], -1);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(draw("lucky", "1")["errno"], 0) << "299 pays one lucky draw";
    EXPECT_EQ(silver(), 199);
}

// Every prize does something: its item is one a route takes (a box, an opener, a forge
// material or map, a consumable of the bag), never the picture every forge map shows.
TEST_F(LotteryRoutesTest, EveryRingOfAMonthHoldsOnlyItemsWithAUse) {
    // Read from the game data directly, to look up the type of each item the server puts on a
    // ring.
    const tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                            "config");
    size_t items = 0;
    // Moving the clock by a day makes the server lay out new rings, so thirty passes see thirty
    // days without any draw.
    for (int day = 0; day < 30; ++day, clock += kLotteryTestDay) {
        const Json data = info()["data"];
        for (const char* list : {"luckyRewardList", "luxuryRewardList"})
            for (const Json& cell : data[list]) {
                if (cell["type"] != "item") continue;
                ++items;
                const int64_t id = cell["id"];
                const int64_t type = config.table("items")[std::to_string(id)]["type"];
                EXPECT_TRUE(type == 3 || type == 4 || type == 9 || type == 10 || type == 11)
                    << id << " of type " << type;
                EXPECT_NE(id, LotteryRoutes::mapPictureId);
            }
    }
    // Of the 30 * 24 = 720 cells, more than 300 must be items; with hardly any the checks above
    // would prove little.
    EXPECT_GT(items, 300u);
}

TEST_F(LotteryRoutesTest, RefreshesMakeNewRingsAFreeOneFirstThenForSilver) {
    const Json first = info()["data"];
    // Enough for one paid refresh at 100: the free one leaves 150, the paid one 50, and the third
    // is refused.
    setSilver(150);
    Json free = refresh();
    ASSERT_EQ(free["errno"], 0) << free.dump();
    EXPECT_EQ(free["data"]["user_can_refresh"], 0);
    EXPECT_EQ(free["data"]["user_info"]["money"], 150);
    EXPECT_NE(free["data"]["luckyRewardList"], first["luckyRewardList"]);
    EXPECT_NE(free["data"]["luxuryRewardList"], first["luxuryRewardList"]);
    EXPECT_EQ(info()["data"]["luckyRewardList"], free["data"]["luckyRewardList"]) << "stored";
    Json paid = refresh();
    ASSERT_EQ(paid["errno"], 0);
    EXPECT_EQ(paid["data"]["user_info"]["money"], 50);
    EXPECT_NE(paid["data"]["luckyRewardList"], free["data"]["luckyRewardList"]);
    const Json before = stored();
    EXPECT_EQ(refresh()["errno"], -1) << "50 silver";
    EXPECT_EQ(stored(), before);
    // A draw takes its reward from the rings now shown.
    Json drawn = draw("luxury", "1");
    // The refreshes have not touched the free draw, so a luxury draw worth 300 goes through with
    // 50 silver.
    ASSERT_EQ(drawn["errno"], 0);
    EXPECT_TRUE(onRing(paid["data"]["luxuryRewardList"], drawn["data"]["RewardList"][0]));
}

TEST_F(LotteryRoutesTest, ANewDayResetsAllButTheWonListAndARestartKeepsTheState) {
    const Json first = info()["data"];
    setSilver(10000);
    ASSERT_EQ(draw("lucky", "10")["errno"], 0);
    ASSERT_EQ(refresh()["errno"], 0);
    restart();
    // Read after the restart, so the spent free draw and refresh and the ten prizes must come from
    // storage.
    Json same = info()["data"];
    EXPECT_EQ(same["user_can_free"], 0) << "a restart keeps the day";
    EXPECT_EQ(same["user_can_refresh"], 0);
    EXPECT_EQ(same["TurntableRewardList"]["award"].size(), 10u);

    clock += kLotteryTestDay;
    Json next = info()["data"];
    EXPECT_EQ(next["user_can_free"], 1);
    EXPECT_EQ(next["user_can_refresh"], 1);
    // The day is one of the values the rings are made from, so they change without a refresh.
    EXPECT_NE(next["luckyRewardList"], first["luckyRewardList"]) << "the day's own rings";
    EXPECT_EQ(next["TurntableRewardList"]["award"], same["TurntableRewardList"]["award"]);
    EXPECT_EQ(next["TurntableRewardList"]["date"], 20001 * kLotteryTestDay);
    const int64_t money = silver();
    // Spends the new day's free draw, which fixes the cost of the ten-draws that follow.
    ASSERT_EQ(draw("lucky", "1")["errno"], 0);
    EXPECT_EQ(silver(), money) << "the day's free draw";

    // The won list keeps the last hundred.
    setSilver(10000);
    // With the free draw gone each of these costs 1000, so the ten use up exactly 10000. The list
    // held 10 + 1 prizes before, which makes 111, and the oldest 11 drop out.
    for (int k = 0; k < 10; ++k) ASSERT_EQ(draw("lucky", "10")["errno"], 0);
    const Json award = info()["data"]["TurntableRewardList"]["award"];
    EXPECT_EQ(award.size(), 100u);
    // A damaged record counts as a new day's, keeping nothing it cannot read.
    stored([](Json& state) { state["turntable"] = "broken"; });
    // The record was replaced by plain text, so the server has to build a new one rather than
    // fail; the won list is lost with it.
    Json mended = info();
    ASSERT_EQ(mended["errno"], 0);
    EXPECT_EQ(mended["data"]["luckyRewardList"].size(), 12u);
    EXPECT_EQ(mended["data"]["TurntableRewardList"]["award"], Json::array());
}

TEST_F(LotteryRoutesTest, TheSameSeedPlayerDayAndCountsGiveTheSameRingsAndDraws) {
    const tools::server::ConfigFiles config(options().contentDir / "config");
    const int64_t player = std::stoll(id);
    const int64_t day = kStart / kLotteryTestDay;
    // Each inequality below changes one argument against this call: the seed, the day, then the
    // last count, which is 0 for a player who has not refreshed.
    EXPECT_EQ(LotteryRoutes::rings(config, 7, player, day, 0),
              LotteryRoutes::rings(config, 7, player, day, 0));
    EXPECT_NE(LotteryRoutes::rings(config, 7, player, day, 0),
              LotteryRoutes::rings(config, 8, player, day, 0));
    EXPECT_NE(LotteryRoutes::rings(config, 7, player, day, 0),
              LotteryRoutes::rings(config, 7, player, day + 1, 0));
    EXPECT_NE(LotteryRoutes::rings(config, 7, player, day, 0),
              LotteryRoutes::rings(config, 7, player, day, 1));
    // Ties the direct calls to the server: a new player's ring is the one made from seed 7 and the
    // same player and day.
    EXPECT_EQ(info()["data"]["luckyRewardList"],
              LotteryRoutes::rings(config, 7, player, day, 0)["lucky"])
        << "the server's seed is 7";

    Json state = stored();
    state["user_info"]["money"] = 100000;
    // Two copies, since a draw changes the state it is given: a and b start equal, and a is then
    // drawn from a second time.
    Json a = state, b = state;
    // Keeps the type and id of each prize and leaves out the rest of the entry, such as the
    // details of a new piece.
    const auto kinds = [](const Json& reply) {
        Json out = Json::array();
        for (const Json& rew : reply["RewardList"]) out.push_back({rew["type"], rew["id"]});
        return out;
    };
    const Json first = kinds(LotteryRoutes::lottery(config, 7, a, "lucky", "10", kStart).data);
    EXPECT_EQ(first, kinds(LotteryRoutes::lottery(config, 7, b, "lucky", "10", kStart).data));
    // The state in a now includes the first ten draws, so the same call gives other prizes; 100000
    // silver covers both.
    EXPECT_NE(first, kinds(LotteryRoutes::lottery(config, 7, a, "lucky", "10", kStart).data))
        << "the draw counter moved on";
}

}  // namespace
}  // namespace tools_testing
