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

    Routes::Reply call(const std::string& route, const std::string& body, int64_t now = 1000) {
        FormParams params;
        EXPECT_TRUE(params.addEncoded(body));
        std::string player;
        PlayerStore::Transaction transaction(_store);
        Routes::Reply reply = _routes.handle(route, params, now, player);
        if (reply.errnoValue == 0) transaction.commit();
        return reply;
    }

    std::string newPlayer() {
        const auto signedIn = call("/gamecenter/QzUserLogin", "tokenkey=t");
        const std::string id = std::to_string(signedIn.data["userid"].get<int64_t>());
        EXPECT_EQ(call("/user/createuser", "name=n&cardId=2010&openId=" + id).errnoValue, 0);
        return id;
    }

    TempFolder _folder;
    ConfigFiles _config;
    PlayerStore _store;
    Routes _routes;
};

TEST_F(RoutesTest, LevelUpSpendsTheLevelsExperienceAndRewards) {
    const std::string id = newPlayer();
    auto state = *_store.player(std::stoll(id));
    const int need = _config.table("levelConfig")["1"].get<int>();
    state["user_info"]["exp"] = need + 7;
    _store.savePlayer(std::stoll(id), state);

    Routes::Reply reply = call("/user/levelup", "openId=" + id);
    ASSERT_EQ(reply.errnoValue, 0) << reply.error;
    EXPECT_EQ(reply.data["user_info"]["level"], 2);
    EXPECT_EQ(reply.data["user_info"]["exp"], 7);
    EXPECT_TRUE(reply.data["user_info"].contains("levelup"));
    EXPECT_GT(reply.data["receive"]["money"].get<int>(), 0);
    EXPECT_TRUE(reply.data["receive"]["coin"].is_number_integer());
    EXPECT_EQ(reply.data["user_info"]["money"], 10000 + reply.data["receive"]["money"].get<int>());

    // Not enough left for level 3: refused, nothing changes.
    EXPECT_EQ(call("/user/levelup", "openId=" + id).errnoValue, -1);
    EXPECT_EQ((*_store.player(std::stoll(id)))["user_info"]["level"], 2);
}

TEST_F(RoutesTest, TheHighestLevelIsNotPassed) {
    const std::string id = newPlayer();
    auto state = *_store.player(std::stoll(id));
    state["user_info"]["level"] = 100;
    state["user_info"]["exp"] = 100000000;
    _store.savePlayer(std::stoll(id), state);
    Routes::Reply reply = call("/user/levelup", "openId=" + id);
    EXPECT_EQ(reply.errnoValue, -1);
    EXPECT_THAT(reply.error, ::testing::HasSubstr("highest"));
}

TEST_F(RoutesTest, CountdownAppliesRecoveredEnergy) {
    const std::string id = newPlayer();
    auto state = *_store.player(std::stoll(id));
    state["user_info"]["energy"] = 3;
    state["energy_since"] = 1000;
    _store.savePlayer(std::stoll(id), state);
    Routes::Reply reply = call("/user/countdown", "openId=" + id, 1000 + 360 * 2 + 1);
    ASSERT_EQ(reply.errnoValue, 0);
    EXPECT_EQ(reply.data["user_info"]["energy"], 5);
    EXPECT_EQ(reply.data["energy_recover_time"]["next_recover_time"], 359);
    EXPECT_EQ((*_store.player(std::stoll(id)))["user_info"]["energy"], 5);
}

TEST_F(RoutesTest, DamagedStoredStateIsAnErrorNotACrash) {
    const std::string id = newPlayer();
    const std::string damaged[] = {"", "{", "[]", "\"text\"", std::string(100000, '[')};
    for (const std::string& text : damaged) {
        _store.replacePlayerTextForTesting(std::stoll(id), text);
        EXPECT_THROW(call("/user/login", "openId=" + id), std::runtime_error) << text.substr(0, 10);
    }
    _store.replacePlayerTextForTesting(std::stoll(id), "{}");
    Routes::Reply reply = call("/user/login", "openId=" + id);
    EXPECT_EQ(reply.errnoValue, 0);
}

}  // namespace
}  // namespace tools_testing
