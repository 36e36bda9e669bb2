/*
 * Checks DuplicateManager, which tracks the player's progress through missions grouped in areas.
 * setDuplicateData turns the server's list into records with a status, and updataDupData moves
 * those statuses on after a win, creating records for missions that newly come into view. Names,
 * types and limits come from a small configuration table set by the fixture. The area helper
 * writes an area's records as text, so one comparison covers ids, order and statuses.
 */
#include "game/managers/DuplicateManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ManagerFixture.h"

namespace game_testing {
namespace {

using game::managers::DuplicateManager;
using game::managers::StandIns;
using game::model::DuplicateVO;

// Three areas of 3, 3 and 2 missions; mission ids run on across areas.
Json duplicateTable() {
    // Keys are the mission ids as strings, the way JSON objects hold them.
    Json mission = Json::object();
    // Indexed by mission id; entry 0 is a filler because ids start at 1.
    const int areaOf[] = {0, 1, 1, 1, 2, 2, 2, 3, 3};
    // The last mission of each area, 3, 6 and 8, has type 3 with a limit of 3 plays; the others
    // have type 1 with a limit of 10.
    for (int id = 1; id <= 8; ++id) {
        mission[std::to_string(id)] = Json{{"id", id},
                                           {"area", areaOf[id]},
                                           {"type", id == 3 || id == 6 || id == 8 ? 3 : 1},
                                           {"name", "m" + std::to_string(id)},
                                           {"exp", 10 * id},
                                           {"award", Json::array()}};
    }
    return Json{{"name", "duplicate"},
                {"area",
                 {{"1", {{"number", 3}, {"name", "a1"}}},
                  {"2", {{"number", 3}, {"name", "a2"}}},
                  {"3", {{"number", 2}, {"name", "a3"}}}}},
                {"type", {{"1", {{"limit_times", 10}}}, {"3", {{"limit_times", 3}}}}},
                {"mission", mission}};
}

// A mission as the server sends it. A star of 0 means not passed yet, and the play limit follows
// from it: 3 once passed, 10 before.
Json pass(int id, int star, int times = 0) {
    return Json{{"id", id}, {"times", times}, {"star", star}, {"limit_times", star ? 3 : 10}};
}

class DuplicateManagerTest : public ManagerFixture {
protected:
    // The table goes in after the base class has set up, and before a test first touches the
    // manager.
    void SetUp() override {
        ManagerFixture::SetUp();
        game::tools::Config::gi().duplicate = duplicateTable();
    }

    static DuplicateManager& stages() { return DuplicateManager::gi(); }

