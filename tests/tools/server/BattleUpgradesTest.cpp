#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ServerFixture.h"
#include "tools/server/BattleFighters.h"
#include "tools/server/BattleResolver.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::BattleFighters;
using tools::server::BattleResolver;
using tools::server::PlayerStore;

// Each stored upgrade, bought through its route, changes the battles the player fights: the
// same fight (same sides but the upgrade, same seed) before and after it, as the server decides
// its battles from the stored state.
class BattleUpgradesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("upgrades", "upgr");
        ASSERT_EQ(post("user", "guide", body("", id))["errno"], 0);
        // The leader's own skill is a single-target attack, so no strengthening skill of its
        // own raises the values the tests follow.
        edit([](Json& s) {
            s["user_cards"][0]["skillId"] = 1001;
            s["user_cards"][0]["property"] = 36;
        });
    }
    const tools::server::ConfigFiles& config() {
        static const tools::server::ConfigFiles files(std::filesystem::path(GAMEDATA_DIR) /
                                                      "server" / "config");
        return files;
    }
    Json stored() {
        PlayerStore players(_folder.path() / "data" / "players.sqlite");
        return *players.player(std::stoll(id));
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
        signIn("upgrades");
    }
    // The record of the player's line-up against a mission that lasts, at a seed.
    Json record(uint64_t seed) {
        const auto self = BattleFighters::ofLineUp(config(), stored());
        const auto rival =
            BattleFighters::ofMission(config(), config().table("duplicate")["mission"]["40"]);
        return BattleResolver::resolve(self, rival, seed).battle["record"];
    }
    Json call(const char* controller, const char* method, const std::string& pairs) {
        Json reply = post(controller, method, body(pairs, id));
        EXPECT_EQ(reply["errno"], 0) << method << ": " << reply.dump();
        return reply["data"];
    }
    // The leader's card record and its own id.
    Json leader() { return stored()["user_cards"][0]; }
    std::string leaderCid() { return std::to_string(leader()["cid"].get<int64_t>()); }
    // The first blow of the player's fighter at `index` with the skill, as [damage] pairs.
    static Json firstSkillBlow(const Json& record, int64_t index, int64_t skillId) {
        for (const Json& action : record["actions"]) {
            if (action.size() != 3) continue;
            const Json& head = action[1];
            if (head[0] == "attack" && head[1] == index && head[2] == 2 && head[3] == skillId)
                return action[2];
        }
        return Json();
    }
    // A seed whose fight has the fighter use the skill.
    uint64_t seedUsing(int64_t index, int64_t skillId) {
        for (uint64_t seed = 1; seed < 200; ++seed)
            if (!firstSkillBlow(record(seed), index, skillId).is_null()) return seed;
        ADD_FAILURE() << "no fight of skill " << skillId;
        return 1;
    }
    // Hit points and the vigor sum of the player's side as the record lists them.
    static int64_t hpOf(const Json& record, size_t index) {
        return record["unit_init"]["attack"][index]["hp"];
    }
    static int64_t vigor(const Json& record) { return record["vigor"]["attack"]; }
    // Every stored card holds the values the battle gives its fighter, base values apart, and
    // the line-up's fighters in the route's own battle record are those values.
    void expectStoredAsFought(const std::string& where) {
        const Json state = stored();
        const auto practice = BattleFighters::practiceBonus(config(), state);
        for (const Json& card : state["user_cards"]) {
            const auto fighter = BattleFighters::ofCard(config(), state, card, practice);
            ASSERT_TRUE(fighter) << where;
            EXPECT_EQ(card["hp"], fighter->hp) << where << " " << card["cid"];
            EXPECT_EQ(card["atk"], fighter->atk) << where << " " << card["cid"];
            EXPECT_EQ(card["def"], fighter->def) << where << " " << card["cid"];
            EXPECT_EQ(card["wis"], fighter->wis) << where << " " << card["cid"];
        }
        const Json units = record(3)["unit_init"]["attack"];
        const auto self = BattleFighters::ofLineUp(config(), state);
        ASSERT_EQ(units.size(), self.size()) << where;
        for (size_t i = 0; i < self.size(); ++i)
            for (const Json& card : state["user_cards"])
                if (card["cardId"] == units[i]["cardId"]) {
                    EXPECT_EQ(units[i]["hp"], card["hp"]) << where;
                    EXPECT_EQ(units[i]["will"], card["wis"]) << where;
                }
        // The login shows what is stored.
        EXPECT_EQ(post("user", "login", body("", id))["data"]["user_cards"], state["user_cards"])
            << where;
    }
    // Gives the player many skills of the template to feed a strengthening with.
    void giveFodder(int64_t skillId) {
        edit([skillId](Json& s) {
            for (int i = 0; i < 40; ++i) {
                Json fodder = s["skills_list"][0];
                fodder["id"] = 100 + i;
                fodder["skillId"] = skillId;
                fodder["rarity"] = "A";
                fodder["belonging"] = 0;
                s["skills_list"].push_back(fodder);
            }
            s["user_info"]["coin"] = 1000000;
        });
    }
    // Strengthens until a success (each failure costs its sacrifices); the reply's skill.
    Json strengthenUntilSuccess(const std::string& target) {
        for (int fed = 100; fed < 140; ++fed) {
            const Json data =
                call("skill", "strengthenSkill", target + "&skillId_1=" + std::to_string(fed));
            if (data["result"] == 1) return data["skill_info"];
        }
        ADD_FAILURE() << "no strengthening succeeded";
        return Json();
    }

    std::string id;
};

