#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/HeldState.h"
#include "game/gameScene/skillScene/SkillSceneFixture.h"
#include "support/MutatedTexts.h"
#include "support/WrongTypedMembers.h"

namespace game_test {
namespace {

// The strengthening reply damaged a thousand ways, huge and deeply nested: every reply is read
// without a fault, the result view shows a level and a value, and the target stays a skill of
// the store or as it was.
TEST_F(SkillSceneFixture, TheStrengtheningReplyReadsWhateverComes) {
    auto* scene = upgrade(207);
    std::vector<Json> replies;
    for (const char* valid :
         {R"({"result": 1, "skill_info": {"id": 207, "skillId": 507, "level": 2, "type": 3,
              "property": {"rate": 13}}, "rate": 50})",
          R"({"result": 0, "skill_info": {"id": 207, "level": 1, "property": 12}})"})
        for (const auto& text : testing_support::mutatedTexts(valid, 4000, 58)) {
            Json parsed = Json::parse(text, nullptr, false);
            if (!parsed.is_discarded()) replies.push_back(std::move(parsed));
        }
    // Far deeper than a reply can be (the reader refuses nesting past 64 levels), and still
    // within what the sanitizer build's stack holds while a reply is copied.
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "[";
    for (int i = 0; i < 1000; ++i) deep += "]";
    replies.push_back(Json{{"result", 1}, {"skill_info", Json::parse(deep)}});
    replies.push_back(Json{{"result", 1}, {"skill_info", {{"property", Json::parse(deep)}}}});
    replies.push_back(Json{
        {"result", 1e300},
        {"skill_info",
         {{"id", std::string(1 << 20, '7')}, {"level", -1e300}, {"property", {{"rate", 1e300}}}}}});
    ASSERT_GT(replies.size(), 800u);
    for (const Json& reply : replies) {
        scene->onStrenSucc(reply);
        ASSERT_TRUE(scene->upResult()->visible());
        for (auto* plate : {scene->lvItem2(), scene->proItem2()}) {
            const std::string text = plate->textTf()->text();
            ASSERT_FALSE(text.empty()) << reply.dump().substr(0, 200);
            ASSERT_EQ(text.find("NaN"), std::string::npos) << reply.dump().substr(0, 200);
        }
        scene->goonUpgrade();
    }
    ASSERT_NE(skill(207), nullptr);
    EXPECT_TRUE(owned(207));
}

// A strengthening reply whose members come with other types leaves the skills as the valid
// reply left them, and so do the skill and piece lists' refreshes.
TEST_F(SkillSceneFixture, WrongTypedMembersOfTheSkillRepliesKeepTheSkills) {
    auto* scene = upgrade(207);
    const Json valid = Json::parse(R"({"result": 1, "skill_info": {"id": 207, "skillId": 507,
        "level": 2, "type": 3, "name": "Ward", "property": {"rate": 13}}, "rate": 50})");
    auto read = [scene](const Json& reply) {
        scene->goonUpgrade();
        scene->onStrenSucc(reply);
    };
    read(valid);
    const Json held = game::testing::heldState();
    platform::TraceCapture quiet;
    for (const auto& [where, reply, lacking] : testing_support::wrongTypedMembers(valid)) {
        read(valid);
        read(reply);
        EXPECT_EQ(game::testing::heldState(), held) << where;
        EXPECT_EQ(skill(207)->level, 2) << where;
    }

    auto& skills = game::managers::SkillManager::gi();
    auto& pieces = game::managers::EquipmentManager::gi();
    const Json lists = Json::parse(R"({"skills_list": [{"id": 9, "skillId": 509}],
        "equipments_list": {"5": {"id": 5, "eqTypeId": 2001}}})");
    skills.refreshAllSkills(lists);
    pieces.refreshAllEquipment(lists);
    const Json refreshed = game::testing::heldState();
    testing_support::MemberKinds kinds;
    kinds.whole = {"/equipments_list"};
    for (const auto& [where, reply, lacking] : testing_support::wrongTypedMembers(lists, kinds)) {
        skills.refreshAllSkills(reply);
        pieces.refreshAllEquipment(reply);
        EXPECT_EQ(game::testing::heldState(), refreshed) << where;
    }
}

}  // namespace
}  // namespace game_test
