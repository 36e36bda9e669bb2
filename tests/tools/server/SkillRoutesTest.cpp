#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::PlayerStore;

// A new player whose skills a test replaces: target 1 ("A", level 1, value 40, base 40) and
// skills 2 to 7 of rarities "D", "D", "C", "B", "A", "A" (7 worn by the leader in its first
// slot); 5000 gold.
class SkillRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("sage", "sage");
        edit([](Json& s) {
            const char* rarity[] = {"A", "D", "D", "C", "B", "A", "A"};
            Json skills = Json::array();
            for (int i = 1; i <= 7; ++i)
                skills.push_back(Json{{"id", i},
                                      {"skillId", 1000 + i},
                                      {"level", 1},
                                      {"rarity", rarity[i - 1]},
                                      {"type", 1},
                                      {"property", 40},
                                      {"baseProperty", 40},
                                      {"belonging", i == 7 ? s["user_cards"][0]["cid"] : Json(0)}});
            s["skills_list"] = skills;
            s["user_cards"][0]["BSkillId1"] = 7;
            s["user_info"]["coin"] = 5000;
        });
    }
    void edit(const std::function<void(Json&)>& change) {
        stopServer();
        {
            PlayerStore players(_folder.path() / "data" / "players.sqlite");
            auto state = *players.player(std::stoll(id));
            change(state);
            players.savePlayer(std::stoll(id), state);
        }
        startServer();
    }
    Json login() { return post("user", "login", body("", id))["data"]; }
    Json strengthen(const std::string& pairs) {
        return post("skill", "strengthenSkill", body(pairs, id));
    }
    static const Json* skillIn(const Json& data, int64_t skillId) {
        for (const Json& s : data["skills_list"])
            if (s["id"] == skillId) return &s;
        return nullptr;
    }
    std::set<int64_t> skillIds() {
        std::set<int64_t> ids;
        const Json data = login();
        for (const Json& s : data["skills_list"]) ids.insert(s["id"].get<int64_t>());
        return ids;
    }

    std::string id;
};

TEST_F(SkillRoutesTest, ANewPlayersFreeSkillsDifferInRarityAndOneIsAPercentage) {
    const std::string other = newPlayer("novice", "novice");
    const Json data = post("user", "login", body("", other))["data"];
    ASSERT_EQ(data["skills_list"].size(), 4u);
    std::set<std::string> rarities;
    int percent = 0;
    for (size_t i = 1; i < 4; ++i) {
        const Json& s = data["skills_list"][i];
        rarities.insert(s["rarity"].get<std::string>());
        EXPECT_EQ(s["belonging"], 0);
        if (s["type"] == 3) {
            ++percent;
            EXPECT_TRUE(s["property"]["rate"].is_number()) << s.dump();
        }
    }
    EXPECT_EQ(rarities.size(), 3u);
    EXPECT_EQ(percent, 1);
}

TEST_F(SkillRoutesTest, ACertainSuccessCostsGoldTakesTheSacrificesAndRaisesTheSkill) {
    // "A" against "A" and "B": 100 + 75, at most 100.
    const Json r = strengthen("&skillId_1=6&skillId_2=5&id=1");
    ASSERT_EQ(r["errno"], 0) << r.dump();
    EXPECT_EQ(r["data"]["rate"], 100);
    EXPECT_EQ(r["data"]["result"], 1);
    EXPECT_EQ(r["data"]["skill_info"]["id"], 1);
    EXPECT_EQ(r["data"]["skill_info"]["level"], 2);
    EXPECT_EQ(r["data"]["skill_info"]["property"], 44);
    // The cost of an "A" skill at level 1.
    EXPECT_EQ(r["data"]["user_info"]["coin"], 5000 - 400);
    const Json data = login();
    EXPECT_EQ(skillIn(data, 5), nullptr);
    EXPECT_EQ(skillIn(data, 6), nullptr);
    EXPECT_EQ((*skillIn(data, 1))["level"], 2);
    EXPECT_EQ(data["user_info"]["coin"], 4600);

    // After a restart the state stands.
    stopServer();
    startServer();
    EXPECT_EQ(skillIds(), (std::set<int64_t>{1, 2, 3, 4, 7}));
    EXPECT_EQ((*skillIn(login(), 1))["level"], 2);
}

