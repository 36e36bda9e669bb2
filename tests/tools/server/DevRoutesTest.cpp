#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace tools_testing {
namespace {

class DevRoutesTest : public ServerFixture {};

// The player's stored state in the login data's shape, read without a login's effects: no
// login day is counted, and it needs the player's own session as every player route does.
TEST_F(DevRoutesTest, ThePlayerStateReadsTheLoginDataAndChangesNothing) {
    const std::string id = newPlayer("dev-state", "dev");
    const Json first = post("dev", "playerState", body("", id));
    ASSERT_EQ(first["errno"], 0) << first.dump();
    EXPECT_EQ(post("dev", "playerState", body("", id))["data"], first["data"]);
    EXPECT_EQ(post("ActivityClogin", "get_user_clogin_info", body("", id))["data"]["day"], 0)
        << "reading the state counts no login day";

    const Json login = post("user", "login", body("", id))["data"];
    const Json after = post("dev", "playerState", body("", id))["data"];
    for (const auto& [key, value] : login.items()) EXPECT_EQ(after[key], value) << key;
    for (const char* key :
         {"user_info", "deck_info", "user_cards", "user_cards_shadow", "equipments_list",
          "skills_list", "user_items", "equipment_paper", "skill_block_list", "user_block_items"})
        EXPECT_TRUE(after.contains(key)) << key;

    EXPECT_EQ(postWith("", "dev", "playerState", body("", id))->status, 200);
    EXPECT_EQ(parse(postWith("", "dev", "playerState", body("", id)))["errno"], -1)
        << "no session, no state";
}

// Beside the login data, each page's own answer as it would come now and the stored records
// of every group; reading them keeps nothing of what the answers would have kept (the ranking
// a first duel list joins, the welcome notice a first mail list adds, a day's turn).
TEST_F(DevRoutesTest, ThePlayerStateHoldsEveryPagesAnswerAndKeepsNoneOfIt) {
    const std::string id = newPlayer("dev-groups", "dev");
    const Json state = post("dev", "playerState", body("", id))["data"];
    const Json& groups = state["groups"];
    for (const char* group : {"missions", "meal", "steal", "login_days", "climb", "turntable",
                              "roller", "practice", "recruitment", "packs"})
        EXPECT_TRUE(groups[group].is_object()) << group << ": " << groups[group].dump();
    // The duel and the tourney open at level 5.
    EXPECT_TRUE(groups["duel"].is_null());
    EXPECT_TRUE(groups["tourney"].is_null());
    EXPECT_TRUE(groups["mail"]["0"]["list"].is_array());
    EXPECT_FALSE(groups["mail"]["0"]["list"].empty()) << "the welcome notice as a list shows it";
    for (const char* part : {"friends", "enemies", "messages"})
        EXPECT_TRUE(groups["friends"][part].is_object()) << part;
    EXPECT_FALSE(groups["missions"].contains("user_info")) << "the common part is left out";
    for (const char* key : {"duplicate", "duel", "daily_activity", "notices", "grudge", "annex",
                            "recruit", "bought_packs", "tourney"})
        EXPECT_TRUE(state["stored"].contains(key)) << key;
    EXPECT_TRUE(state["stored"]["notices"].is_null()) << "the welcome notice is not kept";
    EXPECT_EQ(post("dev", "playerState", body("", id))["data"], state);
    // The mail's own first list keeps the welcome notice.
    ASSERT_EQ(post("notice", "get_notice_list", body("&type=0", id))["errno"], 0);
    EXPECT_TRUE(post("dev", "playerState", body("", id))["data"]["stored"]["notices"].is_object());
}

}  // namespace
}  // namespace tools_testing
