/*
 * Checks how SkillVo is built, either from a JSON record or from an id that is looked up in the
 * skill configuration. Several fields have a second source that steps in when the first is absent
 * or 0.
 */
#include "game/model/SkillVo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/GameStateFixture.h"

namespace {

using game::model::SkillVo;
using Json = platform::Json;

class SkillVoTest : public game::testing::GameStateFixture {};

TEST_F(SkillVoTest, RecordCases) {
    struct Case {
        const char* source;
        double property;
        int32_t money;
        int32_t skillId;
    };
    // Property comes from a number, from the record's rate, or from baseProperty when there is no
    // property. Money 0 or absent gives way to money_base, as 0 does to 120 in the second case,
    // and skillId 0 or absent gives way to id.
    for (const Case& c : {
             Case{R"({"id": 5, "skillId": 3001, "property": 12.5, "money": 80})", 12.5, 80, 3001},
             Case{R"({"id": 5, "skillId": 3001, "property": {"rate": 30}, "money": 0,
                      "money_base": 120})",
                  30, 120, 3001},
             Case{R"({"id": 3002, "baseProperty": 44, "money_base": 7})", 44, 7, 3002},
             Case{R"({"id": 6, "skillId": 0, "property": {"rate": "15"}})", 15, 0, 6},
         }) {
        SkillVo skill(Json::parse(c.source));
        EXPECT_EQ(skill.property, c.property) << c.source;
        EXPECT_EQ(skill.money, c.money) << c.source;
        EXPECT_EQ(skill.skillId, c.skillId) << c.source;
    }
    // A property record without a rate gives NaN, which is unequal even to itself and so needs
    // isnan().
    EXPECT_TRUE(std::isnan(SkillVo(Json::parse(R"({"property": {"base": 3}})")).property));
}

TEST_F(SkillVoTest, TextsExperienceAndTemplateRows) {
    config().skill = Json::parse(R"({"name": "skill",
        "3001": {"id": 3001, "name": "Fire", "comment": "burns", "description": "unused",
                 "rarity": "D", "type": 2, "baseProperty": 40, "level": 1}})");
    // For a configuration row the description is taken from comment, not from the row's own
    // description.
    SkillVo row(3001);
    EXPECT_EQ(row.id, 3001);
    EXPECT_EQ(row.skillId, 3001);
    EXPECT_EQ(row.name, "Fire");
    EXPECT_EQ(row.description, "burns");
    EXPECT_EQ(row.rarity, "D");
    EXPECT_EQ(row.type, 2);
    EXPECT_EQ(row.property, 40);
    EXPECT_EQ(row.exp, 0);

    // A record's own description is used here, and its name stays unset although template 3001 has
    // one.
    SkillVo owned(Json::parse(R"({"id": 9, "skillId": 3001, "exp": 25, "description": "d",
                                  "belonging": 501})"));
    EXPECT_EQ(owned.exp, 25);
    EXPECT_EQ(owned.description, "d");
    EXPECT_EQ(owned.belonging, 501);
    EXPECT_FALSE(owned.name.has_value());
    EXPECT_EQ(SkillVo(404).id, 0);
}

}  // namespace
