/*
 * Tests the player's skill list and the upgrade table. The fixture loads a small skill table and
 * seven owned skills, and the tests then filter, sort, count, change and remove them through
 * SkillManager. Ids arrive as numbers or as text and must match either way. SkillUpgradeManager is
 * tested apart, since it takes its costs and rates from the configuration when first used.
 */
#include "game/managers/SkillManager.h"

#include <gtest/gtest.h>

#include "game/GameStateFixture.h"
#include "platform/Trace.h"

namespace {

using game::Const;
using game::managers::SkillManager;
using game::managers::SkillUpgradeManager;
using Json = platform::Json;

class SkillManagerTest : public game::testing::GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        // The table mixes shapes on purpose: "name" is not a skill record, and the entry under key
        // "7" has the id "3003" as text, so a lookup must go by the id field and not by the key.
        config().skill = Json::parse(R"({"name": "skill",
            "3001": {"id": 3001, "name": "Fire", "rarity": "A", "baseProperty": 10},
            "3002": {"id": 3002, "name": "Ice", "rarity": "D", "baseProperty": 20},
            "7": {"id": "3003", "name": "Keyed apart", "rarity": "B"}})");
        // Skills 3004 and 3005 are owned but absent from the table. A belonging other than 0 marks
        // a worn skill, here ids 2, 4 and 7.
        SkillManager::gi().initAllSkills(Json::parse(R"([
            {"id": 1, "skillId": 3001, "rarity": "A", "belonging": 0},
            {"id": 2, "skillId": 3002, "rarity": "D", "belonging": 501},
            {"id": 3, "skillId": 3001, "rarity": "C", "belonging": 0},
            {"id": 4, "skillId": 3004, "rarity": "B", "belonging": 502},
            {"id": 5, "skillId": 3002, "rarity": "D", "belonging": 0},
            {"id": 6, "skillId": 3005, "rarity": "X", "belonging": 0},
            {"id": 7, "skillId": 3002, "rarity": "D", "belonging": 501}])"));
    }
    static std::vector<int32_t> ids(const std::vector<SkillManager::SkillRef>& list) {
        std::vector<int32_t> out;
        for (const auto& s : list) out.push_back(s->id);
        return out;
    }
};

// The picture pre-load's list: every skill owned, worn or not, once.
TEST_F(SkillManagerTest, OwnedSkillsAreListedOnce) {
    // The seven records name 3001 twice and 3002 three times, which leaves four distinct values.
    EXPECT_EQ(Const::userSkills, (std::vector<int32_t>{3001, 3002, 3004, 3005}));
}

TEST_F(SkillManagerTest, OfficeListsFilteredAndSorted) {
    struct Case {
        int32_t kind, skillId;
        bool excludeWorn, excludeId;
        std::vector<int32_t> ids;
    };
    // Setting excludeWorn also turns the order of the unworn skills round, to "D", "C", "A", then
    // other codes. It leaves out the named skill as well, even with excludeId false: the third
    // case names skill 1 and expects 5 ("D"), 3 ("C") and 6 ("X"). With excludeWorn false the worn
    // skills stay in front, and excludeId alone removes the named one. Kind 1 yields an empty
    // list.
    for (const Case& c : {
             // Worn first, the higher card id first (two skills of one card keep their order),
             // then unworn by code: other 0, "A", "C", "D".
             Case{0, 0, false, false, {4, 2, 7, 6, 1, 3, 5}},
             // Upgrade feed: neither the skill itself nor worn ones; "D" first.
             Case{0, 5, true, true, {3, 1, 6}},
             Case{0, 1, true, false, {5, 3, 6}},
             Case{0, 1, false, true, {4, 2, 7, 6, 3, 5}},
             Case{1, 0, false, false, {}},
         }) {
        EXPECT_EQ(
            ids(SkillManager::gi().getTypeSkill(c.kind, c.skillId, c.excludeWorn, c.excludeId)),
            c.ids)
            << c.skillId << c.excludeWorn << c.excludeId;
    }
    EXPECT_EQ(ids(SkillManager::gi().getAllSkills()), (std::vector<int32_t>{4, 2, 7, 6, 1, 3, 5}));
}

