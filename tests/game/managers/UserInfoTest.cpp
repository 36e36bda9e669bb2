/*
 * Checks how UserInfo stores the player's values and which of them it passes on to the header. A
 * HeaderLog installed as the header records the calls as text, so stored fields and calls can be
 * compared separately. UserInfo::gi() is shared, so the game is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "game/RunState.h"
#include "game/managers/UserInfo.h"
#include "game/net/NetFixture.h"

namespace game_test {
namespace {

using game::managers::UserInfo;
using platform::Json;

class UserInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetGame();
        game::ui::baseUI::IMainHeader::install(&header);
    }
    void TearDown() override { game::resetGame(); }
    HeaderLog header;
};

TEST_F(UserInfoTest, SettersPushToTheHeaderOnlyWhenAskedButSilverAndNameAlways) {
    UserInfo& user = UserInfo::gi();
    user.setGold(500, false);
    user.setLevel(3, false);
    user.setEnergyRT(10, 100, false);
    EXPECT_EQ(user.coin, 500);
    EXPECT_EQ(user.enall_recover_time, 100);
    // The fields have changed while the log is empty: false holds back only the call to the
    // header.
    EXPECT_TRUE(header.calls.empty());
    user.setSilver(70);
    user.setName("名字");
    user.setPower(4, true);
    user.setPowerRT(5, 50, true);
    EXPECT_EQ(header.calls, (std::vector<std::string>{"silver 70", "newName 名字", "userPower 4",
                                                      "powerRT 5 50"}));
    header.calls.clear();
    user.setExp(9, false);
    user.setEnergy(8, false);
    // setBaseInfo() sends what the fields hold, so the gold and level stored silently above reach
    // the header only now.
    user.setBaseInfo();
    // The level goes before the experience, whose bar measures the level's need.
    EXPECT_EQ(header.calls, (std::vector<std::string>{"gold 500", "level 3", "exp 9", "physical 8",
                                                      "userPower 4"}));
}

TEST_F(UserInfoTest, LoginDataFillsKnownFieldsOnly) {
    UserInfo& user = UserInfo::gi();
    // Values are converted to the field's type: the text "40" becomes 40, camp 2.9 loses its
    // fraction, a null level leaves 0, and the number in last_salary is kept as text.
    user.setData(Json::parse(R"({"userid": 12, "name": "a&b", "coin": "40", "camp": 2.9,
        "level": null, "unknown": 5, "last_salary": 1700000000})"));
    EXPECT_EQ(user.userid, 12);
    EXPECT_EQ(user.name, "a&b");
    EXPECT_EQ(user.coin, 40);
    EXPECT_EQ(user.camp, UserInfo::CAMP_HZ);
    EXPECT_EQ(user.level, 0);
    EXPECT_EQ(user.last_salary, "1700000000");
    const Json energy = Json::parse(R"({"next_recover_time": 3, "all_recover_time": "30"})");
    const Json power = Json::object();
    user.setRecoverTime(&energy, &power);
    EXPECT_EQ(user.energy_recover_time, 3);
    EXPECT_EQ(user.enall_recover_time, 30);
    EXPECT_EQ(user.powall_recover_time, 0);
    EXPECT_TRUE(header.calls.empty());
    user.initFormationArr(Json::parse(R"({"f3": 1, "f1": 1})"));
    // The keys are kept, not their values, in the order in which the object lists them.
    EXPECT_EQ(user.formationArr, (std::vector<std::string>{"f3", "f1"}));
    user.initFormationArr(Json::object());
    EXPECT_TRUE(user.formationArr.empty());
}

}  // namespace
}  // namespace game_test
