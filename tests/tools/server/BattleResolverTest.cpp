/*
 * Checks how battles are decided and how the fighters for them are built. Most resolver tests make
 * two small sides by hand, resolve them with a seed and read the outcome: win, stars and the JSON
 * record of the fight. In the record's actions, [1] marks the start of a round or of the finale,
 * and [0, head, hurt] is a blow whose head names the side, the fighter's index, the kind of blow
 * (0 normal, 1 critical, 2 skill) and, for a skill, its id. The remaining tests build sides from
 * the game's configuration, a new player's state or damaged copies of such data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/MutatedTexts.h"
#include "tools/server/BattleFighters.h"
#include "tools/server/BattleResolver.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/NewPlayer.h"

namespace {

using tools::server::BattleFighter;
using tools::server::BattleFighters;
using tools::server::BattleResolver;
using tools::server::BattleSkill;
using tools::server::ConfigFiles;
using Json = nlohmann::ordered_json;

// The configuration is read once, on the first call, and then shared by the tests. It is handed
// out as const, so no test can change it for another.
const ConfigFiles& serverConfig() {
    static const ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    return config;
}

// Builds a fighter straight from numbers, without configuration or player state, so a test's
// arithmetic depends on its arguments alone. Without a skill list the fighter has only normal and
// critical blows.
BattleFighter fighter(int64_t cardId, int64_t hp, int64_t atk, int64_t def, int64_t wis,
                      std::vector<BattleSkill> skills = {}) {
    BattleFighter f;
    f.cardId = cardId;
    f.hp = hp;
    f.atk = atk;
    f.def = def;
    f.wis = wis;
    f.skills = std::move(skills);
    return f;
}

// Counts the marker elements. A battle that reaches the finale has three: round 1, round 2 and the
// finale.
size_t markers(const Json& actions) {
    size_t n = 0;
    for (const Json& element : actions) n += element[0] == 1 ? 1 : 0;
    return n;
}

TEST(BattleResolver, TheSameSidesAndSeedGiveTheSameBattle) {
    const std::vector<BattleFighter> self{fighter(1, 900, 120, 80, 60),
                                          fighter(2, 700, 150, 60, 90)};
    const std::vector<BattleFighter> rival{fighter(3, 1200, 110, 90, 70)};
    const auto a = BattleResolver::resolve(self, rival, 11);
    const auto b = BattleResolver::resolve(self, rival, 11);
    EXPECT_EQ(a.battle, b.battle);
    std::set<std::string> records;
    // Twenty seeds must give more than ten different records, which leaves room for some seeds to
    // agree but fails if the seed is ignored.
    for (uint64_t seed = 1; seed <= 20; ++seed)
        records.insert(BattleResolver::resolve(self, rival, seed).battle.dump());
    EXPECT_GT(records.size(), 10u);
    // The three checks change one argument at a time, third, second, then first, so each must
    // affect the seed.
    EXPECT_NE(BattleResolver::seedOf(1, 5, 0), BattleResolver::seedOf(1, 5, 1));
    EXPECT_NE(BattleResolver::seedOf(1, 5, 0), BattleResolver::seedOf(1, 6, 0));
    EXPECT_NE(BattleResolver::seedOf(1, 5, 0), BattleResolver::seedOf(2, 5, 0));
}

TEST(BattleResolver, AStrongSideWinsInTheFirstRoundWithEveryStar) {
    const auto outcome = BattleResolver::resolve({fighter(1, 5000, 5000, 100, 10)},
                                                 {fighter(2, 100, 10, 10, 10)}, 3);
    EXPECT_TRUE(outcome.win);
    EXPECT_EQ(outcome.star, 3);
    const Json& record = outcome.battle["record"];
    EXPECT_EQ(outcome.battle["result"], true);
    // Two elements are the marker and one deadly blow: the rival falls before it can strike back,
    // so no "defense" action follows.
    ASSERT_EQ(record["actions"].size(), 2u) << record["actions"].dump();
    EXPECT_EQ(record["actions"][0], Json::array({1}));
    const Json& blow = record["actions"][1];
    EXPECT_EQ(blow[0], 0);
    EXPECT_EQ(blow[1][0], "attack");
    EXPECT_EQ(blow[1][1], 0);
    // max(1, atk - def / 2) x [0.9, 1.1], one and a half times on a critical blow.
    const int64_t damage = blow[2][1].get<int64_t>();
    EXPECT_EQ(blow[2][0], 0);
    // The base is 5000 - 10 / 2 = 4995. Times 0.9 and 1.1 that is 4495.5 to 5494.5, and one and a
    // half times as much on a critical blow, 6743.25 to 8241.75. The bounds are these values as
    // whole numbers.
    if (blow[1][2] == 0) {
        EXPECT_GE(damage, 4495);
        EXPECT_LE(damage, 5495);
    } else {
        EXPECT_EQ(blow[1][2], 1);
        EXPECT_GE(damage, 6743);
        EXPECT_LE(damage, 8242);
    }
    // Only the player's fallen are listed here: the rival's fighter died, yet the key is absent.
    EXPECT_FALSE(record.contains("dead"));
    // Vigor is attack, defence and wisdom added up over a side, without hit points: 5000 + 100 +
    // 10 = 5110 against 10 + 10 + 10 = 30.
    EXPECT_EQ(record["vigor"], Json::parse(R"({"attack": 5110, "defense": 30})"));
    EXPECT_EQ(record["unit_init"]["attack"][0],
              Json::parse(R"({"cardId": 1, "hp": 5000, "will": 10, "rarity": 1, "skill": [],
                              "index": 0})"));
}

TEST(BattleResolver, SidesThatStandAfterTwoRoundsGoToTheFinaleWhichATieLoses) {
    // Hit points too many for six passes of one point: three markers, the finale decides.
    const auto even =
        BattleResolver::resolve({fighter(1, 100, 1, 1000, 50)}, {fighter(2, 100, 1, 1000, 50)}, 5);
    const Json& actions = even.battle["record"]["actions"];
    EXPECT_EQ(markers(actions), 3u);
    // The finale adds its marker and no blows; it is decided by the sums alone.
    EXPECT_EQ(actions.back(), Json::array({1}));
    // Each pass strikes once a side: the player's first, one point a blow (critical: 1.5 -> 1).
    EXPECT_EQ(actions.size(), 3u + 12u);
    EXPECT_FALSE(even.win) << "equal sums go to the rival";
    EXPECT_EQ(even.star, 0);
    // The value is the round in which the fighter was lost. Losing the finale counts as 3, even
    // for a fighter who still had hit points.
    EXPECT_EQ(even.battle["record"]["dead"], Json::parse(R"({"1": 3})"));

    // One more point of wisdom makes it 145 against 144, enough to win, and with nobody fallen all
    // three stars are given.
    const auto ahead =
        BattleResolver::resolve({fighter(1, 100, 1, 1000, 51)}, {fighter(2, 100, 1, 1000, 50)}, 5);
    EXPECT_TRUE(ahead.win);
    EXPECT_EQ(ahead.star, 3);
}

TEST(BattleResolver, AFighterFelledInRoundTwoCountsNothingInTheFinale) {
    // One point a blow whatever the seed. The player's first fighter (4 hit points, will 1000)
    // trades blows with the rival's first and falls in round 2's first pass; its will would
    // outweigh the rival's side, but the finale sums the survivors only.
    const std::vector<BattleFighter> self{fighter(1, 4, 1, 1000, 1000),
                                          fighter(2, 100, 1, 1000, 1)};
    const std::vector<BattleFighter> rival{fighter(3, 100, 1, 1000, 50),
                                           fighter(4, 100, 1, 1000, 50)};
    for (uint64_t seed : {1u, 2u, 3u}) {
        const auto outcome = BattleResolver::resolve(self, rival, seed);
        EXPECT_EQ(markers(outcome.battle["record"]["actions"]), 3u);
        EXPECT_FALSE(outcome.win) << "survivors 94 + 1 against 96 + 50 and 94 + 50";
        EXPECT_EQ(outcome.star, 0);
        // The first fighter fell in round 2; the second was still standing and was lost with the
        // finale, hence 3.
        EXPECT_EQ(outcome.battle["record"]["dead"], Json::parse(R"({"1": 2, "2": 3})"));
    }
    // Sums beyond 32 bits still compare: four survivors a side at the top value.
    const BattleFighter top =
        fighter(5, BattleFighters::maxValue, 1, BattleFighters::maxValue, BattleFighters::maxValue);
    BattleFighter lower = top;
    // This single point is the whole difference between the sides. A sum that overflowed or lost
    // it could give a tie, which the player loses.
    lower.wis -= 1;
    const auto big = BattleResolver::resolve({top, top, top, top}, {top, top, top, lower}, 1);
    EXPECT_EQ(markers(big.battle["record"]["actions"]), 3u);
    EXPECT_TRUE(big.win);
}

TEST(BattleResolver, StarsCountTheFallenAndTheSecondRoundRenumbersSurvivors) {
    // The player's fighter 0 falls to rival 0 in the first blow; fighter 1 faces nobody in round
    // 1, then stands at 0 in round 2 and wins.
    const std::vector<BattleFighter> self{fighter(1, 10, 1, 1, 1), fighter(2, 5000, 5000, 5000, 1)};
    const std::vector<BattleFighter> rival{fighter(3, 3000, 5000, 5000, 1)};
    const auto outcome = BattleResolver::resolve(self, rival, 9);
    const Json& actions = outcome.battle["record"]["actions"];
    ASSERT_GE(actions.size(), 4u);
    EXPECT_EQ(actions[1][1][0], "attack");
    EXPECT_EQ(actions[2][1][0], "defense");
    EXPECT_EQ(actions[3], Json::array({1})) << "round 2 after the only pair is done";
    EXPECT_EQ(actions[4][1][0], "attack");
    EXPECT_EQ(actions[4][1][1], 0) << "the survivor is 0 now";
    EXPECT_TRUE(outcome.win);
    EXPECT_EQ(outcome.star, 2) << "half of the line-up stands";
    // The player's first fighter is listed with round 1, where it fell; the winner is not listed.
    EXPECT_EQ(outcome.battle["record"]["dead"], Json::parse(R"({"1": 1})"));
}

TEST(BattleResolver, SkillsGoByTheirRateAndGroupSkillsHitEveryLivingTarget) {
    // The values are the skill's id, its type (1 hits one target, 2 the whole side), its rate in
    // percent and its bonus in percent. At rate 100 the first blow is certain to use the skill.
    const BattleSkill group{4001, 2, 100, 50};
    const BattleSkill single{3001, 1, 100, 100};
    const auto groupOutcome = BattleResolver::resolve(
        {fighter(1, 9000, 1000, 100, 1, {group})},
        {fighter(2, 9000, 10, 200, 1), fighter(3, 9000, 10, 400, 1), fighter(4, 9000, 10, 0, 1)},
        2);
    const Json& first = groupOutcome.battle["record"]["actions"][1];
    EXPECT_EQ(first[1], Json::parse(R"(["attack", 0, 2, 4001])"));
    // A group skill stores a list of [target, damage] pairs, one for each living target, where a
    // single blow stores one bare pair.
    ASSERT_EQ(first[2].size(), 3u);
    for (size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(first[2][t][0], static_cast<int64_t>(t));
        // Half of each target's defence is taken off: 1000 - 100, 1000 - 200 and 1000 - 0.
        const double base = 1000.0 - (t == 0 ? 100 : t == 1 ? 200 : 0);
        // A group blow does 0.6 of the damage, and the bonus of 50 makes that one and a half times
        // as much. For the first target it is 900 x 0.9 x 0.6 x 1.5 = 729 at the least and 891 at
        // the most. The lower bound gives one point away to rounding.
        EXPECT_GE(first[2][t][1].get<int64_t>(), static_cast<int64_t>(base * 0.9 * 0.6 * 1.5) - 1);
        EXPECT_LE(first[2][t][1].get<int64_t>(), static_cast<int64_t>(base * 1.1 * 0.6 * 1.5));
    }
    const auto singleOutcome = BattleResolver::resolve({fighter(1, 9000, 1000, 100, 1, {single})},
                                                       {fighter(2, 9000, 10, 0, 1)}, 2);
    const Json& hit = singleOutcome.battle["record"]["actions"][1];
    EXPECT_EQ(hit[1], Json::parse(R"(["attack", 0, 2, 3001])"));
    // With no defence the base is 1000, and a bonus of 100 percent doubles it: 2000 x 0.9 = 1800
    // up to 2000 x 1.1 = 2200.
    EXPECT_GE(hit[2][1].get<int64_t>(), 1800);
    EXPECT_LE(hit[2][1].get<int64_t>(), 2200);
    // A skill of rate 0 is never used.
    const auto never =
        BattleResolver::resolve({fighter(1, 9000, 1000, 100, 1, {BattleSkill{3001, 1, 0, 100}})},
                                {fighter(2, 9000, 10, 0, 1)}, 2);
    // Markers have no head, so only elements that start with 0 are looked at.
    for (const Json& element : never.battle["record"]["actions"])
        if (element[0] == 0) {
            EXPECT_NE(element[1][2], 2);
        }
}

TEST(BattleResolver, ANewPlayerWinsTheFirstMissionWhateverTheSeed) {
    const ConfigFiles& config = serverConfig();
    const Json& row = config.table("duplicate")["mission"]["1"];
    const auto rival = BattleFighters::ofMission(config, row);
    ASSERT_FALSE(rival.empty());
    // Four leaders, twenty player seeds and ten fights make 800 battles, and not one may be lost.
    // A change to the starting cards, the first mission or the damage rules can break this.
    for (int32_t leader : {2010, 2020, 2040, 2050}) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            std::string error;
            const Json state =
                tools::server::NewPlayer::create(config, seed, 1, "p", leader, 0, error);
            ASSERT_TRUE(error.empty()) << error;
            const auto self = BattleFighters::ofLineUp(config, state);
            ASSERT_EQ(self.size(), 3u);
            for (int64_t fight = 0; fight < 10; ++fight) {
                const auto outcome =
                    BattleResolver::resolve(self, rival, BattleResolver::seedOf(seed, 1, fight));
                EXPECT_TRUE(outcome.win) << leader << " " << seed << " " << fight;
            }
        }
    }
}

TEST(BattleFighters, TheLineUpTakesWornEquipmentAndSkillsAndLeavesBadValuesOut) {
    const ConfigFiles& config = serverConfig();
    std::string error;
    Json state = tools::server::NewPlayer::create(config, 1, 1, "p", 2010, 0, error);
    Json& leader = state["user_cards"][0];
    // Indexing the returned list copies the fighter, so these values stay as they were while the
    // state is edited below.
    const auto before = BattleFighters::ofLineUp(config, state)[0];
    // Each worn piece adds its strength ("improve") to the attribute of its kind; the stored
    // "property" is not read.
    leader["weapon"] = 1;
    leader["armor"] = 2;
    leader["adorn"] = 4;
    Json& pieces = state["equipments_list"];
    pieces["1"]["improve"] = 40;
    pieces["1"]["property"] = Json::parse(R"({"atk": 999, "luck": 9})");
    pieces["2"]["improve"] = 25;
    pieces["4"]["improve"] = 7;
    const auto worn = BattleFighters::ofLineUp(config, state)[0];
    // A weapon raises attack, armour defence and an adornment hit points. Attack grows by exactly
    // 40, so the 999 in "property" had no effect.
    EXPECT_EQ(worn.atk, before.atk + 40);
    EXPECT_EQ(worn.def, before.def + 25);
    EXPECT_EQ(worn.hp, before.hp + 7);
    EXPECT_EQ(worn.wis, before.wis);
    // Bad strengths count nothing, and so does a piece in a slot of another kind.
    pieces["1"]["improve"] = -5;
    pieces["2"]["improve"] = "x";
    leader["adorn"] = 3;  // a weapon
    state["skills_list"][0]["skillId"] = 0;
    leader["BSkillId1"] = 1;  // the player's skill 1: now of no known template
    leader["skillId2"] = 999999;
    const auto after = BattleFighters::ofLineUp(config, state)[0];
    // All three values are back where they began, although the pieces are still entered in their
    // slots: a negative strength, a text and a piece of the wrong kind each add 0 rather than
    // lowering a value or failing.
    EXPECT_EQ(after.atk, before.atk);
    EXPECT_EQ(after.def, before.def);
    EXPECT_EQ(after.hp, before.hp);
    // Neither the skill without a template nor the unknown id 999999 adds an entry.
    EXPECT_EQ(after.skills.size(), before.skills.size());
    for (const auto& skill : after.skills) EXPECT_TRUE(skill.type == 1 || skill.type == 2);

    // Base values out of range are held; a card stored before its base values were kept apart
    // fights with its current ones.
    for (const char* key : {"", "base"}) {
        Json& card = state["user_cards"][0];
        // Both base keys are removed first, so the pass that writes "hp" and "atk" leaves no base
        // value that could be read in their place.
        card.erase("baseHp");
        card.erase("baseAtk");
        card[*key ? "baseHp" : "hp"] = 0;
        card[*key ? "baseAtk" : "atk"] = 1e30;
        const auto held = BattleFighters::ofLineUp(config, state)[0];
        // Values are held between 1 and maxValue: 0 hit points become 1, and 1e30, far beyond a
        // 64-bit integer, becomes the maximum.
        EXPECT_EQ(held.hp, 1) << key;
        EXPECT_EQ(held.atk, BattleFighters::maxValue) << key;
    }
    // Ten levels above the first double a base of 100. The second check shows that growth stops at
    // the maximum instead of running past it.
    EXPECT_EQ(BattleFighters::atLevel(100, 11), 200);
    EXPECT_EQ(BattleFighters::atLevel(BattleFighters::maxValue, 10000), BattleFighters::maxValue);
}

// Damaged mission rows and states: the sides stay within their bounds and every battle ends.
TEST(BattleFighters, DamagedRowsAndStatesGiveBoundedSidesAndFinishedBattles) {
    const ConfigFiles& config = serverConfig();
    const Json& missions = config.table("duplicate")["mission"];
    std::string error;
    const Json state = tools::server::NewPlayer::create(config, 4, 1, "p", 2040, 0, error);
    Json row = missions["43"];
    // A second row with twelve more monsters, and one whose second number is 1e12, so that damage
    // also starts from an overfull row with an extreme value.
    Json full = row;
    for (int i = 0; i < 12; ++i) full["monsters"].push_back(Json::array({2010, 5}));
    full["monsters"].push_back(Json::array({2010, 1e12}));
    // The order matters: the loop below takes index 2 as the player's state and the others as
    // mission rows.
    const std::string texts[] = {row.dump(), full.dump(), state.dump()};
    // Huge and deeply nested rows.
    Json huge = row;
    huge["monsters"] = Json::array();
    for (int i = 0; i < 100000; ++i) huge["monsters"].push_back(Json::array({2010, i}));
    // Of 100000 monsters only the permitted number are kept; the surplus is dropped without
    // refusing the row.
    EXPECT_EQ(BattleFighters::ofMission(config, huge).size(), BattleFighters::maxFighters);
    std::string nested = "{\"monsters\": ";
    for (int i = 0; i < 500; ++i) nested += "[";
    for (int i = 0; i < 500; ++i) nested += "]";
    // Five hundred nested arrays are valid JSON but describe no monster, so the side is empty.
    EXPECT_TRUE(BattleFighters::ofMission(config, Json::parse(nested + "}")).empty());
    int checked = 0;
    for (size_t source = 0; source < std::size(texts); ++source) {
        for (const std::string& text : testing_support::mutatedTexts(
                 texts[source], 1500, 70 + static_cast<uint32_t>(source))) {
            const Json damaged = Json::parse(text, nullptr, false);
            // Text that is no longer JSON is passed over; what counts here is JSON that still
            // parses but has wrong contents.
            if (damaged.is_discarded()) continue;
            const bool isState = source == 2;
            // Only one side is built from damaged data at a time; the other comes from the intact
            // state or row.
            const auto self = isState ? BattleFighters::ofLineUp(config, damaged)
                                      : BattleFighters::ofLineUp(config, state);
            const auto rival = isState ? BattleFighters::ofMission(config, row)
                                       : BattleFighters::ofMission(config, damaged);
            for (const auto* side : {&self, &rival}) {
                ASSERT_LE(side->size(), BattleFighters::maxFighters);
                for (const auto& f : *side)
                    for (int64_t v : {f.hp, f.atk, f.def, f.wis}) {
                        ASSERT_GE(v, 1);
                        ASSERT_LE(v, BattleFighters::maxValue);
                    }
            }
            // Damage can leave a side without fighters. Such a pair is skipped, so the resolver is
            // only ever given two sides that have some.
            if (self.empty() || rival.empty()) continue;
            // The running count serves as the seed, so each battle is fought with a different one.
            const auto outcome =
                BattleResolver::resolve(self, rival, static_cast<uint64_t>(checked));
            ASSERT_LE(outcome.battle["record"]["actions"].size(), BattleResolver::maxActions);
            ++checked;
        }
    }
    // Guards against an empty success: if nearly every text were skipped above, the checks in the
    // loop would prove little.
    EXPECT_GT(checked, 300);
}

}  // namespace
