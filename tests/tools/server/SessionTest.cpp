/*
 * Checks over HTTP how sessions bind a client to its player: the cookie a sign-in sets, the
 * refusal of requests for a player the session does not belong to, and how long sessions last. The
 * fixture remembers the newest cookie of each account, and post() picks the one for the last
 * openId in the body. Tests that need a wrong, missing or outdated cookie pass it to postWith()
 * themselves.
 */
#include <gmock/gmock.h>

#include "ServerFixture.h"

namespace tools_testing {
namespace {

using ::testing::HasSubstr;

class SessionTest : public ServerFixture {};

TEST_F(SessionTest, TheSignInSetsAPrivateSessionCookieEachTime) {
    auto first = postWith("", "gamecenter", "QzUserLogin", body("&tokenkey=cookie", "null"));
    auto second = postWith("", "gamecenter", "QzUserLogin", body("&tokenkey=cookie", "null"));
    // The token is the same both times, so the differing cookies below show that a session is made
    // per sign-in and not derived from the token.
    ASSERT_TRUE(first && second);
    const std::string a = first->get_header_value("Set-Cookie");
    const std::string b = second->get_header_value("Set-Cookie");
    EXPECT_THAT(a, ::testing::MatchesRegex("session=[0-9a-f]{32}; Path=/; HttpOnly; SameSite=Strict"));
    EXPECT_NE(a, b);
    auto refused = postWith("", "gamecenter", "QzUserLogin", body("&tokenkey=", "null"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->has_header("Set-Cookie"));
}

// Naming another player's id is not enough: every player route needs that player's session,
// and a refused request changes nothing. A rival's line-up stays public.
TEST_F(SessionTest, ANamedPlayerIsReadAndChangedOnlyWithItsOwnSession) {
    const std::string victim = newPlayer("victim", "victim");
    const std::string attacker = newPlayer("attacker", "thief");
    const std::string own = _sessions[attacker];
    const std::string theirs = _sessions[victim];
    const std::pair<const char*, std::string> routes[] = {
        {"login", ""},   {"guide", ""},        {"countdown", ""}, {"checkUserExist", ""},
        {"levelup", ""}, {"getDeckInfo", "&userid=" + victim}};
    for (const auto& [method, pairs] : routes) {
        // Among these are no cookie, the other player's valid one, that one followed by a second
        // session pair, and the right value under a wrong name: substr(8) cuts off "session=",
        // which is 8 characters long.
        for (const std::string& cookie :
             {std::string(), own, "session=" + std::string(32, '0'), own + "; session=bad",
              "other=" + theirs.substr(8)}) {
            Json reply = parse(postWith(cookie, "user", method, body(pairs, victim)));
            EXPECT_EQ(reply["errno"], -1) << method << " with " << cookie;
            const std::string error = reply["error"];
            EXPECT_TRUE(error == refusalText(Refusal::signInFirst) ||
                        error == refusalText(Refusal::signInAgain) ||
                        error == refusalText(Refusal::notYourSession))
                << method << ": " << error;
        }
    }
    for (const auto& [controller, method, pairs] :
         {std::tuple<const char*, const char*, std::string>{"duplicate", "getData", ""},
          {"duplicate", "start", "&id=1&copyId=1"},
          {"deck", "save", "&card1=2040"},
          {"skill", "getUserSkills", ""},
          {"equipment", "getUserEquipments", ""}})
        EXPECT_EQ(parse(postWith(own, controller, method, body(pairs, victim)))["errno"], -1)
            << method;
    // An id given twice must name the session's player both times.
    EXPECT_EQ(parse(postWith(own, "user", "guide",
                             "&openId=" + victim + "&serverId=1&openId=" + attacker))["errno"],
              -1);
    EXPECT_EQ(parse(postWith(own, "user", "login", "&serverId=1"))["errno"], -1);

    // post() uses the named player's own session here. The guide still at 0 and the energy still
    // at 30 show that the refused guide and start requests left no trace.
    Json login = post("user", "login", body("", victim));
    ASSERT_EQ(login["errno"], 0) << login.dump();
    EXPECT_EQ(login["data"]["user_info"]["guide"], 0);
    EXPECT_EQ(login["data"]["user_info"]["energy"], 30);

    // openId names the player who asks and must match the session, while userid names the player
    // looked at. 2040 is the leader card newPlayer() gives by default.
    Json rival = post("user", "getDeckInfo", body("&userid=" + victim, attacker));
    EXPECT_EQ(rival["errno"], 0) << rival.dump();
    EXPECT_EQ(rival["data"]["deck_info"]["cards"][0], 2040);
}

TEST_F(SessionTest, SessionsOutliveARestartAndTheOldestAreLetGo) {
    const std::string id = signIn("restart-session");
    EXPECT_EQ(post("user", "checkUserExist", body("", id))["errno"], 0);
    // The restarted server gets the same data folder from options(), and _sessions belongs to the
    // fixture, so the old cookie is sent to the new server.
    stopServer();
    startServer();
    EXPECT_EQ(post("user", "checkUserExist", body("", id))["errno"], 0);
    // The newest sessions of an account are kept; the oldest beyond them are let go.
    const std::string oldest = _sessions[id];
    // Each sign-in replaces the entry in _sessions, which is why the first cookie was copied
    // beforehand. With that one the account has had nine sessions; the first must be gone and the
    // ninth must work.
    for (int i = 0; i < 8; ++i) signIn("restart-session");
    EXPECT_EQ(parse(postWith(oldest, "user", "checkUserExist", body("", id)))["errno"], -1);
    EXPECT_EQ(post("user", "checkUserExist", body("", id))["errno"], 0);
}

}  // namespace
}  // namespace tools_testing
