/*
 * Tests the rewards that depend on the day and hour: meals, steals and login days, driven over
 * HTTP as one player. The server reads its time from a clock that the test sets, so a day passes
 * by an assignment. To check what was really saved, the fixture stops the server, reads the player
 * from the database and starts the server again on the same data. The last test needs no server
 * and calls the reward code directly with bad input.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "ServerFixture.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/RewardGrant.h"

namespace tools_testing {
namespace {

constexpr int64_t kDailyDay = 86400;
constexpr int64_t kHour = 3600;

// The server on a clock of the test's own (the start of a UTC day), with one player.
class DailyActivityRoutesTest : public ServerFixture {
protected:
    // The server is started again with the test's clock before the player is created, so the
    // player's records never see the real time.
    void SetUp() override {
        ServerFixture::SetUp();
        stopServer();
        start();
        id = newPlayer("daily", "daily");
    }
    void start() {
        auto o = options();
        // The server calls this for the time, so at() takes effect without a restart. The clock is
        // atomic because the server reads it outside the test's thread.
        o.clock = [this] { return clock.load(); };
        startServer(o);
    }
    void restart() {
        stopServer();
        start();
    }
    Json call(const char* controller, const char* method, const std::string& pairs = "") {
        return post(controller, method, body(pairs, id));
    }
    // Every call restarts the server, so a value that lived only in its memory would be lost to
    // the checks that follow.
    Json stored() {
        stopServer();
        Json state;
        {
            // The inner block closes the database before the server opens it again.
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            state = *players.player(std::stoll(id));
        }
        start();
        return state;
    }
    // Day 0 is the first day: at(1, 12, 5) gives kStart + 86400 + 43200 + 300, which is 12:05 on
    // the second day.
    void at(int64_t day, int64_t hour, int64_t minute = 0) {
        clock = kStart + day * kDailyDay + hour * kHour + minute * 60;
    }
    // Lunch first, then dinner. The codes the tests expect: 0 before the window, 1 while it is
    // open, 2 once eaten, 3 when the window passed uneaten.
    std::pair<int, int> meals() {
        Json reply = call("activity_energy", "getData");
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        const Json& codes = reply["data"]["activity_energy"];
        return {codes["lunch"].get<int>(), codes["dinner"].get<int>()};
    }
    Json loginInfo() { return call("ActivityClogin", "get_user_clogin_info")["data"]; }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void login() { ASSERT_EQ(call("user", "login")["errno"], 0); }

    // A whole multiple of 86400, so it falls on midnight UTC and the hours given to at() are hours
    // of the UTC day.
    static constexpr int64_t kStart = 20000 * kDailyDay;
    std::atomic<int64_t> clock{kStart};
    std::string id;
};

TEST_F(DailyActivityRoutesTest, MealCodesFollowTheWindowsAcrossADay) {
    // The rows stand on both sides of each edge: a window includes its first minute (12:00) and
    // excludes its end (14:00).
    const struct {
        int64_t hour, minute;
        std::pair<int, int> codes;
    } table[] = {{0, 0, {0, 0}},  {11, 59, {0, 0}}, {12, 0, {1, 0}}, {13, 59, {1, 0}},
                 {14, 0, {3, 0}}, {17, 59, {3, 0}}, {18, 0, {3, 1}}, {19, 59, {3, 1}},
                 {20, 0, {3, 3}}, {23, 59, {3, 3}}};
    for (const auto& row : table) {
        at(0, row.hour, row.minute);
        EXPECT_EQ(meals(), row.codes) << row.hour << ":" << row.minute;
    }
}

TEST_F(DailyActivityRoutesTest, AMealIsEatenOnceInsideItsWindowAndComesBackTheNextDay) {
    at(0, 9);
    Json early = call("activity_energy", "getEnergy", "&type=lunch");
    EXPECT_EQ(early["errno"], -1) << "before its window";
    at(0, 12, 30);
    // Read before eating, as the base for the gain of 30 in both the reply and the stored state.
    const int64_t energy = stored()["user_info"]["energy"].get<int64_t>();
    Json eaten = call("activity_energy", "getEnergy", "&type=lunch");
    ASSERT_EQ(eaten["errno"], 0) << eaten.dump();
    EXPECT_EQ(eaten["data"]["add_energy"], 30);
    EXPECT_EQ(eaten["data"]["user_info"]["energy"], energy + 30);
    EXPECT_EQ(meals(), std::make_pair(2, 0));

    Json again = call("activity_energy", "getEnergy", "&type=lunch");
    EXPECT_EQ(again["errno"], -1) << "a second eat is refused";
    EXPECT_EQ(stored()["user_info"]["energy"], energy + 30) << "and changes nothing";
    at(0, 15);
    EXPECT_EQ(meals(), std::make_pair(2, 0)) << "eaten stays eaten after the window";
    for (const char* bad : {"&type=breakfast", "&type=", "&type=LUNCH", ""})
        EXPECT_EQ(call("activity_energy", "getEnergy", bad)["errno"], -1) << bad;

    // Lunch goes from 2 back to 1 on the new day. The restarts before and after eating show that
    // this rests on saved data.
    at(1, 12, 5);
    EXPECT_EQ(meals(), std::make_pair(1, 0)) << "a new UTC day";
    restart();
    EXPECT_EQ(call("activity_energy", "getEnergy", "&type=lunch")["errno"], 0);
    restart();
    EXPECT_EQ(meals(), std::make_pair(2, 0)) << "a restart keeps the state";
}

TEST_F(DailyActivityRoutesTest, ThreeStealsADayGiveStoredPiecesAndTheFourthIsRefused) {
    at(0, 10);
    Json info = call("ActivityKiss", "get_user_kiss_info");
    ASSERT_EQ(info["errno"], 0) << info.dump();
    EXPECT_EQ(info["data"]["today_can_kiss"], 3);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(info["data"]["user_kiss_info"], (Json{{"round_times", 0}, {"max_round_times", 3}}));
    std::vector<Json> rewards;
    for (int round = 1; round <= 3; ++round) {
        Json reply = call("ActivityKiss", "kiss");
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
        const Json& entry = reply["data"]["reward"]["list"];
        EXPECT_TRUE(entry["type"] == "equipment" || entry["type"] == "skill") << entry.dump();
        EXPECT_EQ(entry["num"], 1);
        EXPECT_TRUE(entry["info"].is_object());
        EXPECT_EQ(reply["data"]["user_kiss_info"]["round_times"], round);
        // Copied, since the reply is gone after each round and the pieces are compared with the
        // stored state later.
        rewards.push_back(entry);
    }
    Json fourth = call("ActivityKiss", "kiss");
    EXPECT_EQ(fourth["errno"], -1);
    EXPECT_EQ(call("ActivityKiss", "get_user_kiss_info")["data"]["today_can_kiss"], 0);

    const Json state = stored();
    for (const Json& entry : rewards) {
        const Json& piece = entry["info"];
        if (entry["type"] == "equipment") {
            // The list is keyed by the piece's own id, while the entry's id names its template,
            // found in the piece as eqTypeId.
            const std::string key = std::to_string(piece["id"].get<int64_t>());
            ASSERT_TRUE(state["equipments_list"].contains(key)) << entry.dump();
            EXPECT_EQ(state["equipments_list"][key], piece);
            EXPECT_EQ(piece["eqTypeId"], entry["id"]) << "\"id\" is the template id";
        } else {
            // The skills are searched by their whole value, so the check does not depend on how
            // the list is keyed.
            bool found = false;
            for (const Json& skill : state["skills_list"]) found = found || skill == piece;
            EXPECT_TRUE(found) << entry.dump();
            EXPECT_EQ(piece["skillId"], entry["id"]);
        }
    }

    // One minute past midnight is enough: the limit follows the UTC day, not 24 hours since the
    // last steal.
    at(1, 0, 1);
    EXPECT_EQ(call("ActivityKiss", "get_user_kiss_info")["data"]["today_can_kiss"], 3)
        << "back the next day";
    EXPECT_EQ(call("ActivityKiss", "kiss")["errno"], 0);
}

TEST_F(DailyActivityRoutesTest, LoginDaysCountOnceADayAndEachDayIsClaimedOnce) {
    at(0, 8);
    login();
    login();
    Json info = loginInfo();
    EXPECT_EQ(info["day"], 1) << "two logins of one day count once";
    // Refers into info, so it must not be used after info is assigned again below. In these
    // entries 0 means not reached, 1 ready to claim and 2 claimed.
    const Json& days = info["user_clogin_info"]["login_data"];
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days["day_1"], 1);
    EXPECT_EQ(days["day_2"], 0);
    EXPECT_EQ(call("ActivityClogin", "get_reward", "&day=2")["errno"], -1) << "not reached";

    // Taken before the claim, so that the item's count can be compared afterwards.
    const Json before = stored();
    Json claim = call("ActivityClogin", "get_reward", "&day=1");
    ASSERT_EQ(claim["errno"], 0) << claim.dump();
    const Json& reward = claim["data"]["reward"];
    ASSERT_TRUE(reward.is_object());
    ASSERT_FALSE(reward.empty());
    // The camp's day-1 list is one item: the stored count grows by the entry's.
    const Json& entry = reward.begin().value();
    EXPECT_EQ(entry["type"], "item");
    const std::string key = std::to_string(entry["id"].get<int64_t>());
    // The player may not own the item yet, and reading a missing key of a const Json is undefined,
    // hence the test for the key.
    const int64_t had =
        before["user_items"].contains(key) ? before["user_items"][key]["num"].get<int64_t>() : 0;
    EXPECT_EQ(stored()["user_items"][key]["num"], had + entry["num"].get<int64_t>());

    EXPECT_EQ(call("ActivityClogin", "get_reward", "&day=1")["errno"], -1) << "claimed once";
    EXPECT_EQ(loginInfo()["user_clogin_info"]["login_data"]["day_1"], 2);
    // Days 0 and 8 lie just outside the range of 1 to 7; the others are negative, malformed, empty
    // or absent.
    for (const char* bad : {"&day=0", "&day=8", "&day=-1", "&day=1x", "&day=", "&day=01", ""})
        EXPECT_EQ(call("ActivityClogin", "get_reward", bad)["errno"], -1) << bad;

    // Six more days with a login, a skipped day between: seven days counted.
    for (int64_t day : {1, 2, 4, 5, 6, 7}) {
        at(day, 9);
        login();
    }
    restart();
    info = loginInfo();
    // Logins are counted, not calendar days: the clock stands on the eighth day, but one was
    // skipped.
    EXPECT_EQ(info["day"], 7) << "a restart keeps the count";
    EXPECT_EQ(info["user_clogin_info"]["login_data"]["day_1"], 2);
    EXPECT_EQ(info["user_clogin_info"]["login_data"]["day_7"], 1);
    const size_t cards = stored()["user_cards"].size();
    claim = call("ActivityClogin", "get_reward", "&day=7");
    ASSERT_EQ(claim["errno"], 0) << claim.dump();
    bool card = false;
    // A card's type is the number 5, where the day-1 entry has the string "item"; comparing a
    // string with a number is simply false, so mixed entries do no harm.
    for (const auto& [k, given] : claim["data"]["reward"].items())
        if (given["type"] == 5) {
            card = true;
            EXPECT_EQ(given["info"]["cardId"], given["id"]);
        }
    EXPECT_TRUE(card) << "day 7 gives a card";
    // One card more in the database, not just in the reply.
    EXPECT_EQ(stored()["user_cards"].size(), cards + 1);
}

// The state holds nothing but user_info, so even an empty list added by a refused grant would make
// it differ from the copy.
TEST(RewardGrantTest, RefusesUnknownKindsIdsAndCountsAndChangesNothing) {
    tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    Json state{{"user_info", {{"userid", 5}}}};
    const Json before = state;
    // An unknown kind, then known kinds with ids that must be refused, then one item id with
    // counts of zero and below. Each must give null.
    for (const auto& [kind, id, num] :
         std::vector<std::tuple<std::string, int64_t, int64_t>>{{"gem", 1001, 1},
                                                                {"item", 999999, 1},
                                                                {"equipment", -1, 1},
                                                                {"skill", 0, 1},
                                                                {"card", 999999, 1},
                                                                {"item", 1001, 0},
                                                                {"item", 1001, -5}})
        EXPECT_TRUE(tools::server::RewardGrant::grant(config, state, kind, id, num, 0).is_null())
            << kind << " " << id << " " << num;
    EXPECT_EQ(state, before);
}

}  // namespace
}  // namespace tools_testing