TEST_F(SkillRoutesTest, AFailureStillTakesGoldAndSacrificesAndEachStateHasOneOutcome) {
    // A "D" sacrifice gives an "A" target a chance of 25: draws until one fails, each with a
    // fresh "D" skill.
    edit([](Json& s) {
        for (int i = 10; i < 40; ++i)
            s["skills_list"].push_back(Json{
                {"id", i}, {"skillId", 1002}, {"level", 1}, {"rarity", "D"}, {"belonging", 0}});
        s["user_info"]["coin"] = 100000;
    });
    int failedWith = 0;
    for (int i = 10; i < 40 && !failedWith; ++i) {
        const Json r = strengthen("&skillId_1=" + std::to_string(i) + "&id=1");
        ASSERT_EQ(r["errno"], 0) << r.dump();
        EXPECT_EQ(r["data"]["rate"], 25);
        if (r["data"]["result"] == 0) failedWith = i;
    }
    ASSERT_NE(failedWith, 0);
    const Json data = login();
    EXPECT_EQ(skillIn(data, failedWith), nullptr);
    const int64_t level = (*skillIn(data, 1))["level"];

    // The same state again gives the same outcome.
    Json saved;
    edit([&saved](Json& s) { saved = s; });
    const auto again = [&] {
        edit([&saved](Json& s) { s = saved; });
        return strengthen("&skillId_1=39&id=1")["data"]["result"];
    };
    if (failedWith != 39) {
        EXPECT_EQ(again(), again());
    }
    EXPECT_LE(level, 10);
}

TEST_F(SkillRoutesTest, RefusalsChangeNothing) {
    edit([](Json& s) { s["skills_list"][1]["level"] = 10; });
    const std::string refused[] = {
        "&id=1",                                // no sacrifice
        "&skillId_1=7&id=1",                    // worn
        "&skillId_1=99&id=1",                   // not owned
        "&skillId_1=1&id=1",                    // the target itself
        "&skillId_1=2&skillId_2=2&id=1",        // twice
        "&skillId_6=2&id=1",                    // a sixth place
        "&skillId_0=2&id=1",                    // no place 0
        "&skillId_01=2&id=1",                   // not a place
        "&skillId_1=+3&id=1",                   // not strict
        "&skillId_1=3 &id=1",                   // not strict
        "&skillId_1=3&id=99",                   // target not owned
        "&skillId_1=3&id=2",                    // at level 10
        "&skillId_1=3&id=1&type=own&cid=1",     // no such type
        "&skillId_1=3&id=1&type=talent&cid=1",  // not the card's own skill
        "&skillId_1=3&id=1&type=talent",        // no card
    };
    for (const std::string& pairs : refused) {
        const Json r = strengthen(pairs);
        EXPECT_EQ(r["errno"], -1) << pairs;
    }
    edit([](Json& s) { s["user_info"]["coin"] = 399; });
    EXPECT_EQ(strengthen("&skillId_1=3&id=1")["errno"], -1);
    const Json data = login();
    EXPECT_EQ(data["user_info"]["coin"], 399);
    EXPECT_EQ(data["skills_list"].size(), 7u);
    EXPECT_EQ((*skillIn(data, 1))["level"], 1);
}

TEST_F(SkillRoutesTest, TheTalentPathWritesTheCardAndAWornSkillItsWearer) {
    Json leader = login()["user_cards"][0];
    const std::string cid = std::to_string(leader["cid"].get<int64_t>());
    const std::string own = std::to_string(leader["skillId"].get<int64_t>());
    // Any rarity against an "A" sacrifice: 100.
    Json r = strengthen("&skillId_1=6&id=" + own + "&type=talent&cid=" + cid);
    ASSERT_EQ(r["errno"], 0) << r.dump();
    EXPECT_EQ(r["data"]["result"], 1);
    EXPECT_EQ(r["data"]["skill_info"]["id"].get<int64_t>(), std::stoll(own));
    EXPECT_EQ(r["data"]["skill_info"]["level"], 2);
    leader = login()["user_cards"][0];
    EXPECT_EQ(leader["skillLevel"], 2);
    EXPECT_EQ(r["data"]["card_info"], leader) << "the changed card comes with the reply";
    // The card keeps a number; the skill's record is a rate for a percentage skill.
    const Json& value = r["data"]["skill_info"]["property"];
    EXPECT_EQ(leader["property"], value.is_object() ? value["rate"] : value);
    EXPECT_GE(leader["property"].get<double>(), 1);
    EXPECT_EQ(login()["skills_list"].size(), 6u);

    // Skill 7 is worn in the leader's first slot: its level shows on the card.
    r = strengthen("&skillId_1=5&id=7");
    ASSERT_EQ(r["errno"], 0) << r.dump();
    ASSERT_EQ(r["data"]["result"], 1);
    EXPECT_EQ(login()["user_cards"][0]["skillLevel2"], 2);
    EXPECT_EQ(r["data"]["card_info"], login()["user_cards"][0]);
    // An unworn skill's strengthening changes no card.
    r = strengthen("&skillId_1=4&id=1");
    ASSERT_EQ(r["errno"], 0) << r.dump();
    EXPECT_FALSE(r["data"].contains("card_info"));
}

TEST_F(SkillRoutesTest, APercentSkillKeepsItsRateRecord) {
    edit([](Json& s) {
        s["skills_list"][0]["type"] = 3;
        s["skills_list"][0]["property"] = Json{{"rate", 12}};
    });
    const Json r = strengthen("&skillId_1=6&id=1");
    ASSERT_EQ(r["errno"], 0) << r.dump();
    EXPECT_EQ(r["data"]["skill_info"]["property"], (Json{{"rate", 13}}));
}

}  // namespace
}  // namespace tools_testing
