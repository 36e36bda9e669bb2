/*
 * Feeds damaged login replies and configuration tables to the card, equipment, skill and line-up
 * managers and checks that they stay usable. Random mutations must not make the take-over or the
 * later questions fail, nor put an id twice into the pre-load lists, and a member of the wrong
 * type must leave the held state alone. The managers are shared objects, so each round starts from
 * a copy of the valid data and ends or begins with a reset. Fixed random seeds make a failing
 * round repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/GameStateFixture.h"
#include "game/HeldState.h"
#include "game/RunState.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/Gameinitialization.h"
#include "game/utils/ArraySort.h"
#include "support/WrongTypedMembers.h"

namespace {

using game::managers::CardManager;
using game::managers::EquipmentManager;
using game::managers::FightingTeamManager;
using game::managers::SkillManager;
using game::utils::ArraySort;
using Json = platform::Json;

// The second piece of equipment names type 2001 and the block list names skill 3002, neither of
// which has a row in kTables. Even the undamaged login therefore holds ids that the tables do not
// know.
const char* kLogin = R"({
  "user_info": {"myCardId": 2040, "level": 3},
  "deck_info": {"cardId1": 2040, "cardId2": 1001, "cardId3": 0, "formationId": 1},
  "user_cards": [
    {"cid": 1, "cardId": 2040, "level": 3, "breach": 1, "skillId": 3001, "property": {"rate": 5}},
    {"cid": 2, "cardId": 1001, "level": 1, "skillMoney2": 4, "weaponTypeId": 1001}],
  "user_cards_shadow": [{"cardId": 2040, "amount": 5}, {"cardId": 1002, "amount": 10}],
  "equipments_list": {
    "1": {"id": 1, "eqTypeId": 1001, "type": 1, "rarity": "B", "belonging": 1, "property": {"atk": 3}},
    "2": {"id": 2, "eqTypeId": 2001, "type": 2, "rarity": "D", "belonging": 0}},
  "skills_list": [{"id": 1, "skillId": 3001, "rarity": "C", "belonging": 0, "property": 2.5}],
  "skill_block_list": [3001, 3002]})";

const char* kTables = R"({
  "cards": {"2040": {"id": 2040, "rarity": "A", "name": "Lead",
                     "attr": {"base": {"hp": 1, "atk": 2, "def": 3, "wis": 4}}},
            "1001": {"id": 1001, "rarity": "C"}, "1002": {"id": 1002, "rarity": "D"}},
  "card_merge": {"recruit": {"1": {"amount": 20}},
                 "upgrade": {"4": {"amount": 5, "potence": [0, 5, 10]}}},
  "skill": {"3001": {"id": 3001, "rarity": "C", "baseProperty": 3}},
  "equipments": {"1001": {"id": 1001, "type": 1}}})";

// A value of any kind, sometimes large, odd or nested.
Json randomValue(std::mt19937& rng, int depth = 0) {
    // Only two cases nest, and the depth test stops them: at most three wrappers surround the
    // innermost value, so the recursion always ends.
    switch (rng() % 12) {
        case 0:
            return nullptr;
        case 1:
            // Shifts the generator's range of 0 to 4294967295 down by 2147483648, which covers
            // exactly the signed 32-bit numbers, both ends included.
            return static_cast<int64_t>(rng()) - (1ll << 31);
        case 2:
            return 1e300;
        case 3:
            return -2.5;
        case 4:
            return "12";
        case 5:
            return "A";
        case 6:
            return true;
        case 7:
            return Json::array();
        case 8:
            return Json::object();
        case 9:
            return depth < 3 ? Json::array({randomValue(rng, depth + 1)}) : Json(0);
        case 10:
            return depth < 3 ? Json{{"rate", randomValue(rng, depth + 1)}} : Json(0);
        default:
            return 0;
    }
}

// Replaces, removes or adds one node somewhere in value.
void mutate(Json& value, std::mt19937& rng) {
    // Starts at the root, which may itself be replaced, so a whole login can turn into a number or
    // a string. Callers must not assume that they still hold an object.
    Json* at = &value;
    // Each non-empty container is entered with a chance of two in three, so both shallow and deep
    // nodes are reached. The test for emptiness must stay ahead of the modulo by size(), which
    // would otherwise divide by zero.
    while ((at->is_object() || at->is_array()) && !at->empty() && rng() % 3 != 0) {
        auto it = at->begin();
        std::advance(it, rng() % at->size());
        at = &*it;
    }
    if (at->is_object() && rng() % 2 == 0) {
        // Setting a key overwrites the member if the object has it and adds it otherwise, so known
        // names also turn up in objects where they do not belong.
        static const char* keys[] = {"cardId",   "amount",  "cid",    "belonging",
                                     "rarity",   "skillId", "id",     "type",
                                     "property", "potence", "cardId4"};
        (*at)[keys[rng() % std::size(keys)]] = randomValue(rng);
    } else if (at->is_array() && rng() % 2 == 0) {
        at->push_back(randomValue(rng));
    } else {
        *at = randomValue(rng);
    }
}

// Takes the login over first, then asks the questions, and changes or removes entries last, so
// that the questions meet all that was taken over. It checks no result itself: a failure shows as
// an exception or a crash in the calling test.
void useEverything(const Json& login) {
    auto member = [&](const char* key) {
        // The login may no longer be an object, and reading an absent key of a const Json is
        // undefined, so both are tested first. An absent member reaches the managers as null.
        return login.is_object() && login.contains(key) ? login[key] : Json();
    };
    FightingTeamManager::gi().setData(member("deck_info"));
    auto& cards = CardManager::gi();
    cards.refreshUserCards(member("user_cards"));
    cards.cardShadowData = member("user_cards_shadow");
    EquipmentManager::gi().initAllEquipment(member("equipments_list"));
    SkillManager::gi().initAllSkills(member("skills_list"));
    SkillManager::gi().countSameSkillType(member("skill_block_list"));

    // Sorting here runs the comparisons on whatever field values the damaged cards and fragments
    // ended up with.
    auto all = cards.returnAllUserCards(true);
    ArraySort::sortArray(ArraySort::CARD_LIST, all);
    auto fragments = cards.getCardShadowData(true);
    ArraySort::sortArray(ArraySort::SHADOW_LIST, fragments);
    // The same numbers go to every lookup whatever kind of id it expects: 1 and 2 are own ids of
    // cards and equipment, 1001 and 2040 are card types, and 0 belongs to nothing. Each lookup so
    // meets both known and unknown ids.
    for (int32_t id : {0, 1, 2, 1001, 2040}) {
        cards.getAUserCardVo(id);
        cards.getCardVoByCardId(id);
        cards.getCardShaVO(id);
        cards.addCardShadow(id, 3);
        cards.removeCardShadow(id, 1);
        EquipmentManager::gi().getEquipVo(id);
        EquipmentManager::gi().getEquipInfo(id);
        SkillManager::gi().getSkillVo(id);
    }
    for (const auto& card : all)
        cards.checkCardsPartner(Json{{"type", 3}, {"data", {1001}}}, *card);
    SkillManager::gi().getTypeSkill(0, 1, true, true);
    SkillManager::gi().getAllSkills();
    EquipmentManager::gi().getTypeEquipment(1, true);
    EquipmentManager::gi().getAllEquipVo();
    // The list is passed on as it came, so after a mutation it may be of any type, not just an
    // array of ids.
    Json ids = member("skill_block_list");
    SkillManager::gi().deleteSkills(ids);
    EquipmentManager::gi().deleteEquipments(ids);
    // This change names a card but carries none of its other fields.
    cards.changAUserCardvo(Json{{"cid", 1}});
    cards.removeAUserCardVo(2);
}

class LoginDataMutationTest : public game::testing::GameStateFixture {
protected:
    void loadTables(const Json& tables) {
        // A table that a mutation has removed, or that has lost its parent object, is loaded as
        // null, so missing tables are covered too.
        auto table = [&](const char* key) {
            return tables.is_object() && tables.contains(key) ? tables[key] : Json();
        };
        config().cards = table("cards");
        config().card_merge = table("card_merge");
        config().skill = table("skill");
        config().equipments = table("equipments");
    }
};

// Whatever shape the server's data and the tables take, taking them over and asking every
// question never fails.
TEST_F(LoginDataMutationTest, MutatedLoginDataAndTables) {
    std::mt19937 rng(29);
    const Json login = Json::parse(kLogin);
    const Json tables = Json::parse(kTables);
    for (int i = 0; i < 1500; ++i) {
        // Fresh copies keep the damage of one round out of the next.
        Json l = login, t = tables;
        const int edits = 1 + static_cast<int>(rng() % 5);
        // One edit in four goes to the tables and the others to the login, so many rounds damage
        // both at once.
        for (int e = 0; e < edits; ++e) mutate(rng() % 4 == 0 ? t : l, rng);
        // The tables go in before the login, so that the take-over already meets the damaged ones.
        loadTables(t);
        useEverything(l);
        resetState();
    }
    // After all that, the unmutated data is still taken over whole.
    loadTables(tables);
    useEverything(login);
    // useEverything ends by removing the card with cid 2, so what is left here is the one with cid
    // 1.
    EXPECT_FALSE(CardManager::gi().returnAllUserCards(true).empty());
}

TEST_F(LoginDataMutationTest, HugeAndDeepData) {
    loadTables(Json::parse(kTables));
    Json login = Json::parse(kLogin);
    for (int i = 0; i < 500; ++i)
        login["user_cards"].push_back(
            Json{{"cid", i}, {"cardId", 1000 + i % 50}, {"level", i % 7}});
    Json deep = Json::object();
    // Follows the innermost object. Each step fills only that object, so the pointer into its
    // parent stays valid.
    Json* inner = &deep;
    // Replies are refused by the parser beyond 64 levels; this is far deeper, yet shallow enough
    // for the recursive copies of the data on the unoptimised test build's stack.
    for (int i = 0; i < 1000; ++i) inner = &((*inner)["rate"] = Json::object());
    login["user_cards"][0]["property"] = deep;
    login["skills_list"][0]["property"] = deep;
    useEverything(login);
    // The two cards of the login and the 500 added make 502, and useEverything removes one. The
    // cids 1 and 2 occur twice in the list, so the count also shows that repeated cids are kept as
    // separate cards and that a removal takes just one of them.
    EXPECT_EQ(CardManager::gi().allCard().size(), 501u);
}

// The whole hand-over of a mutated login reply: the pre-load's lists name each positive or
// zero id at most once, whatever the reply holds.
TEST_F(LoginDataMutationTest, MutatedRepliesHandedOverToEveryManager) {
    std::mt19937 rng(36);
    const Json login = Json::parse(kLogin);
    auto once = [](const std::vector<int32_t>& ids) {
        // adjacent_find sees only neighbours, so the ids are sorted first, in a copy that leaves
        // the checked list as it was.
        std::vector<int32_t> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    };
    int kept = 0;
    for (int i = 0; i < 2000; ++i) {
        Json l = login;
        const int edits = 1 + static_cast<int>(rng() % 5);
        for (int e = 0; e < edits; ++e) mutate(l, rng);
        platform::make<game::net::Gameinitialization>()->setLoginData(l);
        ASSERT_TRUE(once(game::Const::userCards) && once(game::Const::userEquips) &&
                    once(game::Const::userSkills))
            << l.dump();
        // Must be counted before the resets, which clear the round's state for the next reply.
        if (!game::Const::userCards.empty()) ++kept;
        resetState();
        game::resetGame();
    }
    // The mutations reach both outcomes: some replies still name cards, others none.
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 2000);
}

// A login of every member the hand-over reads.
const char* kFullLogin = R"({
  "user_info": {"userid": 7, "openid": 8, "name": "玩家", "money": 100, "coin": 5, "energy": 30,
                "power": 12, "myCardId": 2040, "vipLevel": 2, "prestige": 1, "titleId": 3,
                "createdAt": 10, "updatedAt": 11, "last_salary": "2024-01-01", "level": 3,
                "exp": 70, "camp": 1, "guide": 9, "formationArr": ["1", 2]},
  "energy_recover_time": {"next_recover_time": 60, "all_recover_time": 600},
  "power_recover_time": {"next_recover_time": 30, "all_recover_time": 300},
  "user_formations": {"1": {}, "2": {}},
  "user_can_buy_energy_times": 2, "user_can_buy_power_times": "3",
  "deck_info": {"cardId1": 2040, "cardId2": 1001, "cardId3": 0, "formationId": 1},
  "user_cards": [{"cid": 1, "cardId": 2040, "level": 3, "skillId": 3001},
                 {"cid": 2, "cardId": 1001, "level": 1}],
  "user_cards_shadow": [{"cardId": 2040, "amount": 5}],
  "equipments_list": {"1": {"id": 1, "eqTypeId": 1001, "type": 1, "rarity": "B"}},
  "skills_list": [{"id": 1, "skillId": 3001, "rarity": "C"}],
  "user_items": {"17": {"itemId": 17, "num": 3, "type": 7}},
  "equipment_paper": {"57": {"num": 2}},
  "skill_block_list": [3001, 3002],
  "user_block_items": [{"skillId": 3001, "blockType": 1, "num": 2}]})";

// The second resetGame runs after ItemManager's old instance has been dropped, so the reset also
// covers what takes its place.
void resetEverything() {
    game::resetGame();
    game::managers::ItemManager::resetInstance();
    game::resetGame();
}

// Whatever member of the login comes with another type than the hand-over reads, the client
// keeps what it held: the login read again with one member damaged leaves the state as the
// valid login made it.
TEST_F(LoginDataMutationTest, WrongTypedMembersKeepTheHeldState) {
    loadTables(Json::parse(kTables));
    const Json login = Json::parse(kFullLogin);
    auto read = [](const Json& data) {
        platform::make<game::net::Gameinitialization>()->setLoginData(data);
    };
    resetEverything();
    // The valid login is read twice because each damaged run below also reads twice, first the
    // valid login and then the damaged one. Whatever a second read changes by itself is thus
    // already part of the expected state.
    read(login);
    read(login);
    const Json held = game::testing::heldState();
    testing_support::MemberKinds kinds;
    kinds.whole = {"/equipments_list", "/user_items", "/equipment_paper", "/user_formations"};
    kinds.collections = {"/user_cards_shadow", "/user_block_items"};
    platform::TraceCapture traces;
    const auto damaged = testing_support::wrongTypedMembers(login, kinds);
    // Without this the loop could run over an empty or very short list and pass without having
    // checked anything.
    ASSERT_GT(damaged.size(), 150u);
    for (const auto& [where, reply, lacking] : damaged) {
        // Every damaged member starts again from a valid login, so a difference comes from the one
        // member that is named on failure.
        resetEverything();
        read(login);
        read(reply);
        EXPECT_EQ(game::testing::heldState(), held) << where;
    }
}

}  // namespace
