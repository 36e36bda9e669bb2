#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include "tools/server/BattleFighters.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/FormParams.h"
#include "tools/server/NewPlayer.h"
#include "tools/server/RewardGrant.h"
#include "tools/server/SkillRoutes.h"

namespace tools_testing {
namespace {

using Json = nlohmann::ordered_json;
using tools::server::BattleFighters;
using tools::server::SkillRoutes;

const tools::server::ConfigFiles& config() {
    static const tools::server::ConfigFiles files(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                                  "config");
    return files;
}

// A held value as the skill list keeps it: a number, or {"rate": n} for a strengthening skill.
int64_t valueOf(const Json& property) {
    return property.is_object() ? property["rate"].get<int64_t>() : property.get<int64_t>();
}

// Every skill of the generated table has one value: its description names it, every way of
// gaining it starts it there (as the skill window shows it), the battle counts it, and a
// strengthening steps on from it.
TEST(SkillValuesTest, EverySkillHasOneValueFromItsDescriptionToItsBattleAndItsStrengthening) {
    std::string error;
    const Json player = tools::server::NewPlayer::create(config(), 1, 1, "p", 2040, 0, error);
    ASSERT_TRUE(error.empty()) << error;
    const Json& table = config().table("skill");
    const std::regex percent(".*?([0-9]+)%。");
    int checked = 0;
    for (const auto& [key, row] : table.items()) {
        if (!row.is_object()) continue;
        const int64_t skillId = row["id"];
        const int64_t type = row["type"];
        const int64_t value = SkillRoutes::templateValue(config(), skillId);
        EXPECT_EQ(value, std::max<int64_t>(type == 3 ? 1 : 0, row["baseProperty"].get<int64_t>()))
            << skillId;
        // The description names a strengthening skill's percent.
        if (type == 3) {
            std::smatch m;
            const std::string comment = row["comment"];
            ASSERT_TRUE(std::regex_match(comment, m, percent)) << comment;
            EXPECT_EQ(std::stoll(m[1]), value) << comment;
        }
        // Won, merged, granted or a new player's: each way makes the piece at the value.
        Json state = player;
        const Json won = tools::server::NewPlayer::skillPiece(config(), 900, skillId);
        EXPECT_EQ(valueOf(won["property"]), value) << skillId;
        EXPECT_EQ(won["property"].is_object(), type == 3) << skillId;
        const Json granted =
            tools::server::RewardGrant::grant(config(), state, "skill", skillId, 1, 0);
        ASSERT_FALSE(granted.is_null()) << skillId;
        Json& piece = state["skills_list"].back();
        EXPECT_EQ(piece["skillId"], skillId);
        EXPECT_EQ(piece["property"], won["property"]) << skillId;

        // Worn by the leader, the battle counts that value.
        Json& leader = state["user_cards"][0];
        leader["skillId"] = 0;  // its talent out of the way
        const auto practice = BattleFighters::practiceBonus(config(), state);
        const auto bare = *BattleFighters::ofCard(config(), state, leader, practice);
        leader["BSkillId1"] = piece["id"];
        piece["belonging"] = leader["cid"];
        const auto worn = *BattleFighters::ofCard(config(), state, leader, practice);
        if (type == 3) {
            const int64_t attr = row["attr"];
            const int64_t before[] = {0, bare.hp, bare.atk, bare.def, bare.wis};
            const int64_t after[] = {0, worn.hp, worn.atk, worn.def, worn.wis};
            EXPECT_EQ(after[attr], before[attr] + before[attr] * value / 100) << skillId;
        } else {
            ASSERT_EQ(worn.skills.size(), bare.skills.size() + 1) << skillId;
            EXPECT_EQ(worn.skills.back().baseProperty, value) << skillId;
        }

        // A certain strengthening (fed an A skill) steps on from it.
        const int64_t pieceId = piece["id"];
        Json fodder = tools::server::NewPlayer::skillPiece(config(), 901, skillId);
        fodder["rarity"] = "A";
        state["skills_list"].push_back(fodder);
        state["user_info"]["coin"] = 1000000;
        tools::server::FormParams params;
        ASSERT_TRUE(params.addEncoded("id=" + std::to_string(pieceId) + "&skillId_1=901"));
        const auto reply = SkillRoutes::strengthen(config(), 1, params, state, 0);
        ASSERT_EQ(reply.errnoValue, 0) << skillId << " " << reply.error;
        ASSERT_EQ(reply.data["result"], 1) << skillId;
        const int64_t step =
            type == 3
                ? 1
                : std::max<int64_t>(
                      1, static_cast<int64_t>(std::floor(row["baseProperty"].get<double>() / 10)));
        EXPECT_EQ(valueOf(reply.data["skill_info"]["property"]), value + step) << skillId;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace tools_testing
