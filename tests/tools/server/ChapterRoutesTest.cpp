/*
 * Tests looking for fragment holders, attacking them, merging fragments into a skill and forging
 * equipment, mostly through requests to a running server. The tests write a player's state into
 * the database, send requests and read the state back; the server is stopped for each such read or
 * write, so what they compare has also survived a restart. Looks come before attacks, because an
 * attack is accepted only for a holder and fragment of the stored offer. One test calls the story
 * drop code directly, and the last one follows the numbers given to new pieces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ServerFixture.h"
#include "tools/server/BattleRewards.h"
#include "tools/server/ChapterRoutes.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/ForgeRoutes.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

// One player of the running server whose stored state the tests shape between requests.
class ChapterRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The base set-up comes first because creating the player takes a running server.
        id = newPlayer("chapters", "chap");
        config = std::make_unique<tools::server::ConfigFiles>(std::filesystem::path(GAMEDATA_DIR) /
                                                              "server" / "config");
    }
    // The server is stopped while the test has the database open, and the inner block closes the
    // store before the server starts again. Each call is therefore a restart too.
    Json stored() {
        stopServer();
        Json state;
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            state = *players.player(std::stoll(id));
        }
        startServer();
        return state;
    }
    // Writes the whole state, so a test reads it with stored(), changes it and hands it back. An
    // older copy would undo what requests have done since.
    void store(const Json& state) {
        stopServer();
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            players.savePlayer(std::stoll(id), state);
        }
        startServer();
    }
    // The pairs begin with "&" because they are joined to the other parameters that body() writes,
    // the player's id among them.
    Json call(const char* controller, const char* method, const std::string& pairs) {
        return post(controller, method, body(pairs, id));
    }
    // The first skill of that rarity.
    int64_t skillOf(const std::string& rarity) const {
        // Rows that are no objects are passed over, since value() throws on them. The result is 0
        // if no skill has the rarity.
        for (const auto& [key, row] : config->table("skill").items())
            if (row.is_object() && row.value("rarity", "") == rarity) return std::stoll(key);
        return 0;
    }
    // Gives the player one chapter with these counts of its fragments 1, 2, ...
    void giveChapter(int64_t skill, const std::vector<int>& counts) {
        Json state = stored();
        // Both lists are replaced, not added to, so earlier chapters and fragments of the player
        // are gone afterwards.
        state["skill_block_list"] = Json::array({std::to_string(skill)});
        state["user_block_items"] = Json::object();
        // Fragments count from 1 while the vector counts from 0: for skill 7 the counts {2, 1}
        // become "7_1" with 2 and "7_2" with 1.
        for (size_t part = 0; part < counts.size(); ++part)
            state["user_block_items"][std::to_string(skill) + "_" + std::to_string(part + 1)] =
                Json{{"skillId", skill}, {"blockType", part + 1}, {"num", counts[part]}};
        store(state);
    }
    std::string look(int64_t skill, int part) {
        return "&itemId=" + std::to_string(skill) + "&blockType=" + std::to_string(part);
    }

    std::string id;
    std::unique_ptr<tools::server::ConfigFiles> config;
};

TEST_F(ChapterRoutesTest, HoldersAreThreeRivalsOfTheSeedAndEveryLookMovesTheDraw) {
    const int64_t skill = skillOf("B");
    giveChapter(skill, {1, 0, 0, 0});
    // Taken before the first look, so that storing it again also takes back the counter that the
    // look moves.
    const Json before = stored();
    Json first = call("skill", "getOtherHasBlock", look(skill, 2));
    ASSERT_EQ(first["errno"], 0) << first.dump();
    const Json& list = first["data"]["user_list"];
    ASSERT_EQ(list.size(), 3u);
    // A set drops duplicates, so its size of 3 further down proves that no rival is listed twice.
    std::set<int64_t> ids;
    for (const Json& holder : list) {
        ids.insert(holder["userid"].get<int64_t>());
        EXPECT_GE(holder["userid"].get<int64_t>(), 900001);
        EXPECT_FALSE(holder["name"].get<std::string>().empty());
        EXPECT_GE(holder["level"].get<int64_t>(), 3);
        EXPECT_GE(holder["cardsType"].size(), 3u);
    }
    EXPECT_EQ(ids.size(), 3u) << "three different rivals";
    // The same state gives the same holders; each look moves the counter.
    store(before);
    EXPECT_EQ(call("skill", "getOtherHasBlock", look(skill, 2))["data"]["user_list"], list);
    // Whole lists are compared here. Four more looks need to bring only one list that differs,
    // since a draw may repeat.
    std::set<Json> seen{list};
    for (int i = 0; i < 4; ++i)
        seen.insert(call("skill", "getOtherHasBlock", look(skill, 2))["data"]["user_list"]);
    EXPECT_GT(seen.size(), 1u) << "other rivals come";
    // The very first look was undone by restoring the state, which leaves the repeated one and the
    // four of the loop: 1 + 4 = 5.
    EXPECT_EQ(stored()["chapter_holders"]["counter"], 5);

    // Refused, nothing changed: a skill without a chapter, fragments outside the chapter,
    // parameters that are no integers.
    const Json kept = stored();
    // The chapter has fragments 1 to 4, so 0 and 5 lie just outside it on either side.
    for (const std::string& pairs :
         {look(skillOf("A"), 1), look(skill, 0), look(skill, 5),
          std::string("&itemId=") + std::to_string(skill) + "&blockType=1.5",
          std::string("&itemId=x&blockType=1"), std::string("&blockType=1")}) {
        const Json refused = call("skill", "getOtherHasBlock", pairs);
        EXPECT_EQ(refused["errno"], -1) << pairs;
        EXPECT_FALSE(refused["error"].get<std::string>().empty());
    }
    // The whole state is compared, so a refused look must not move the counter or replace the
    // offer either.
    EXPECT_EQ(stored(), kept);
}

TEST_F(ChapterRoutesTest, AnAttackCostsPowerFightsAnOfferedHolderAndMayBringTheFragment) {
    const int64_t skill = skillOf("C");
    giveChapter(skill, {1, 0, 0});
    // A line-up strong enough to win (a level-up after a win puts its values back).
    auto strengthen = [this] {
        Json strong = stored();
        for (Json& card : strong["user_cards"])
            for (const char* key : {"baseHp", "baseAtk", "baseDef", "baseWis"}) card[key] = 100000;
        store(strong);
    };
    // The look fills the offer that the attacks below depend on. The offer is part of the stored
    // state, so it outlives the restarts that strengthen() causes.
    const Json holders = call("skill", "getOtherHasBlock", look(skill, 2))["data"]["user_list"];
    const std::string rival = std::to_string(holders[0]["userid"].get<int64_t>());
    const std::string attack = "&userid=" + rival + look(skill, 2);
    strengthen();
    // Taken after strengthen(), or the raised card values would show up as a change in the
    // comparison below.
    const Json kept = stored();
    // Refusals: a holder not offered, a held fragment, another fragment than offered.
    for (const std::string& pairs :
         {"&userid=900039" + look(skill, 2) + "&x=1", "&userid=" + rival + look(skill, 1),
          "&userid=" + rival + look(skill, 3), "&userid=abc" + look(skill, 2)}) {
        // The draw may happen to offer rival 900039. The attack would then be a valid one, so that
        // case is left out.
        if (pairs.find("900039") != std::string::npos &&
            std::any_of(holders.begin(), holders.end(),
                        [](const Json& h) { return h["userid"] == 900039; }))
            continue;
        EXPECT_EQ(call("block", "attack", pairs)["errno"], -1) << pairs;
    }
    EXPECT_EQ(stored(), kept);

    // Fights until the fragment comes (two won battles in three bring it).
    int64_t power = kept["user_info"]["power"].get<int64_t>();
    bool got = false;
    std::string trail;
    // Ten fights are plenty if they are won: at two in three, all ten fail to bring the fragment
    // with a chance of (1/3)^10, about 1 in 59000.
    for (int fight = 0; fight < 10 && !got; ++fight) {
        strengthen();
        const Json reply = call("block", "attack", attack);
        ASSERT_EQ(reply["errno"], 0) << reply.dump();
        const Json& data = reply["data"];
        // A fight costs one power whether it is won or lost and whether or not the fragment comes.
        --power;
        EXPECT_EQ(data["user_info"]["power"], power);
        EXPECT_TRUE(data["battle"].contains("record"));
        EXPECT_EQ(data["target"]["name"], holders[0]["name"]);
        // Two results are told apart: data.result is 1 when the fragment was gained, while
        // battle.result says who won. A won battle can still bring nothing.
        got = data["result"] == 1;
        trail += data["battle"]["result"].dump() + "/" + data["result"].dump() + " ";
        if (got) {
            EXPECT_EQ(data["block"],
                      (Json{{"type", 1}, {"item_id", skill}, {"num", 1}, {"blockType", 2}}));
            EXPECT_EQ(data["battle"]["result"], true) << "only a won battle brings it";
            EXPECT_TRUE(data.contains("deck_info"));
            EXPECT_TRUE(data.contains("add_exp"));
        }
    }
    ASSERT_TRUE(got) << "no fragment in ten attacks: " << trail;
    // Stored, and kept over a restart; now held, it cannot be snatched again.
    stopServer();
    startServer();
    // The fragment started at 0, so exactly 1 shows that the winning attack was counted once.
    EXPECT_EQ(tools::server::ChapterRoutes::heldOf(stored(), skill, 2), 1);
    EXPECT_EQ(call("block", "attack", attack)["errno"], -1);

    // Without power nothing is fought.
    Json state = stored();
    state["user_info"]["power"] = 0;
    state["power_since"] = 0;
    store(state);
    // Fragment 2 is held by now and would be refused for that reason alone, so this part asks for
    // fragment 3.
    call("skill", "getOtherHasBlock", look(skill, 3));
    const Json noPower = stored();
    const Json offered = noPower["chapter_holders"]["offered"];
    const Json refused = call("block", "attack", "&userid=" + offered[0].dump() + look(skill, 3));
    EXPECT_EQ(refused["errno"], -1);
    // The error alone would not show that no battle was run; the unchanged battle count does.
    EXPECT_EQ(stored()["battle_count"], noPower["battle_count"]);
}

TEST_F(ChapterRoutesTest, AMergeTakesOneOfEachFragmentAndARefusalCarriesTheCounts) {
    const int64_t skill = skillOf("C");
    // One of each is taken, so {2, 1, 1} becomes {1, 0, 0}. The chapter stays open, and the reply
    // lists only the fragment whose count is not 0.
    giveChapter(skill, {2, 1, 1});
    const size_t skills = stored()["skills_list"].size();
    Json merged = call("block", "mergeSkill", "&skillId=" + std::to_string(skill));
    ASSERT_EQ(merged["errno"], 0) << merged.dump();
    EXPECT_EQ(merged["data"]["mergeskilldata"]["skillId"], skill);
    EXPECT_EQ(merged["data"]["skill_list"].size(), 1u) << "a fragment is left";
    ASSERT_EQ(merged["data"]["user_items"].size(), 1u);
    EXPECT_EQ(merged["data"]["user_items"][0]["num"], 1);
    EXPECT_EQ(stored()["skills_list"].size(), skills + 1);

    // Refused: the counts ride along for the client, nothing changes.
    const Json kept = stored();
    Json refused = call("block", "mergeSkill", "&skillId=" + std::to_string(skill));
    EXPECT_EQ(refused["errno"], -1);
    // The counts are keyed by fragment number and include the zeros, unlike the list in a
    // successful reply. They stand beside data, not inside it, as the next check shows.
    EXPECT_EQ(refused["error_data"]["data"], (Json{{"1", 1}, {"2", 0}, {"3", 0}}));
    EXPECT_FALSE(refused["data"].contains("error_data"));
    EXPECT_EQ(stored(), kept);
    // Empty, exponent form, negative, and a well-formed number for which the player has no
    // chapter.
    for (const char* pairs : {"&skillId=", "&skillId=1e3", "&skillId=-4", "&skillId=99999999"})
        EXPECT_EQ(call("block", "mergeSkill", pairs)["errno"], -1) << pairs;

    // The last fragments end the chapter.
    giveChapter(skill, {1, 1, 1});
    // With one of each nothing remains, so the chapter itself has to leave the list, in this reply
    // as well as at the next login.
    merged = call("block", "mergeSkill", "&skillId=" + std::to_string(skill));
    ASSERT_EQ(merged["errno"], 0);
    EXPECT_TRUE(merged["data"]["skill_list"].empty());
    EXPECT_TRUE(merged["data"]["user_items"].empty());
    EXPECT_TRUE(post("user", "login", body("", id))["data"]["skill_block_list"].empty());
}

TEST_F(ChapterRoutesTest, AForgeTakesTheMapAndTheRecipesMaterials) {
    const auto& equipments = config->table("equipments");
    // Takes the first equipment of the table. A "name" entry in first place is stepped over, since
    // stoll throws on a key without digits.
    const int64_t equipment = std::stoll(equipments.items().begin().key() == "name"
                                             ? std::next(equipments.items().begin()).key()
                                             : equipments.items().begin().key());
    // The first number of the recipe is the amount of item 1027, the second the amount of item
    // 1028.
    const auto recipe = tools::server::ForgeRoutes::recipeOf(*config, equipment);
    ASSERT_TRUE(recipe);
    ASSERT_GT(recipe->first, 0);
    // The map's item id is the equipment's number times 100, so equipment 1001 needs item 100100.
    const std::string map = std::to_string(equipment * 100);
    const std::string pairs = "&eqId=" + std::to_string(equipment);
    // Without the map, then without enough materials: refused, nothing changed.
    Json state = stored();
    // One more of 1027 than needed, so that a rest of 1 can be checked after the forge, and one
    // less of 1028, so that the first attempts fall short.
    state["user_items"]["1027"] = Json{{"itemId", 1027}, {"num", recipe->first + 1}};
    state["user_items"]["1028"] = Json{{"itemId", 1028}, {"num", recipe->second - 1}};
    store(state);
    EXPECT_EQ(call("equipment", "mergeEquipment", pairs)["errno"], -1);
    // Now the map is there and a single 1028 is missing, which must still be enough for a refusal.
    state["user_items"][map] = Json{{"itemId", equipment * 100}, {"num", 1}, {"type", 10}};
    store(state);
    EXPECT_EQ(call("equipment", "mergeEquipment", pairs)["errno"], -1);
    // Neither the map nor the materials that were sufficient may have been taken by the refused
    // attempt.
    EXPECT_EQ(stored(), state);
    for (const char* bad : {"&eqId=", "&eqId=abc", "&eqId=0", "&eqId=99999999999"})
        EXPECT_EQ(call("equipment", "mergeEquipment", bad)["errno"], -1) << bad;

    // Exactly the needed amount: the forge uses it up, and the entry must then vanish instead of
    // staying with a count of 0.
    state["user_items"]["1028"]["num"] = recipe->second;
    store(state);
    const size_t pieces = state["equipments_list"].size();
    const Json forged = call("equipment", "mergeEquipment", pairs);
    ASSERT_EQ(forged["errno"], 0) << forged.dump();
    EXPECT_EQ(forged["data"]["equipInfo"]["eqTypeId"], equipment);
    stopServer();
    startServer();
    const Json after = stored();
    EXPECT_EQ(after["equipments_list"].size(), pieces + 1);
    // The map had a count of 1, so its entry goes the same way as that of 1028.
    EXPECT_FALSE(after["user_items"].contains(map)) << "the map is used up";
    EXPECT_EQ(after["user_items"]["1027"]["num"], 1);
    EXPECT_FALSE(after["user_items"].contains("1028"));
    EXPECT_EQ(call("equipment", "mergeEquipment", pairs)["errno"], -1) << "no second map";
}

// A story drop of a chapter piece reaches a player without chapters and opens one; the same
// seed gives the same drops.
TEST(ChapterDropTest, AStoryDropOpensAChapterForAPlayerWithoutOne) {
    tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    tools::server::BattleFighter rival;
    rival.cardId = 1;
    // The rival has a single skill, so a chapter fragment that drops from it can only belong to
    // that skill.
    rival.skills.push_back(tools::server::BattleSkill{});
    rival.skills.back().skillId = [&]() -> int64_t {
        for (const auto& [key, row] : config.table("skill").items())
            if (row.is_object()) return std::stoll(key);
        return 0;
    }();
    int opened = 0;
    // A drop is a matter of chance, so many seeds are tried and at least one has to open a
    // chapter.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Json state{{"user_info", {{"userid", 5}}},
                   {"skill_block_list", Json::array()},
                   {"user_block_items", Json::object()}};
        // The copy is made before the call because dropBlock changes the state it is given. Two
        // equal states and two generators of one seed must end up with the same drop and the same
        // state.
        Json again = state;
        tools::gamedata::Rng rng(seed), same(seed);
        const Json drop = tools::server::BattleRewards::dropBlock(config, state, {rival}, rng, 0);
        ASSERT_EQ(tools::server::BattleRewards::dropBlock(config, again, {rival}, same, 0), drop);
        ASSERT_EQ(again, state);
        // Null means that nothing dropped. Type 1 is a chapter fragment, as in the reply to an
        // attack; other drops do not matter here.
        if (drop.is_null() || drop["type"] != 1) continue;
        ++opened;
        EXPECT_EQ(state["skill_block_list"], Json::array({rival.skills[0].skillId}));
        // The player began without fragments, so the drop must leave exactly one of the kind it
        // names.
        EXPECT_EQ(tools::server::ChapterRoutes::heldOf(state, rival.skills[0].skillId,
                                                       drop["blockType"].get<int64_t>()),
                  1);
    }
    EXPECT_GT(opened, 0);
}

// A piece sold or fed away keeps its number: the forge's and the merge's new pieces take numbers
// no piece of the player has had.
TEST_F(ChapterRoutesTest, PieceNumbersAreNeverHandedOutAgain) {
    Json state = stored();
    // Gives 0 for an empty list.
    const auto highest = [](const Json& pieces) {
        int64_t top = 0;
        for (const Json& piece : pieces) top = std::max(top, piece["id"].get<int64_t>());
        return top;
    };
    // The highest numbers are noted before those very pieces are removed. With pieces 1 to 5,
    // selling 5 and then counting from the highest one left would hand out 5 again; the test wants
    // 6.
    const int64_t topPiece = highest(state["equipments_list"]);
    const int64_t topSkill = highest(state["skills_list"]);
    // Skill piece 1 receives the feeding and the highest one is used up by it, so they have to be
    // two different pieces.
    ASSERT_GT(topSkill, 1);
    const Json sold = call("equipment", "sale", "&id=" + std::to_string(topPiece));
    ASSERT_EQ(sold["errno"], 0) << sold.dump();
    const Json fed =
        call("skill", "strengthenSkill", "&skillId_1=" + std::to_string(topSkill) + "&id=1");
    ASSERT_EQ(fed["errno"], 0) << fed.dump();
    // Makes sure the gap is really there: the highest number left has dropped by one before the
    // merge asks for a new one.
    ASSERT_EQ(highest(stored()["skills_list"]), topSkill - 1);

    const int64_t skill = skillOf("C");
    giveChapter(skill, {1, 1, 1});
    const Json merged = call("block", "mergeSkill", "&skillId=" + std::to_string(skill));
    ASSERT_EQ(merged["errno"], 0) << merged.dump();
    EXPECT_EQ(merged["data"]["mergeskilldata"]["id"], topSkill + 1);

    const auto& equipments = config->table("equipments");
    const int64_t equipment = std::stoll(equipments.items().begin().key() == "name"
                                             ? std::next(equipments.items().begin()).key()
                                             : equipments.items().begin().key());
    const auto recipe = tools::server::ForgeRoutes::recipeOf(*config, equipment);
    ASSERT_TRUE(recipe);
    // Read afresh, because the copy from the start of the test would bring back the sold and fed
    // pieces and take away the merged one.
    state = stored();
    state["user_items"]["1027"] = Json{{"itemId", 1027}, {"num", recipe->first}};
    state["user_items"]["1028"] = Json{{"itemId", 1028}, {"num", recipe->second}};
    state["user_items"][std::to_string(equipment * 100)] =
        Json{{"itemId", equipment * 100}, {"num", 1}, {"type", 10}};
    store(state);
    const Json forged = call("equipment", "mergeEquipment", "&eqId=" + std::to_string(equipment));
    ASSERT_EQ(forged["errno"], 0) << forged.dump();
    EXPECT_EQ(forged["data"]["equipInfo"]["id"], topPiece + 1);
}

}  // namespace
}  // namespace tools_testing
