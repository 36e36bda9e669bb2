#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace tools_testing {
namespace {

class StageRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("stages", "stages");
    }

    Json getData() {
        Json reply = post("duplicate", "getData", body("", id));
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        return reply["data"];
    }
    Json start(int64_t mission, int64_t area) {
        return post("duplicate", "start",
                    body("&id=" + std::to_string(mission) + "&copyId=" + std::to_string(area), id));
    }
    // (id, star) of each mission of an area's list.
    static std::vector<std::pair<int64_t, int64_t>> missions(const Json& data, const char* area) {
        std::vector<std::pair<int64_t, int64_t>> list;
        for (const auto& m : data["duplicateList"][area]["missions"])
            list.emplace_back(m["id"].get<int64_t>(), m["star"].get<int64_t>());
        return list;
    }

    // The current mission (the first without stars) and its area.
    std::pair<int64_t, int64_t> current() {
        const Json data = getData();
        for (const auto& [key, entry] : data["duplicateList"].items())
            for (const auto& m : entry["missions"])
                if (m["star"].get<int>() == 0) return {m["id"].get<int64_t>(), std::stoll(key)};
        return {0, 0};
    }

    std::string id;
};

TEST_F(StageRoutesTest, ANewPlayerSeesTheFirstMissionAndTheNext) {
    const Json data = getData();
    EXPECT_FALSE(data.contains("batch_cooldown"));
    ASSERT_EQ(data["duplicateList"].size(), 1u);
    const Json& area = data["duplicateList"]["1"];
    EXPECT_EQ(area["energy"], 0);
    ASSERT_EQ(area["missions"].size(), 2u);
    const Json& first = area["missions"][0];
    EXPECT_EQ(first["star"], 0);
    EXPECT_EQ(first["times"], 0);
    EXPECT_GT(first["limit_times"].get<int>(), 0);
    EXPECT_EQ(area["missions"][1]["id"], first["id"].get<int>() + 1);
    EXPECT_TRUE(data.contains("user_info"));
}

TEST_F(StageRoutesTest, AWonBattleOpensTheNextMission) {
    const int64_t first = getData()["duplicateList"]["1"]["missions"][0]["id"].get<int64_t>();
    const Json reply = start(first, 1);
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& data = reply["data"];
    EXPECT_EQ(data["battle"]["result"], true);
    const int64_t stars = data["battle"]["star"].get<int64_t>();
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    const Json& units = data["battle"]["record"]["unit_init"];
    ASSERT_EQ(units["attack"].size(), 3u);  // the new player's line-up
    for (const char* key : {"cardId", "hp", "will", "rarity", "skill", "index"})
        EXPECT_TRUE(units["attack"][0].contains(key)) << key;
    EXPECT_FALSE(units["defense"].empty());
    EXPECT_TRUE(data["award"].is_array());
    EXPECT_TRUE(data["block"].is_array());
    EXPECT_EQ(data["user_info"]["energy"], 29);

    const Json after = getData();
    EXPECT_EQ(missions(after, "1"), (std::vector<std::pair<int64_t, int64_t>>{
                                        {first, stars}, {first + 1, 0}, {first + 2, 0}}));
    EXPECT_EQ(after["duplicateList"]["1"]["missions"][0]["times"], 1);
    // The award's items are the player's now.
    const Json login = post("user", "login", body("", id))["data"];
    for (const auto& entry : data["award"])
        EXPECT_TRUE(login["user_items"].contains(std::to_string(entry["id"].get<int>())));
}

TEST_F(StageRoutesTest, WinningAnAreasLastMissionShowsTheNextArea) {
    for (int fights = 0; fights < 40; ++fights) {
        const Json data = getData();
        if (data["duplicateList"].contains("2") &&
            data["duplicateList"]["2"]["missions"][0]["star"].get<int>() == 0 &&
            missions(data, "1").back().second > 0)
            break;
        const auto [current, area] = this->current();
        ASSERT_EQ(start(current, area)["errno"], 0);
    }
    const Json data = getData();
    ASSERT_TRUE(data["duplicateList"].contains("2"));
    const auto second = missions(data, "2");
    ASSERT_EQ(second.size(), 2u);  // current and shown
    EXPECT_EQ(second[0].second, 0);
    EXPECT_EQ(second[0].first, missions(data, "1").back().first + 1);
}

TEST_F(StageRoutesTest, RefusedStartsChangeNothing) {
    const int64_t first = getData()["duplicateList"]["1"]["missions"][0]["id"].get<int64_t>();
    for (const std::string& pairs :
         {std::string("&id=") + std::to_string(first + 1) + "&copyId=1",  // shown, not open
          std::string("&id=") + std::to_string(first) + "&copyId=2",      // wrong area
          std::string("&id=x&copyId=1"), std::string("&copyId=1"),
          std::string("&id=99999&copyId=1")}) {
        const Json reply = post("duplicate", "start", body(pairs, id));
        EXPECT_EQ(reply["errno"], -1) << pairs;
        EXPECT_FALSE(reply["error"].get<std::string>().empty());
    }
    const Json login = post("user", "login", body("", id))["data"];
    EXPECT_EQ(login["user_info"]["energy"], 30);
    EXPECT_EQ(missions(getData(), "1")[0].second, 0);
}

TEST_F(StageRoutesTest, DailyLimitAndEnergy) {
    const Json data = getData();
    const int64_t first = data["duplicateList"]["1"]["missions"][0]["id"].get<int64_t>();
    const int limit = data["duplicateList"]["1"]["missions"][0]["limit_times"].get<int>();
    for (int i = 0; i < limit; ++i) ASSERT_EQ(start(first, 1)["errno"], 0) << i;
    EXPECT_EQ(start(first, 1)["errno"], -1);
    // Fight on until the energy runs out.
    for (int fights = limit; fights < 30; ++fights) {
        const auto [mission, area] = current();
        const Json reply = start(mission, area);
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
    }
    const auto [mission, area] = current();
    const Json refused = start(mission, area);
    EXPECT_EQ(refused["errno"], -1);
    EXPECT_NE(refused["error"].get<std::string>().find("energy"), std::string::npos);
}

}  // namespace
}  // namespace tools_testing