TEST_F(BattleUpgradesTest, AStrengthenedWeaponStrikesHarder) {
    call("card", "save", "&cid=" + leaderCid() + "&weapon=1&armor=0&adorn=0&bskill1=0&bskill2=0");
    const Json before = record(3);
    const int64_t improve = stored()["equipments_list"]["1"]["improve"];
    const Json piece = call("equipment", "upLevel", "&id=1")["equipment_info"];
    ASSERT_EQ(piece["level"], 2);
    const int64_t gained = piece["improve"].get<int64_t>() - improve;
    EXPECT_GT(gained, 0);
    const Json after = record(3);
    EXPECT_EQ(vigor(after), vigor(before) + gained);
    // The leader's first normal blow lands harder (or the fight went another way from there).
    EXPECT_NE(after["actions"], before["actions"]);
    // And the route's own battle carries it: the line-up's vigor in "/duplicate/start".
    const Json fight = call("duplicate", "start", "&id=1&copyId=1");
    EXPECT_EQ(fight["battle"]["record"]["vigor"]["attack"], vigor(after));
    expectStoredAsFought("strengthened weapon");
}

TEST_F(BattleUpgradesTest, ArmourAndAdornmentRaiseDefenceAndHitPoints) {
    const Json before = record(3);
    call("card", "save", "&cid=" + leaderCid() + "&weapon=1&armor=2&adorn=4&bskill1=0&bskill2=0");
    const Json pieces = stored()["equipments_list"];
    const Json after = record(3);
    EXPECT_EQ(vigor(after), vigor(before) + pieces["2"]["improve"].get<int64_t>());
    EXPECT_EQ(hpOf(after, 0), hpOf(before, 0) + pieces["4"]["improve"].get<int64_t>());
    expectStoredAsFought("armour and adornment worn");
    // Taken off again, the values fall back.
    call("card", "save", "&cid=" + leaderCid() + "&weapon=0&armor=0&adorn=0&bskill1=0&bskill2=0");
    expectStoredAsFought("pieces taken off");
    EXPECT_EQ(hpOf(record(3), 0), hpOf(before, 0));
}

