/*
 * Checks the replies of the game routes and the player state they leave in the store, by calling
 * the route handler directly. A test creates a player through the sign-in and create routes,
 * usually overwrites the stored state with a chosen one, sends requests and compares the replies,
 * and often the store, with what it expects. The current time is an argument of each request, so
 * recovery over time is tested without waiting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"

namespace tools_testing {
namespace {

using tools::server::ConfigFiles;
using tools::server::FormParams;
using tools::server::PlayerStore;
using tools::server::Routes;

// The routes on a store of their own, without HTTP, so that a test can set the stored state.
class RoutesTest : public ::testing::Test {
protected:
    RoutesTest()
        : _config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config"),
          _store(_folder.path() / "players.sqlite"),
          _routes(_store, _config, 3) {}

    // Runs one request in a transaction of its own. Only a reply with errno 0 is committed; after
    // a refusal or an exception the transaction goes out of scope uncommitted. The clock stands at
    // 1000 unless a test passes another time.
    Routes::Reply call(const std::string& route, const std::string& body, int64_t now = 1000) {
        FormParams params;
        EXPECT_TRUE(params.addEncoded(body));
        std::string player;
        PlayerStore::Transaction transaction(_store);
        Routes::Reply reply = _routes.handle(route, params, now, player);
        if (reply.errnoValue == 0) transaction.commit();
        return reply;
    }

    // The token is fixed, so a test should call this once. The numeric userid becomes text because
    // form bodies carry it that way, while the store takes it as a number again through stoll.
    std::string newPlayer() {
        const auto signedIn = call("/gamecenter/QzUserLogin", "tokenkey=t");
        const std::string id = std::to_string(signedIn.data["userid"].get<int64_t>());
        EXPECT_EQ(call("/user/createuser", "name=n&cardId=2010&openId=" + id).errnoValue, 0);
        return id;
    }

    // The order matters: members are built from top to bottom, so the folder exists before the
    // store opens its file in it, and the routes get a store and config that are already built.
    // Destruction runs backwards, so the folder is removed last.
    TempFolder _folder;
    ConfigFiles _config;
    PlayerStore _store;
    Routes _routes;
};

TEST_F(RoutesTest, LevelUpSpendsTheLevelsExperienceAndRewards) {
    const std::string id = newPlayer();
    auto state = *_store.player(std::stoll(id));
    const int need = _config.table("levelConfig")["1"].get<int>();
    // Seven more than level 1 asks for, so that the remainder of 7 shows the cost was subtracted
    // and not the experience reset to 0.
    state["user_info"]["exp"] = need + 7;
    _store.savePlayer(std::stoll(id), state);

    Routes::Reply reply = call("/user/levelup", "openId=" + id);
    ASSERT_EQ(reply.errnoValue, 0) << reply.error;
    EXPECT_EQ(reply.data["user_info"]["level"], 2);
    EXPECT_EQ(reply.data["user_info"]["exp"], 7);
    EXPECT_TRUE(reply.data["user_info"].contains("levelup"));
    EXPECT_GT(reply.data["receive"]["money"].get<int>(), 0);
    EXPECT_TRUE(reply.data["receive"]["coin"].is_number_integer());
    // A new player starts with 20000, so the reward in the reply must equal what was really added.
    EXPECT_EQ(reply.data["user_info"]["money"], 20000 + reply.data["receive"]["money"].get<int>());

    // Not enough left for level 3: refused, nothing changes.
    EXPECT_EQ(call("/user/levelup", "openId=" + id).errnoValue, -1);
    EXPECT_EQ((*_store.player(std::stoll(id)))["user_info"]["level"], 2);
}

TEST_F(RoutesTest, TheHighestLevelIsNotPassed) {
    const std::string id = newPlayer();
    auto state = *_store.player(std::stoll(id));
    state["user_info"]["level"] = 100;
    // Plenty of experience, so the refusal can only come from the level; the error text below
    // confirms which rule refused.
    state["user_info"]["exp"] = 100000000;
    _store.savePlayer(std::stoll(id), state);
    Routes::Reply reply = call("/user/levelup", "openId=" + id);
    EXPECT_EQ(reply.errnoValue, -1);
    EXPECT_EQ(reply.error, tools::server::Refusals::text(tools::server::Refusal::highestLevel));
}

TEST_F(RoutesTest, CountdownAppliesRecoveredEnergy) {
    const std::string id = newPlayer();
    auto state = *_store.player(std::stoll(id));
    state["user_info"]["energy"] = 3;
    state["energy_since"] = 1000;
    _store.savePlayer(std::stoll(id), state);
    // 721 seconds after energy_since: two full steps of 360 raise the energy from 3 to 5, and the
    // one second left over leaves 359 until the next point.
    Routes::Reply reply = call("/user/countdown", "openId=" + id, 1000 + 360 * 2 + 1);
    ASSERT_EQ(reply.errnoValue, 0);
    EXPECT_EQ(reply.data["user_info"]["energy"], 5);
    EXPECT_EQ(reply.data["energy_recover_time"]["next_recover_time"], 359);
    EXPECT_EQ((*_store.player(std::stoll(id)))["user_info"]["energy"], 5);
}

TEST_F(RoutesTest, DamagedStoredStateIsAnErrorNotACrash) {
    const std::string id = newPlayer();
    // Empty text, an unfinished object, valid JSON of the wrong type (an array, a string) and very
    // deep nesting, which would strain a parser that recurses without a limit.
    const std::string damaged[] = {"", "{", "[]", "\"text\"", std::string(100000, '[')};
    for (const std::string& text : damaged) {
        _store.replacePlayerTextForTesting(std::stoll(id), text);
        EXPECT_THROW(call("/user/login", "openId=" + id), std::runtime_error) << text.substr(0, 10);
    }
    // An empty object is the boundary case: it has the right type, so its missing fields must be
    // tolerated and not treated as damage.
    _store.replacePlayerTextForTesting(std::stoll(id), "{}");
    Routes::Reply reply = call("/user/login", "openId=" + id);
    EXPECT_EQ(reply.errnoValue, 0);
}

// Stored values at the integer limits are held there: nothing wraps or aborts.
TEST_F(RoutesTest, StoredValuesAtTheLimitsDoNotWrap) {
    const std::string id = newPlayer();
    const int64_t userId = std::stoll(id);
    const Json stages = call("/duplicate/getData", "openId=" + id).data;
    // Taken from the reply, so the test doesn't depend on a particular mission id in the game
    // data.
    const int64_t mission = stages["duplicateList"]["1"]["missions"][0]["id"].get<int64_t>();
    auto state = *_store.player(userId);
    state["user_info"]["money"] = INT64_MAX;
    state["user_info"]["exp"] = INT64_MAX;
    state["user_info"]["power"] = INT64_MIN;
    // With this start time, now minus since is larger than an int64_t can hold, so a plain
    // subtraction would overflow.
    state["power_since"] = INT64_MIN;
    // Above the signed range: read as int64_t without a check it would turn into -1. The countdown
    // reply below must show INT64_MAX instead.
    state["user_info"]["coin"] = UINT64_MAX;
    for (auto& [key, item] : state["user_items"].items()) item["num"] = INT64_MAX;
    state["duplicate"]["missions"][std::to_string(mission)] = Json{{"star", 0}, {"times", -5}};
    _store.savePlayer(userId, state);

    Routes::Reply won =
        call("/duplicate/start", "id=" + std::to_string(mission) + "&copyId=1&openId=" + id);
    ASSERT_EQ(won.errnoValue, 0) << won.error;
    Routes::Reply login = call("/user/login", "openId=" + id);
    ASSERT_EQ(login.errnoValue, 0) << login.error;
    const Json& info = login.data["user_info"];
    EXPECT_EQ(info["money"], INT64_MAX);
    EXPECT_EQ(info["exp"], INT64_MAX);
    EXPECT_GE(login.data["power_recover_time"]["all_recover_time"].get<int64_t>(), 0);
    for (const auto& [key, item] : login.data["user_items"].items())
        EXPECT_GT(item["num"].get<int64_t>(), 0) << key;
    EXPECT_EQ(call("/user/countdown", "openId=" + id).data["user_info"]["coin"], INT64_MAX);
    // The level's cost can be paid from the full experience, and the money reward then lands on a
    // balance already at the limit.
    Routes::Reply levelUp = call("/user/levelup", "openId=" + id);
    ASSERT_EQ(levelUp.errnoValue, 0) << levelUp.error;
    EXPECT_EQ(levelUp.data["user_info"]["money"], INT64_MAX);
}

// A request that changes nothing leaves the stored text as it is.
TEST_F(RoutesTest, RequestsThatChangeNothingDoNotRewriteThePlayer) {
    const std::string id = newPlayer();
    const int64_t userId = std::stoll(id);
    call("/duplicate/getData", "openId=" + id);  // the day's stage counts are set once
    call("/user/login", "openId=" + id);         // the day's login is counted once
    // The same state with different whitespace. Comparing the text then reveals even a save that
    // writes equal values back.
    const std::string spaced = _store.player(userId)->dump(1);
    _store.replacePlayerTextForTesting(userId, spaced);
    for (const char* route : {"/user/login", "/duplicate/getData", "/user/countdown",
                              "/skill/getUserSkills", "/user/checkUserExist"})
        ASSERT_EQ(call(route, "openId=" + id).errnoValue, 0) << route;
    EXPECT_EQ(_store.playerTextForTesting(userId), spaced);
    // The counter-check: a route that does change the player must replace the text, which shows
    // that the comparison above can fail.
    ASSERT_EQ(call("/user/guide", "openId=" + id).errnoValue, 0);
    EXPECT_NE(_store.playerTextForTesting(userId), spaced);
}

}  // namespace
}  // namespace tools_testing
