/*
 * Fetches the activity list over the fixture's server and checks its shape, its order and who is
 * refused. A reply carries its outcome in errno, 0 with the list as data and -1 for a refusal,
 * while the last check calls the list builder directly, with a default ConfigFiles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerFixture.h"
#include "tools/server/ActivityRoutes.h"

namespace tools_testing {
namespace {

class ActivityRoutesTest : public ServerFixture {};

TEST_F(ActivityRoutesTest, TheListIsAnArrayOfTheGeneratedActivitiesInDisplayOrder) {
    const std::string id = newPlayer("activities", "act");
    const Json reply = post("activity", "activityList", body("", id));
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& list = reply["data"];
    ASSERT_TRUE(list.is_array()) << "the data is the list itself, without the common part";
    std::vector<std::string> types;
    for (const auto& entry : list) {
        for (const char* key : {"name", "desc", "time"}) {
            ASSERT_TRUE(entry.contains(key) && entry[key].is_string()) << entry.dump();
            EXPECT_FALSE(entry[key].get<std::string>().empty()) << key;
        }
        // The dumped type keeps its JSON form: the number 2 gives 2, while a string would keep its
        // quotes and fail the comparison. An entry without a type still takes its place as "none".
        types.push_back(entry.contains("type") ? entry["type"].dump() : "none");
    }
    EXPECT_EQ(types, (std::vector<std::string>{"2", "3", "4", "5", "none", "99"}));
    EXPECT_EQ(post("activity", "activityList", body("", id))["data"], list)
        << "the same every time";
}

TEST_F(ActivityRoutesTest, OnlyASignedInPlayerGetsTheList) {
    // The account is signed in, but newPlayer was not called for it.
    const std::string account = signIn("no-player-yet");
    Json reply = post("activity", "activityList", body("", account));
    EXPECT_EQ(reply["errno"], -1);
    reply = parse(postWith("", "activity", "activityList", body("", account)));
    EXPECT_EQ(reply["errno"], -1) << "no session";
    // Content without the file, or with a list that is no array, announces nothing.
    EXPECT_EQ(tools::server::ActivityRoutes::activityList(tools::server::ConfigFiles()),
              Json::array());
}

}  // namespace
}  // namespace tools_testing