TEST_F(BattleUpgradesTest, AStrengthenedWornSkillHitsHarder) {
    // The player's first skill made a single-target attack, worn in the leader's first slot.
    const int64_t skillId = 1001;
    const Json& row = config().table("skill")[std::to_string(skillId)];
    ASSERT_EQ(row["type"], 1);
    edit([&row](Json& s) {
        Json& first = s["skills_list"][0];
        for (const char* key : {"skillId", "type", "rarity", "baseProperty"}) first[key] = row[key];
        first["property"] = row["baseProperty"];
    });
    giveFodder(skillId);
    const Json skill = stored()["skills_list"][0];
    call("card", "save",
         "&cid=" + leaderCid() + "&weapon=1&armor=0&adorn=0&bskill1=" +
             std::to_string(skill["id"].get<int64_t>()) + "&bskill2=0");
    const uint64_t seed = seedUsing(0, skillId);
    const Json before = firstSkillBlow(record(seed), 0, skillId);
    const Json strengthened =
        strengthenUntilSuccess("&id=" + std::to_string(skill["id"].get<int64_t>()));
    EXPECT_EQ(strengthened["level"], 2);
    EXPECT_GT(strengthened["property"].get<int64_t>(),
              config().table("skill")[std::to_string(skillId)]["baseProperty"].get<int64_t>());
    const Json after = firstSkillBlow(record(seed), 0, skillId);
    ASSERT_FALSE(after.is_null());
    // The same blow, the larger bonus: the damage of its first hurt grows.
    const Json& b = before[0].is_array() ? before[0] : before;
    const Json& a = after[0].is_array() ? after[0] : after;
    EXPECT_GT(a[1].get<int64_t>(), b[1].get<int64_t>()) << before.dump() << after.dump();
    expectStoredAsFought("strengthened worn skill");
}

TEST_F(BattleUpgradesTest, AStrengthenedTalentHitsHarder) {
    // The leader's own skill, an attack (SetUp).
    const int64_t own = leader()["skillId"];
    giveFodder(own);
    const uint64_t seed = seedUsing(0, own);
    const Json before = firstSkillBlow(record(seed), 0, own);
    const Json strengthened =
        strengthenUntilSuccess("&id=" + std::to_string(own) + "&type=talent&cid=" + leaderCid());
    EXPECT_EQ(strengthened["level"], 2);
    EXPECT_EQ(leader()["property"], strengthened["property"]);
    const Json after = firstSkillBlow(record(seed), 0, own);
    ASSERT_FALSE(after.is_null());
    const Json& b = before[0].is_array() ? before[0] : before;
    const Json& a = after[0].is_array() ? after[0] : after;
    EXPECT_GT(a[1].get<int64_t>(), b[1].get<int64_t>()) << before.dump() << after.dump();
}

TEST_F(BattleUpgradesTest, AWornStrengtheningSkillRaisesItsAttributeInPercent) {
    // The starter skill of type 3 (its value {"rate": n}) worn by the leader.
    Json percent;
    const Json state = stored();
    for (const Json& s : state["skills_list"])
        if (s["type"] == 3) percent = s;
    ASSERT_FALSE(percent.is_null());
    const int64_t attr =
        config().table("skill")[std::to_string(percent["skillId"].get<int64_t>())]["attr"];
    const int64_t rate = percent["property"]["rate"];
    const Json before = record(3);
    const Json card = leader();
    call("card", "save",
         "&cid=" + leaderCid() + "&weapon=1&armor=0&adorn=0&bskill1=" +
             std::to_string(percent["id"].get<int64_t>()) + "&bskill2=0");
    const Json after = record(3);
    const char* keys[] = {"", "hp", "atk", "def", "wis"};
    const int64_t value = card[keys[attr]];
    const int64_t raised = value * rate / 100;
    if (attr == 1) {
        EXPECT_EQ(hpOf(after, 0), hpOf(before, 0) + raised);
    } else {
        EXPECT_EQ(vigor(after), vigor(before) + raised);
    }
    if (attr == 4) {
        EXPECT_EQ(after["unit_init"]["attack"][0]["will"], value + raised);
    }
    expectStoredAsFought("worn strengthening skill");
    // Strengthened, the skill raises the attribute further, and the wearer shows it.
    giveFodder(percent["skillId"].get<int64_t>());
    const Json strengthened =
        strengthenUntilSuccess("&id=" + std::to_string(percent["id"].get<int64_t>()));
    EXPECT_EQ(strengthened["property"]["rate"], rate + 1);
    expectStoredAsFought("strengthened strengthening skill");
}

