#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerFixture.h"

namespace tools_testing {
namespace {

// "--new-player-guide" starts the players created afterwards at a tutorial value: tests that are
// not about the tutorial take their new players past it.
class NewPlayerGuideOptionTest : public ServerFixture {};

TEST_F(NewPlayerGuideOptionTest, NewPlayersStartAtTheGivenTutorialValue) {
    std::string error;
    auto parsed = tools::server::ServerOptions::parse({"--new-player-guide", "1"}, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->newPlayerGuide, 1);
    for (const auto& bad : std::vector<std::string>{"-1", "8", "x", ""})
        EXPECT_FALSE(tools::server::ServerOptions::parse({"--new-player-guide", bad}, error))
            << bad;

    const std::string before = newPlayer("plain", "plain");
    EXPECT_EQ(post("user", "login", body("", before))["data"]["user_info"]["guide"], 0);
    stopServer();
    auto o = options();
    o.newPlayerGuide = parsed->newPlayerGuide;
    startServer(o);
    const std::string id = newPlayer("guided", "guided");
    const Json login = post("user", "login", body("", id));
    EXPECT_EQ(login["data"]["user_info"]["guide"], 1);
    // A player started past the tutorial holds what the tutorial's end grants: two more cards,
    // and the leader wears the starting weapon.
    const Json plain = post("user", "login", body("", before));
    EXPECT_EQ(login["data"]["user_cards"].size(), plain["data"]["user_cards"].size() + 2);
    int worn = 0;
    for (const Json& card : login["data"]["user_cards"])
        if (card.value("weapon", Json(0)) == 1) ++worn;
    EXPECT_EQ(worn, 1);
}

}  // namespace
}  // namespace tools_testing