    // "id:status" of each record of an area list, or "none".
    static std::string area(int32_t key) {
        // A null list means the area has no records at all, which the text keeps apart from an
        // empty list.
        auto* list = stages().getMissionDataByAid(key);
        if (!list) return "none";
        std::string text;
        for (const auto& record : *list)
            text += (text.empty() ? "" : " ") + std::to_string(record->id) + ":" +
                    std::to_string(record->status);
        return text;
    }
};

TEST_F(DuplicateManagerTest, StatusesFollowTheFirstMissionsNotPassed) {
    // Keys come in any order; areas are taken in ascending key order.
    stages().setDuplicateData(
        Json{{"2", {{"energy", 1}, {"missions", {pass(4, 0), pass(5, 0), pass(6, 0)}}}},
             {"1", {{"energy", 0}, {"missions", {pass(1, 3), pass(2, 2, 1), pass(3, 1)}}}}});
    // A passed mission has status 1, the first one not passed 2, the one after it 3, and those
    // further on 0. Area 1 is complete, so 2 and 3 fall on missions 4 and 5.
    EXPECT_EQ(area(1), "1:1 2:1 3:1");
    EXPECT_EQ(area(2), "4:2 5:3 6:0");
    EXPECT_EQ(DuplicateManager::areaOpenNum, 2);
    // One entry per area in ascending key order, so area 1's energy of 0 comes first although area
    // 2 was listed first.
    EXPECT_EQ(DuplicateManager::enegyArr, Json::array({0, 1}));
    EXPECT_EQ(stages().missionNum, 3);
    auto second = stages().getDuplicateVO(1, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "m2");
    EXPECT_EQ(second->times, 1);
    // The limit is the 3 sent with the mission, not the 10 its type has in the configuration.
    EXPECT_EQ(second->limit_time, 3);
    // Mission 4 exists but belongs to area 2, and the lookup stays within the area given.
    EXPECT_EQ(stages().getDuplicateVO(1, 4), nullptr);
}

TEST_F(DuplicateManagerTest, CompleteAndEmptyAreasOpenTheNext) {
    stages().setDuplicateData(Json{{"1", {{"missions", {pass(1, 1), pass(2, 1), pass(3, 1)}}}},
                                   {"2", {{"missions", Json::array()}}},
                                   {"3", {{"missions", {pass(7, 0)}}}}});
    EXPECT_EQ(DuplicateManager::areaOpenNum, 3);
    // An area sent without energy keeps its place as null, so positions still match areas.
    EXPECT_EQ(DuplicateManager::enegyArr, Json::array({nullptr, nullptr, nullptr}));
    // The argument is a position counted from 0, so 1 marks the second area.
    DuplicateManager::setEatEnergy(1);
    DuplicateManager::setEatEnergy(7);  // no such area: nothing
    EXPECT_EQ(DuplicateManager::enegyArr, Json::array({nullptr, 1, nullptr}));
}

TEST_F(DuplicateManagerTest, WinningTheSecondLastAndLastMissionOfAnArea) {
    stages().setDuplicateData(Json{{"1", {{"missions", {pass(1, 1), pass(2, 0), pass(3, 0)}}}}});
    EXPECT_EQ(area(1), "1:1 2:2 3:3");

    // The arguments are area, mission, stars, the mission's place in its area and its status
    // before the win. Mission 3 moves up to 2, and mission 4 has to be added in area 2, which had
    // no records.
    stages().updataDupData(1, 2, 3, 2, DuplicateVO::CURR);
    EXPECT_EQ(area(1), "1:1 2:1 3:2");
    EXPECT_EQ(area(2), "4:3");
    EXPECT_EQ(stages().getDuplicateVO(1, 2)->star, 3);
    EXPECT_EQ(stages().getDuplicateVO(1, 2)->times, 1);
    EXPECT_FALSE(DuplicateManager::lastWin);
    // Mission 4 was not in the server's data, so its limit comes from the configuration of type 1.
    EXPECT_EQ(stages().getDuplicateVO(2, 4)->limit_time, 10);

    // Winning the last mission carries both remaining statuses into area 2 and sets lastWin.
    stages().updataDupData(1, 3, 2, 3, DuplicateVO::CURR);
    EXPECT_EQ(area(1), "1:1 2:1 3:1");
    EXPECT_EQ(area(2), "4:2 5:3");
    EXPECT_TRUE(DuplicateManager::lastWin);
    EXPECT_EQ(DuplicateManager::areaOpenNum, 2);
    EXPECT_EQ(stages().missionNum, 3);
}

TEST_F(DuplicateManagerTest, WinningTheLastMissionOfTheLastAreaShowsNothingBeyond) {
    stages().setDuplicateData(Json{{"1", {{"missions", {pass(1, 1), pass(2, 1), pass(3, 1)}}}},
                                   {"2", {{"missions", {pass(4, 1), pass(5, 1), pass(6, 1)}}}},
                                   {"3", {{"missions", {pass(7, 1), pass(8, 0)}}}}});
    EXPECT_EQ(DuplicateManager::areaOpenNum, 3);
    // Mission 8 ends the last area, so no further area may appear and lastWin stays false.
    stages().updataDupData(3, 8, 2, 2, DuplicateVO::CURR);
    EXPECT_EQ(area(3), "7:1 8:1");
    EXPECT_EQ(area(4), "none");
    EXPECT_EQ(stages().getDuplicateVO(3, 8)->star, 2);
    EXPECT_FALSE(DuplicateManager::lastWin);
    EXPECT_EQ(DuplicateManager::areaOpenNum, 3);

    // The second-last mission of the last area has no mission two ahead either.
    DuplicateManager::resetInstance();
    // Starting from a new instance, only mission 8 is left to move up after mission 7 is won.
    stages().setDuplicateData(Json{{"3", {{"missions", {pass(7, 0), pass(8, 0)}}}}});
    stages().updataDupData(3, 7, 1, 1, DuplicateVO::CURR);
    EXPECT_EQ(area(3), "7:1 8:2");
    EXPECT_EQ(area(4), "none");
}

TEST_F(DuplicateManagerTest, WinningAPassedMissionAgain) {
    stages().setDuplicateData(Json{{"1", {{"missions", {pass(1, 3, 2), pass(2, 0)}}}}});
    // One star does not replace the three already earned, but the play is counted: 2 becomes 3.
    stages().updataDupData(1, 1, 1, 1, DuplicateVO::BOVER);
    EXPECT_EQ(stages().getDuplicateVO(1, 1)->star, 3);
    EXPECT_EQ(stages().getDuplicateVO(1, 1)->times, 3);
    stages().updataDupData(1, 1, 3, 1, DuplicateVO::BOVER);
    EXPECT_EQ(stages().getDuplicateVO(1, 1)->times, 3);  // at its limit
    EXPECT_EQ(area(1), "1:1 2:2");

    // With true the count is set to the value given; with false the value is added to it.
    stages().setDupTime(1, 1, 0, true);
    EXPECT_EQ(stages().getDuplicateVO(1, 1)->times, 0);
    stages().setDupTime(1, 1, 2, false);
    EXPECT_EQ(stages().getDuplicateVO(1, 1)->times, 2);
    stages().setDupTime(9, 1, 2, false);  // no such area: nothing
}

// Play counts at the top of the 32-bit range stay there (the sanitizer build checks for
// overflow); a count beyond it is read as the top, not wrapped.
TEST_F(DuplicateManagerTest, HugePlayCountsAreClamped) {
    constexpr int32_t top = INT32_MAX;
    Json huge = pass(3, 0);
    // Sent as a string and above 2147483647, to cover the conversion as well as the range.
    huge["times"] = "3000000000";
    stages().setDuplicateData(
        Json{{"1", {{"missions", {pass(1, 1, top), pass(2, 0, top), huge}}}}});
    EXPECT_EQ(stages().getDuplicateVO(1, 3)->times, top);
    stages().updataDupData(1, 2, 3, 2, DuplicateVO::CURR);
    EXPECT_EQ(stages().getDuplicateVO(1, 2)->times, top);
    stages().setDupTime(1, 1, top, false);
    EXPECT_EQ(stages().getDuplicateVO(1, 1)->times, top);
    // Only the 32-bit range is enforced, not zero: 2147483647 - 2147483648 gives -1.
    stages().setDupTime(1, 1, INT32_MIN, false);
    EXPECT_EQ(stages().getDuplicateVO(1, 1)->times, -1);
}

TEST_F(DuplicateManagerTest, ConfigurationLookups) {
    const Json& areas = stages().getAllAreaData();
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[2]["name"], "a3");
    // The same object is returned on a second call, so a reference to it stays usable.
    EXPECT_EQ(&stages().getAllAreaData(), &areas);
    EXPECT_EQ(stages().getAreaDupNum(2), 3);
    EXPECT_EQ(stages().getAreaDupNum(9), 0);
    EXPECT_EQ(stages().getMissionType(3)["limit_times"], 3);
    EXPECT_TRUE(stages().getMissionConfigData(99).is_null());
    // Both entries have id 4, one as a string: the types are matched loosely and the first entry
    // wins.
    const Json list = Json::parse(R"([{"id": "4", "n": 1}, {"id": 4, "n": 2}])");
    ASSERT_NE(DuplicateManager::getMissionData(list, 4), nullptr);
    EXPECT_EQ((*DuplicateManager::getMissionData(list, 4))["n"], 1);
    EXPECT_EQ(DuplicateManager::getMissionData(list, 5), nullptr);
    // NaN is unequal even to itself, so the starting value needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(DuplicateManager::CDTime));
}

TEST_F(DuplicateManagerTest, EnergyAndPowerChecksOpenTheBuyBackWindow) {
    std::vector<std::string> calls;
    StandIns::openWindow = [&](int32_t type) { calls.push_back("open " + std::to_string(type)); };
    StandIns::addPopUp = [&] { calls.push_back("popup"); };
    game::managers::UserInfo::gi().energy = 0;
    game::managers::UserInfo::gi().power = 3;
    EXPECT_FALSE(DuplicateManager::checkHasEnergy());
    EXPECT_TRUE(DuplicateManager::checkHasPower());
    // Energy opens window type 1 and power type 2; the check that passed adds no call.
    EXPECT_EQ(calls, (std::vector<std::string>{"open 1", "popup"}));
    calls.clear();
    game::managers::UserInfo::gi().energy = 5;
    game::managers::UserInfo::gi().power = 0;
    EXPECT_TRUE(DuplicateManager::checkHasEnergy());
    EXPECT_FALSE(DuplicateManager::checkHasPower());
    EXPECT_EQ(calls, (std::vector<std::string>{"open 2", "popup"}));
}

}  // namespace
}  // namespace game_testing