TEST_F(BattleUpgradesTest, ATalentThatRaisesAnAttributeShowsInTheCardsValues) {
    const Json percent = [this] {
        for (const auto& [key, row] : config().table("skill").items())
            if (row.is_object() && row["type"] == 3 && row["attr"] == 2) return row;
        return Json();
    }();
    ASSERT_FALSE(percent.is_null());
    edit([&percent](Json& s) {
        s["user_cards"][0]["skillId"] = percent["id"];
        s["user_cards"][0]["property"] = percent["baseProperty"];
    });
    const Json card = post("user", "login", body("", id))["data"]["user_cards"][0];
    // The percent raises the attack with the worn weapon's (the tutorial's).
    ASSERT_EQ(card["weapon"], 1);
    const int64_t armed =
        card["baseAtk"].get<int64_t>() + stored()["equipments_list"]["1"]["improve"].get<int64_t>();
    EXPECT_EQ(card["atk"], armed + armed * percent["baseProperty"].get<int64_t>() / 100);
    expectStoredAsFought("attribute talent");
}

TEST_F(BattleUpgradesTest, LevelsWonInBattleRaiseTheValuesWithTheirUpgrades) {
    call("card", "save", "&cid=" + leaderCid() + "&weapon=1&armor=2&adorn=4&bskill1=0&bskill2=0");
    const int64_t level = leader()["level"];
    for (int i = 0; i < 5; ++i) call("duplicate", "start", "&id=1&copyId=1");
    ASSERT_GT(leader()["level"].get<int64_t>(), level);
    expectStoredAsFought("levels won");
}

TEST_F(BattleUpgradesTest, AStoredPlayerOfOldReadsItsUpgradesAtOnce) {
    call("card", "save", "&cid=" + leaderCid() + "&weapon=1&armor=0&adorn=0&bskill1=0&bskill2=0");
    const Json card = leader();
    const int64_t improve = stored()["equipments_list"]["1"]["improve"];
    // Stored before the base values were kept apart: no base keys, the upgrades not in the
    // current values.
    edit([](Json& s) {
        for (Json& c : s["user_cards"]) {
            for (const char* key : {"hp", "atk", "def", "wis"}) {
                const std::string base = std::string("base") + char(key[0] - 32) + (key + 1);
                c[key] = c[base];
                c.erase(base);
            }
        }
    });
    const Json shown = post("user", "login", body("", id))["data"]["user_cards"][0];
    EXPECT_EQ(shown["baseAtk"], card["baseAtk"]);
    EXPECT_EQ(shown["atk"], card["baseAtk"].get<int64_t>() + improve);
    EXPECT_EQ(shown["atk"], card["atk"]);
    expectStoredAsFought("stored of old");
}

TEST_F(BattleUpgradesTest, PracticeRaisesEveryFighter) {
    const Json before = record(3);
    // Ten fragments of an "A" card fed into blood ("hp", open from level 1).
    int64_t strong = 0;
    for (const auto& [key, row] : config().table("cards").items())
        if (row.is_object() && row["rarity"] == 4) strong = std::stoll(key);
    ASSERT_NE(strong, 0);
    edit([strong](Json& s) {
        s["user_cards_shadow"].push_back(Json{{"cardId", strong}, {"amount", 10}});
    });
    const Json practice =
        call("annex", "absorb", "&type=hp&shadow_list={\"" + std::to_string(strong) + "\":10}");
    const int64_t val = practice["val"];
    ASSERT_GT(val, 0) << practice.dump();
    const Json after = record(3);
    for (size_t i = 0; i < before["unit_init"]["attack"].size(); ++i)
        EXPECT_EQ(hpOf(after, i), hpOf(before, i) + val) << i;
    EXPECT_EQ(vigor(after), vigor(before));
    expectStoredAsFought("practice");
    // The route's reply carries every card so raised.
    EXPECT_EQ(practice["user_cards"], stored()["user_cards"]);
}

TEST_F(BattleUpgradesTest, TrainingKeptReachesTheBattle) {
    const Json before = record(3);
    const Json card = leader();
    const Json trained = call("card", "train", "&cid=" + leaderCid() + "&type=2");
    const Json& change = trained["propertyChange"];
    call("card", "train_confirm", "");
    const Json after = record(3);
    EXPECT_EQ(hpOf(after, 0), hpOf(before, 0) + change["hp"].get<int64_t>());
    EXPECT_EQ(vigor(after), vigor(before) + change["atk"].get<int64_t>() +
                                change["def"].get<int64_t>() + change["wis"].get<int64_t>());
    EXPECT_EQ(leader()["baseHp"], card["baseHp"].get<int64_t>() + change["hp"].get<int64_t>());
    expectStoredAsFought("training");
}

}  // namespace
}  // namespace tools_testing