TEST_F(SkillManagerTest, CountsLookupsAndChanges) {
    auto& skills = SkillManager::gi();
    // Counts owned records by skillId: ids 1 and 3 share 3001, and ids 2, 5 and 7 share 3002. A
    // type nobody owns still gets an entry, with 0.
    skills.countSameSkillType(Json::array({3001, 3002, 3009}));
    EXPECT_EQ(skills.skillType, (std::map<int32_t, int32_t>{{3001, 2}, {3002, 3}, {3009, 0}}));
    skills.skillType.clear();
    skills.addSkillInfo(Json{{"id", 8}, {"skillId", 3006}});
    skills.addSkillInfo(Json{{"id", 9}, {"skillId", 3006}});
    // The map was cleared, so this 2 comes from the two additions alone.
    EXPECT_EQ(skills.skillType[3006], 2);

    // An owned skill's id is tried first: 3 finds the third record, whose skillId is 3001. The
    // table is the fallback.
    EXPECT_EQ(skills.getSkillVo(3)->skillId, 3001);
    auto fromTable = skills.getSkillVo(3002);  // no owned skill has that id
    ASSERT_NE(fromTable, nullptr);
    EXPECT_EQ(fromTable->name, "Ice");
    EXPECT_EQ(skills.getConfigSkillVOById(3003)->name, "Keyed apart");
    EXPECT_EQ(skills.getConfigSkillVOById(4040), nullptr);
    EXPECT_EQ(skills.getSkillInfo(99), nullptr);

    // The text id "3" must find the record whose id is the number 3.
    skills.changeSkillVO(Json{{"id", "3"}, {"skillId", 3001}, {"level", 4}});
    EXPECT_EQ(skills.getSkillVo(3)->level, 4);
    // An unknown id is neither an error nor an addition; the size check below would notice an
    // extra record.
    skills.changeSkillVO(Json{{"id", 99}});
    skills.deleteSkills(Json::array({1, 99, 5}));
    skills.deleteASkill(6);
    // Seven skills plus two added make nine; ids 1, 5 and 6 go, and the unknown 99 removes
    // nothing.
    EXPECT_EQ(skills.allSkill.size(), 6u);
    EXPECT_EQ(skills.getSkillInfo(1), nullptr);
    EXPECT_EQ(skills.skillType[3006], 2);  // removals do not count down
}

TEST_F(SkillManagerTest, ASaleTakesOneSkillForEveryTimeItsIdIsNamed) {
    auto& skills = SkillManager::gi();
    skills.initAllSkills(Json::parse(
        R"([{"id": 1, "n": "a"}, {"id": 2}, {"id": "1", "n": "b"}, {"id": 1.0, "n": "c"}, {"n": "d"}])"));
    // Each named id removes at most one record, the first that still matches. 1 takes "a", the
    // text "1" takes "b", 7 finds nothing and 2 takes its own record. "c" stays because 1 was
    // named only twice, and "d" has no id to match.
    skills.deleteSkills(Json::parse(R"([1, "1", 7, 2])"));
    EXPECT_EQ(skills.allSkill, Json::parse(R"([{"id": 1.0, "n": "c"}, {"n": "d"}])"));
}

TEST_F(SkillManagerTest, RefreshedListAndKinds) {
    auto& skills = SkillManager::gi();
    int calls = 0;
    skills.refreshCallBack = [&] { ++calls; };
    skills.refreshAllSkills(Json::parse(R"({"skills_list": [{"id": 1}]})"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(skills.allSkill.size(), 1u);
    // The callback is dropped after one call, so whoever wants the next refresh must set it again.
    EXPECT_FALSE(skills.refreshCallBack);
    // A success without the list keeps the held one.
    platform::TraceCapture trace;
    skills.refreshAllSkills(Json::object());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(skills.getAllSkills().size(), 1u);
    // The missing key is reported in the trace, so the ignored reply does not go unnoticed.
    EXPECT_TRUE(trace.contains("skills_list"));

    EXPECT_EQ(SkillManager::getSkillType(1), "aloneattack");
    EXPECT_EQ(SkillManager::getSkillType(2), "groupattack");
    EXPECT_EQ(SkillManager::getSkillType(3), "selfgain");
    // A kind outside the three named ones gives an empty string.
    EXPECT_EQ(SkillManager::getSkillType(4), "");
}

TEST_F(SkillManagerTest, UpgradeCostAndRateFromTheTableAtFirstUse) {
    config().skill_level = Json::parse(R"({"name": "skill_level",
        "type": {"A": {"1": {"cost": 100}, "2": {"cost": "250"}}},
        "rate": {"A": {"B": 40}}})");
    // The first gi() call reads the table, so the configuration must be filled before it.
    // Replacing skill_level afterwards leaves the costs as they were.
    auto& upgrade = SkillUpgradeManager::gi();
    config().skill_level = Json::object();  // a later refresh does not reach it
    EXPECT_EQ(upgrade.getSkillUpCost("A", 1), 100);
    // The cost is the text "250" in the table and must still come out as a number.
    EXPECT_EQ(upgrade.getSkillUpCost("A", 2), 250);
    // Type "B" has no costs, and a missing entry reads as 0; the same holds for the missing rate
    // below.
    EXPECT_EQ(upgrade.getSkillUpCost("B", 1), 0);
    EXPECT_EQ(upgrade.getSkillSuccPer("A", "B"), 40);
    EXPECT_EQ(upgrade.getSkillSuccPer("A", "D"), 0);
}

}  // namespace
