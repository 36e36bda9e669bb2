/*
 * Drives the notice routes through a running server, with two players posting requests and the
 * JSON replies being checked. System, battle and message notices are listed by type 0, 1 and 2;
 * battle and message notices come from other routes or from entries written into the stored state.
 * The player database is opened directly only between stopServer and startServer, so each look at
 * stored state is also a restart. Ids from a reply feed the later reward calls, so listing has to
 * come before collecting.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "tools/server/NoticeRoutes.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::NoticeRoutes;

// Two players, "alpha" and "bravo", beside the server's rivals.
class NoticeRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        // The base fixture starts a server with its own options, so that one is stopped and
        // replaced. The raised level is needed only while the two players are created; the last
        // restart goes back to the default start, and the players come from the store.
        ServerFixture::SetUp();
        // Players at level 5, where the duel opens.
        stopServer();
        auto o = options();
        o.newPlayerLevel = 5;
        startServer(o);
        a = newPlayer("notice-a", "alpha");
        b = newPlayer("notice-b", "bravo");
        stopServer();
        startServer();
    }
    Json call(const std::string& who, const std::string& method, const std::string& pairs) {
        return post("notice", method, body(pairs, who));
    }
    Json list(const std::string& who, int type) {
        const Json reply = call(who, "get_notice_list", "&type=" + std::to_string(type));
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        return reply["data"]["list"];
    }
    // Reads a player's saved JSON by restarting the server around the read. The id must be that of
    // a stored player, since the result is dereferenced unchecked. The inner block closes the
    // store before the server starts on the same database again.
    Json stored(const std::string& who) {
        stopServer();
        Json state;
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            state = *players.player(std::stoll(who));
        }
        startServer();
        return state;
    }
    // Items are keyed by their id as a decimal string. A missing map, key or "num" counts as 0, so
    // a before and after difference also works for an item the player never held.
    static int64_t itemCount(const Json& state, int64_t itemId) {
        const Json& items = state["user_items"];
        const std::string key = std::to_string(itemId);
        return items.is_object() && items.contains(key) ? items[key].value("num", int64_t(0)) : 0;
    }

    // Player ids as decimal strings, the form the request bodies take: alpha's in a, bravo's in b.
    std::string a, b;
};

TEST_F(NoticeRoutesTest, TheWelcomeRewardIsCollectedOnceAndKeptAcrossARestart) {
    const Json first = list(a, 0);
    ASSERT_EQ(first.size(), 1u) << first.dump();
    const Json welcome = first[0];
    EXPECT_EQ(welcome["type"], 0);
    EXPECT_EQ(welcome["is_read"], 0);
    EXPECT_EQ(welcome["content"], "欢迎加入！这是为你准备的见面礼，请收下。");
    EXPECT_EQ(welcome.size(), 4u) << "id, content, type, is_read";
    EXPECT_EQ(list(a, 0), first) << "one welcome only";
    const std::string id = std::to_string(welcome["id"].get<int64_t>());

    // Taken after the listing but before any collecting, as the baseline for the item counts at
    // the end.
    const Json before = stored(a);
    // Refusals change nothing.
    for (const std::string& pairs : {std::string("&id=999"), std::string("&id=x"), std::string()})
        EXPECT_EQ(call(a, "get_reward", pairs)["errno"], -1) << pairs;
    EXPECT_EQ(call(b, "get_reward", "&id=" + id)["errno"], -1) << "bravo has listed nothing";

    const Json collected = call(a, "get_reward", "&id=" + id);
    ASSERT_EQ(collected["errno"], 0) << collected.dump();
    const Json& reward = collected["data"]["reward"];
    ASSERT_TRUE(reward.is_array());
    // An assertion that ends the test, because the loop below indexes both arrays with the same i.
    ASSERT_EQ(reward.size(), NoticeRoutes::welcomeReward().size()) << reward.dump();
    for (size_t i = 0; i < reward.size(); ++i) {
        EXPECT_EQ(reward[i]["type"], "item");
        EXPECT_EQ(reward[i]["id"], NoticeRoutes::welcomeReward()[i]["id"]);
    }
    EXPECT_TRUE(collected["data"].contains("user_info"));
    const Json again = call(a, "get_reward", "&id=" + id);
    EXPECT_EQ(again["errno"], -1);
    EXPECT_FALSE(again.value("error", std::string()).empty());

    // Across a restart: read, and the items booked once.
    const Json after = stored(a);
    // The server has restarted inside stored, so this mark comes from saved state and not from
    // memory.
    EXPECT_EQ(list(a, 0)[0]["is_read"], 1);
    // The differences are exact, 2 and 1: had the refused second collection booked the items too,
    // they would be 4 and 2.
    EXPECT_EQ(itemCount(after, 1009), itemCount(before, 1009) + 2) << after["user_items"].dump();
    EXPECT_EQ(itemCount(after, 1001), itemCount(before, 1001) + 1);
}

TEST_F(NoticeRoutesTest, AnotherPlayersDuelAndMessageBecomeNotices) {
    EXPECT_TRUE(list(a, 1).empty());
    EXPECT_TRUE(list(a, 2).empty());
    // Alpha takes the rank after the rivals first, so that bravo, one below, may challenge it.
    ASSERT_EQ(post("duel", "getList", body("", a))["errno"], 0);
    ASSERT_EQ(post("duel", "getList", body("", b))["errno"], 0);
    const Json duel = post("duel", "attack", body("&userid=" + a, b));
    ASSERT_EQ(duel["errno"], 0) << duel.dump();
    ASSERT_EQ(post("grudge", "send_message",
                   body("&receiver_userid=" + a + "&content=hello", b))["errno"],
              0);

    const Json battles = list(a, 1);
    ASSERT_EQ(battles.size(), 1u) << battles.dump();
    const std::string text = battles[0]["content"];
    // Only the start of the text is compared, since the rest tells how the duel ended, which this
    // test does not fix.
    EXPECT_EQ(text.rfind("bravo向你发起了决斗", 0), 0u) << text;
    EXPECT_EQ(battles[0]["type"], 1);
    // Battle notices arrive already marked as read, unlike the welcome, which starts at 0 and
    // turns 1 when collected.
    EXPECT_EQ(battles[0]["is_read"], 1);
    EXPECT_TRUE(list(b, 1).empty()) << "the challenger gets no notice";

    const Json messages = list(a, 2);
    ASSERT_EQ(messages.size(), 1u) << messages.dump() << " (the greeting request is no message)";
    EXPECT_EQ(messages[0]["content"], "bravo给你留言：hello");
    // The entry's own type is 1 although the list was asked for with type 2, so the two numbers
    // must not be taken as the same.
    EXPECT_EQ(messages[0]["type"], 1);
    // Only system notices carry a reward: the others cannot be collected.
    EXPECT_EQ(
        call(a, "get_reward", "&id=" + std::to_string(messages[0]["id"].get<int64_t>()))["errno"],
        -1);

    // Kept across a restart, newest first.
    stopServer();
    startServer();
    ASSERT_EQ(post("grudge", "send_message",
                   body("&receiver_userid=" + a + "&content=again", b))["errno"],
              0);
    const Json later = list(a, 2);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[1]["content"], "bravo给你留言：hello");
    EXPECT_EQ(list(a, 1).size(), 1u);
}

TEST_F(NoticeRoutesTest, TourneyResultsAreBattleNoticesAndBadTypesAreRefused) {
    stopServer();
    {
        // The state is edited while the server is down, and the block closes the store before the
        // restart.
        tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
        Json state = *players.player(std::stoll(a));
        state["battle_notices"] = Json::array(
            {Json{{"kind", "tourney"}, {"day", 3}, {"place", 2}, {"camp_won", true}, {"time", 50}},
             Json{{"kind", "other"}, {"time", 60}}});
        state["duel_log"] = Json::array(
            {Json{{"time", 40}, {"userId", "9"}, {"name", "x"}, {"win", 1}, {"rank", 7}}});
        players.savePlayer(std::stoll(a), state);
    }
    startServer();
    // Two lists are merged here: the tourney entry at time 50 comes before the duel at time 40.
    // The entry of kind "other" has the latest time, 60, but gives no notice, so the size is 2 and
    // not 3.
    const Json battles = list(a, 1);
    ASSERT_EQ(battles.size(), 2u) << battles.dump();
    EXPECT_EQ(battles[0]["content"], "阵营战结束，你获得了第2名，你的阵营赢得了胜利");
    EXPECT_EQ(battles[1]["content"], "x向你发起了决斗，你守住了第7名");
    // Ids must stay distinct even though the two notices come from separate lists in the state.
    EXPECT_NE(battles[0]["id"], battles[1]["id"]);
    // Only the whole numbers 0 to 2 pass. A parser that stopped at the first odd character would
    // read "0x1" as 0 and "1.5" as 1, both valid types.
    for (const char* type : {"3", "-1", "", "0x1", "1.5"}) {
        const Json reply = call(a, "get_notice_list", std::string("&type=") + type);
        EXPECT_EQ(reply["errno"], -1) << type;
    }
}

}  // namespace
}  // namespace tools_testing
