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
    EXPECT_EQ(post("ActivityClogin", "get_user_clogin_info", body("", id))["data"]["day"], 0)
        << "reading the state counts no login day";
    EXPECT_EQ(post("dev", "playerState", body("", id))["data"], first["data"]);

    const Json login = post("user", "login", body("", id))["data"];
    const Json after = post("dev", "playerState", body("", id))["data"];
    EXPECT_EQ(after, login);
    for (const char* key :
         {"user_info", "deck_info", "user_cards", "user_cards_shadow", "equipments_list",
          "skills_list", "user_items", "equipment_paper", "skill_block_list", "user_block_items"})
        EXPECT_TRUE(after.contains(key)) << key;

    EXPECT_EQ(postWith("", "dev", "playerState", body("", id))->status, 200);
    EXPECT_EQ(parse(postWith("", "dev", "playerState", body("", id)))["errno"], -1)
        << "no session, no state";
}

}  // namespace
}  // namespace tools_testing
