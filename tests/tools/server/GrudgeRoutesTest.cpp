/*
 * Plays two players against the test server and checks how friend requests, texts, enemies and
 * recommendations change what each of them sees, then checks the text counter directly. Requests
 * go through call, which keeps the whole reply so that refusals can be examined; ok builds on it,
 * expects errno 0 and passes on the data. A request or text turns up in its receiver's list, so an
 * action by one player is often checked by reading as the other. Accepting and refusing need a
 * message id, which is taken from that list first.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "tools/server/GrudgeRoutes.h"

#include <set>

namespace tools_testing {
namespace {

using tools::server::GrudgeRoutes;

// Two players, "alpha" (level 1) and "bravo", beside the server's 40 rivals.
class GrudgeRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        a = newPlayer("grudge-a", "alpha");
        b = newPlayer("grudge-b", "bravo");
    }

    Json call(const std::string& who, const std::string& method, const std::string& pairs = "") {
        return post("grudge", method, body(pairs, who));
    }
    // EXPECT_EQ rather than ASSERT_EQ, which needs a void function: a refused call is reported
    // with its method and pairs, and the test goes on.
    Json ok(const std::string& who, const std::string& method, const std::string& pairs = "") {
        const Json reply = call(who, method, pairs);
        EXPECT_EQ(reply["errno"], 0) << method << pairs << " " << reply.dump();
        return reply["data"];
    }
    // A set drops order and repeats, so comparing its size with the list's also reveals a userid
    // listed twice.
    std::set<std::string> ids(const Json& list) {
        std::set<std::string> out;
        for (const auto& entry : list) out.insert(entry["userid"].get<std::string>());
        return out;
    }
    std::set<std::string> friendsOf(const std::string& who) {
        return ids(ok(who, "get_user_friends")["friends_list"]);
    }
    Json messagesOf(const std::string& who) { return ok(who, "get_messages_list")["message_list"]; }
    // The newest message of a sender in a list, or null.
    static Json from(const Json& list, const std::string& sender) {
        // The list runs newest first, so the first match is the newest.
        for (const auto& m : list)
            if (m["userid"] == sender) return m;
        return Json();
    }

    std::string a, b;
};

TEST_F(GrudgeRoutesTest, OnePlayerFindsAndAsksTheOtherWhoAcceptsAndTheyWrite) {
    // "rav" sits inside "bravo", so a match anywhere in the name is enough.
    const Json found = ok(a, "search_user", "&keyword=rav")["user_list"];
    ASSERT_EQ(found.size(), 1u) << found.dump();
    EXPECT_EQ(found[0]["userid"], b);
    EXPECT_EQ(found[0]["name"], "bravo");
    EXPECT_EQ(found[0]["level"], 1);
    EXPECT_TRUE(ok(a, "search_user", "&keyword=alpha")["user_list"].empty()) << "self excluded";
    // An empty keyword is answered with an empty list, not with a refusal.
    EXPECT_TRUE(ok(a, "search_user", "&keyword=")["user_list"].empty());

    ok(a, "request_friend", "&receiver_userid=" + b);
    const Json request = from(messagesOf(b), a);
    ASSERT_TRUE(request.is_object());
    EXPECT_EQ(request["mtype"], 1);
    EXPECT_EQ(request["send_username"], "alpha");
    EXPECT_EQ(request["content"], "你好，我们交个朋友吧！") << "as a rival's request reads";
    EXPECT_TRUE(friendsOf(a).empty());

    ok(b, "accept_friend", "&msg_id=" + std::to_string(request["msg_id"].get<int64_t>()));
    EXPECT_EQ(from(messagesOf(b), a)["mtype"], 2);
    EXPECT_EQ(friendsOf(a), std::set<std::string>{b});
    EXPECT_EQ(friendsOf(b), std::set<std::string>{a});
    const Json entry = ok(a, "get_user_friends")["friends_list"][0];
    EXPECT_EQ(entry, (Json{{"userid", b}, {"name", "bravo"}, {"level", 1}}));

    // The text arrives as typed: its "&", "=" and "%" add no pair.
    ok(a, "send_message", "&receiver_userid=" + b + "&content=hi%20%26%20%3D%25");
    // Decoding comes after the split into pairs: "%20%26%20%3D%25" turns into " & =%" within the
    // one content value.
    const Json list = messagesOf(b);
    EXPECT_EQ(list[0]["content"], "hi & =%") << "newest first";
    EXPECT_EQ(list[0]["mtype"], 0);
    EXPECT_EQ(list[0]["userid"], a);

    ok(b, "delete_friend", "&f_userid=" + a);
    EXPECT_TRUE(friendsOf(a).empty());
    EXPECT_TRUE(friendsOf(b).empty());
}

TEST_F(GrudgeRoutesTest, RefusalsChangeNothing) {
    // Leaves a request waiting: the second case below becomes a repeat, and the accept and refuse
    // calls further down have something to act on.
    ok(a, "request_friend", "&receiver_userid=" + b);
    const std::string hundred(100, 'x');
    struct Case {
        std::string method, pairs;
    };
    // Player a sends each of these. The texts to b fail on their content alone, as a valid one is
    // taken further down without any friendship: 101 units, nothing, a line feed, the control
    // character U+0085, a byte that is not UTF-8. "1%2B1" decodes to "1+1", which is no userid.
    const std::vector<Case> cases{
        {"request_friend", "&receiver_userid=" + a},
        {"request_friend", "&receiver_userid=" + b},
        {"request_friend", "&receiver_userid=12345678"},
        {"request_friend", "&receiver_userid=1%2B1"},
        {"request_friend", ""},
        {"send_message", "&receiver_userid=" + b + "&content=" + hundred + "y"},
        {"send_message", "&receiver_userid=" + b + "&content="},
        {"send_message", "&receiver_userid=" + b + "&content=a%0Ab"},
        {"send_message", "&receiver_userid=" + b + "&content=a%C2%85"},
        {"send_message", "&receiver_userid=" + b + "&content=%FF"},
        {"send_message", "&receiver_userid=" + a + "&content=me"},
        {"send_message", "&receiver_userid=999999&content=hi"},
        {"delete_friend", "&f_userid=" + b},
        {"accept_friend", "&msg_id=999"},
        {"accept_friend", "&msg_id=x"},
        {"refuse_friend", "&msg_id=999"},
        {"add_enemy", "&enemy_userid=" + a},
        {"add_enemy", "&enemy_userid=77777777"},
        {"delete_enemy", "&enemy_userid=" + b},
        {"search_user", "&keyword=" + std::string(21, 'k')},
        {"search_user", "&keyword=%01"},
    };
    const Json before = messagesOf(b);
    for (const auto& c : cases) {
        const Json reply = call(a, c.method, c.pairs);
        EXPECT_EQ(reply["errno"], -1) << c.method << c.pairs;
        // The default makes a reply without an error text fail this check.
        EXPECT_FALSE(reply.value("error", std::string()).empty()) << c.method << c.pairs;
    }
    EXPECT_EQ(messagesOf(b), before);
    EXPECT_TRUE(friendsOf(a).empty());
    EXPECT_TRUE(ok(a, "get_user_enemies")["enemies_list"].empty());
    // Exactly 100 units are taken (Chinese characters count one each).
    std::string chinese;
    // Each pass adds the three UTF-8 bytes of one character, so the text has 300 bytes but 100
    // units. A limit counted in bytes would refuse it.
    for (int i = 0; i < 100; ++i) chinese += "%E5%A5%BD";
    ok(a, "send_message", "&receiver_userid=" + b + "&content=" + chinese);
    // The one asked cannot ask back while the request waits; a refusal deletes it.
    EXPECT_EQ(call(b, "request_friend", "&receiver_userid=" + a)["errno"], -1);
    const Json request = from(messagesOf(b), a);
    ASSERT_EQ(request["mtype"], 0) << "the newest message from alpha is the text";
    // The text now hides the request from the newest-message lookup, so the request is found by
    // its mtype. Zero means that none was found.
    int64_t requestId = 0;
    for (const auto& m : messagesOf(b))
        if (m["userid"] == a && m["mtype"] == 1) requestId = m["msg_id"].get<int64_t>();
    ASSERT_NE(requestId, 0);
    EXPECT_EQ(call(a, "accept_friend", "&msg_id=" + std::to_string(requestId))["errno"], -1)
        << "only the receiver holds the request";
    ok(b, "refuse_friend", "&msg_id=" + std::to_string(requestId));
    EXPECT_EQ(call(b, "accept_friend", "&msg_id=" + std::to_string(requestId))["errno"], -1);
    EXPECT_TRUE(friendsOf(b).empty());
    // The same call was refused while alpha's request was waiting; with that request gone it
    // succeeds.
    ok(b, "request_friend", "&receiver_userid=" + a);
}

TEST_F(GrudgeRoutesTest, RivalsAcceptAtOnceAndANewPlayerIsGreetedByOne) {
    const Json first = messagesOf(a);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["mtype"], 1);
    const std::string greeter = first[0]["userid"];
    EXPECT_GE(std::stoll(greeter), 900001);
    EXPECT_EQ(messagesOf(a), first) << "greeted once";
    ok(a, "accept_friend", "&msg_id=" + std::to_string(first[0]["msg_id"].get<int64_t>()));
    EXPECT_EQ(friendsOf(a), std::set<std::string>{greeter});

    const Json recommended = ok(a, "get_recommand_users")["user_list"];
    ASSERT_EQ(recommended.size(), 8u);
    std::set<std::string> seen = ids(recommended);
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen.count(a), 0u);
    EXPECT_EQ(seen.count(greeter), 0u) << "friends are not recommended";
    EXPECT_EQ(ok(a, "get_recommand_users")["user_list"], recommended) << "a stable order";
    // Levels start at 1, so level - 1 is the distance from this player without an absolute value.
    // Levels 1, 2, 2 pass; 1, 3, 2 fail, as 2 <= 1 is false.
    for (size_t i = 1; i < recommended.size(); ++i)
        EXPECT_LE(recommended[i - 1]["level"].get<int64_t>() - 1,
                  recommended[i]["level"].get<int64_t>() - 1)
            << "nearest in level first, for a player of level 1";

    // Player b may be among the recommended and would not accept at once, so the id range picks
    // out a rival.
    std::string rival;
    for (const auto& entry : recommended)
        if (std::stoll(entry["userid"].get<std::string>()) >= 900001) rival = entry["userid"];
    ASSERT_FALSE(rival.empty());
    ok(a, "request_friend", "&receiver_userid=" + rival);
    EXPECT_EQ(friendsOf(a).count(rival), 1u);
    const Json answer = from(messagesOf(a), rival);
    EXPECT_EQ(answer["mtype"], 0);
    EXPECT_FALSE(answer["content"].get<std::string>().empty());
    EXPECT_EQ(call(a, "request_friend", "&receiver_userid=" + rival)["errno"], -1);
}

TEST_F(GrudgeRoutesTest, EnemiesAreTheOwnListOfAtMostThirty) {
    ok(a, "add_enemy", "&enemy_userid=" + b);
    EXPECT_EQ(call(a, "add_enemy", "&enemy_userid=" + b)["errno"], -1) << "twice";
    EXPECT_EQ(ids(ok(a, "get_user_enemies")["enemies_list"]), std::set<std::string>{b});
    EXPECT_TRUE(ok(b, "get_user_enemies")["enemies_list"].empty());
    // Adds 900001 to 900029, which is 29 rivals; with b the list holds exactly 30.
    for (int id = 900001; id < 900030; ++id)
        ok(a, "add_enemy", "&enemy_userid=" + std::to_string(id));
    EXPECT_EQ(ok(a, "get_user_enemies")["enemies_list"].size(), 30u);
    // 900031 is not on the list yet, so this is not refused as a repeat.
    EXPECT_EQ(call(a, "add_enemy", "&enemy_userid=900031")["errno"], -1);
    ok(a, "delete_enemy", "&enemy_userid=" + b);
    EXPECT_EQ(ok(a, "get_user_enemies")["enemies_list"].size(), 29u);
    EXPECT_EQ(call(a, "delete_enemy", "&enemy_userid=" + b)["errno"], -1);
}

TEST_F(GrudgeRoutesTest, FriendsEnemiesAndMessagesOutliveARestart) {
    ok(a, "request_friend", "&receiver_userid=" + b);
    const Json request = from(messagesOf(b), a);
    ok(b, "accept_friend", "&msg_id=" + std::to_string(request["msg_id"].get<int64_t>()));
    ok(a, "add_enemy", "&enemy_userid=900002");
    ok(b, "send_message", "&receiver_userid=" + a + "&content=%E4%BD%A0%E5%A5%BD");
    // Read before the stop, so that the comparison after the restart covers ids, order and
    // contents.
    const Json messages = messagesOf(a);
    stopServer();
    startServer();
    EXPECT_EQ(friendsOf(a), std::set<std::string>{b});
    EXPECT_EQ(friendsOf(b), std::set<std::string>{a});
    EXPECT_EQ(ids(ok(a, "get_user_enemies")["enemies_list"]), std::set<std::string>{"900002"});
    EXPECT_EQ(messagesOf(a), messages);
    EXPECT_EQ(messages[0]["content"], "你好");
}

TEST(GrudgeTextTest, PlainTextCountsUtf16UnitsAndRefusesControlsAndBrokenBytes) {
    EXPECT_EQ(GrudgeRoutes::plainTextUnits("hi & =%"), 7u);
    EXPECT_EQ(GrudgeRoutes::plainTextUnits("你好"), 2u);
    // Four UTF-8 bytes for one character beyond U+FFFF, which UTF-16 writes as a surrogate pair:
    // two units.
    EXPECT_EQ(GrudgeRoutes::plainTextUnits("\xF0\x9F\x98\x80"), 2u);
    // In order: a tab, DEL, the control character U+0085, a byte UTF-8 does not use, a sequence
    // cut short, an encoded surrogate, and an overlong form of "/".
    for (const std::string& bad :
         {std::string("a\tb"), std::string("\x7F"), std::string("\xC2\x85"), std::string("\xFF"),
          std::string("\xE4\xBD"), std::string("\xED\xA0\x80"), std::string("\xC0\xAF")})
        EXPECT_FALSE(GrudgeRoutes::plainTextUnits(bad).has_value());
}

}  // namespace
}  // namespace tools_testing
