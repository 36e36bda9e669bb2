#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/skillScene/SkillSceneFixture.h"
#include "support/MutatedTexts.h"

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

}  // namespace
}  // namespace game_test
