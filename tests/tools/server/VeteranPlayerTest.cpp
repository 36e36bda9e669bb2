/*
 * Parses the veteran option, restarts the server with it, creates one player and checks that the
 * account already holds the cards, gear, items and history of long play. The login reply is
 * examined first, then the state that the dev route returns for the same player id. Everything
 * after the restart depends on that one player, so the steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ServerFixture.h"

namespace tools_testing {
namespace {

// "--new-player-veteran" makes the players created afterwards long-standing ones, through the
// server's own routes and grants: a state the server could have reached by play.
class VeteranPlayerTest : public ServerFixture {};

TEST_F(VeteranPlayerTest, ANewPlayerIsMadeALongStandingOneByTheServersOwnRoutes) {
    std::string error;
    // A seed follows the flag on purpose: if the flag consumed the next argument as its value,
    // "--seed" would be lost and the seed would not come out as 7.
    auto parsed =
        tools::server::ServerOptions::parse({"--new-player-veteran", "--seed", "7"}, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(parsed->newPlayerVeteran);
    EXPECT_EQ(parsed->seed, 7u) << "the option takes no value";
    EXPECT_FALSE(options().newPlayerVeteran);

    // The fixture's server runs with the option off, so it has to be stopped and started again
    // with a changed copy before the player is created.
    stopServer();
    auto o = options();
    o.newPlayerVeteran = true;
    startServer(o);
    // The making takes a few seconds, more under the sanitizers on a busy machine.
    _client->set_read_timeout(60, 0);
    // A name typed by the player (percent-encoded as the client sends it): "李娜".
    const std::string id = newPlayer("veteran", "%E6%9D%8E%E5%A8%9C");
    const Json login = post("user", "login", body("", id));
    ASSERT_EQ(login["errno"], 0) << login.dump();
    const Json& data = login["data"];
    EXPECT_EQ(data["user_info"]["name"], "李娜");
    EXPECT_EQ(data["user_info"]["level"], 36);
    EXPECT_EQ(data["user_info"]["vipLevel"], 7);
    EXPECT_EQ(data["user_info"]["guide"], 1) << "past the tutorial";

    ASSERT_EQ(data["user_cards"].size(), 60u);
    // A set drops repeats, so 60 entries here together with 60 cards above mean that no template
    // is owned twice.
    std::set<int64_t> templates;
    for (const Json& card : data["user_cards"]) {
        EXPECT_GE(card["level"].get<int64_t>(), 10) << card.dump();
        EXPECT_LE(card["level"].get<int64_t>(), 99) << card.dump();
        templates.insert(card["cardId"].get<int64_t>());
    }
    EXPECT_EQ(templates.size(), 60u) << "sixty different cards";
    int placed = 0, armed = 0;
    std::set<int64_t> lineUp;
    for (int place = 1; place <= 8; ++place) {
        // Zero marks an empty place. As templates are unique, each place matches at most one owned
        // card below, so eight armed matches mean one for each place.
        const int64_t cardId = data["deck_info"]["cardId" + std::to_string(place)];
        if (cardId) ++placed;
        lineUp.insert(cardId);
        for (const Json& card : data["user_cards"])
            if (card["cardId"] == cardId && card["weapon"] != 0 && card["BSkillId1"] != 0) ++armed;
    }
    EXPECT_EQ(placed, 8) << "a full line-up";
    // The battle's fighters are told apart by their card: eight of one card each.
    EXPECT_EQ(lineUp.size(), 8u) << "eight different cards";
    EXPECT_EQ(armed, 8) << "each wears a weapon and a skill";
    int strengthened = 0;
    for (const auto& [key, piece] : data["equipments_list"].items())
        if (piece["level"].get<int64_t>() > 10) ++strengthened;
    EXPECT_GE(strengthened, 20) << "the line-up's pieces";

    std::set<int64_t> kinds;
    int64_t boxes = 0;
    for (const auto& [key, item] : data["user_items"].items()) {
        kinds.insert(item["type"].get<int64_t>());
        // Adds up the amounts over all stacks of type 3, so 60 of one box and 40 of another would
        // pass.
        if (item["type"] == 3) boxes += item["num"].get<int64_t>();
    }
    EXPECT_EQ(kinds, (std::set<int64_t>{1, 3, 4, 5, 9, 10, 11, 12})) << "every kind of the table";
    EXPECT_GE(boxes, 100);

    const Json state = post("dev", "playerState", body("", id))["data"];
    const Json& stored = state["stored"];
    EXPECT_EQ(stored["grudge"]["friends"].size(), 5u);
    EXPECT_EQ(stored["grudge"]["enemies"].size(), 3u);
    EXPECT_FALSE(state["groups"]["mail"]["0"]["list"].empty()) << "the welcome notice";
    EXPECT_FALSE(state["groups"]["mail"]["1"]["list"].empty()) << "yesterday's tourney";
    EXPECT_GE(stored["tourney"]["yesterday"]["battles"].get<int64_t>(), 1);
    EXPECT_TRUE(stored["tourney"]["yesterday"]["awarded"].is_boolean());
    // Progress may sit in either number, so the sum is tested: level 0 with some experience
    // passes, and so does level 1 with none.
    EXPECT_GT(state["groups"]["practice"]["list"]["hp"]["level"].get<int64_t>() +
                  state["groups"]["practice"]["list"]["hp"]["exp"].get<int64_t>(),
              0)
        << "practice fed";
    EXPECT_FALSE(stored["bought_packs"].empty());
    int passed = 0;
    for (const auto& [key, mission] : stored["duplicate"]["missions"].items())
        if (mission["star"].get<int64_t>() > 0) ++passed;
    EXPECT_EQ(passed, 42) << "the stages of past days, up to the current one of eight rivals";
    // A smaller rank is a better one; 40 is the worst that passes.
    EXPECT_LT(state["groups"]["duel"]["rank_info"]["rank"].get<int64_t>(), 41)
        << "challenges won up the ranking";
    EXPECT_EQ(state["groups"]["login_days"]["day"], 7) << "six past days and today's";
}

}  // namespace
}  // namespace tools_testing
