/*
 * Compares what the client holds of a player with what the server has stored, and fails the
 * running test with the differences. The server's state is fetched through the game's own loader
 * while the main loop is kept turning. A chain of comparisons then reads the managers' shared data
 * and adds lines to one list of differences. Records are matched by id from both sides, so one
 * that either side lacks shows up too. The managers must already hold the player's data when the
 * check is called.
 */
#include "game/ServerStateCheck.h"

#include "game/ServerStateCheckParts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <set>

#include "game/Global.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Record.h"
#include "platform/MainLoop.h"

namespace game_test {
namespace {

using namespace state_check;

// Reads the named fields from both records as integers and labels a difference with the record's
// name and the field, such as "card 12 level".
void compareFields(Differences& out, const std::string& record, const Json& client,
                   const Json& server, std::initializer_list<const char*> fields) {
    for (const char* field : fields)
        compareInt(out, record + " " + field, Record::intField(client, field),
                   Record::intField(server, field));
}

// A value that is a number or a record of numbers ({"atk": 30}, {"rate": 54}): numbers and
// numeric texts compare as numbers, a missing value as 0.
bool sameValue(const Json& a, const Json& b) {
    const bool aRecord = a.is_object(), bRecord = b.is_object();
    // A number never equals a record, not even an empty one.
    if (aRecord != bRecord) return false;
    if (!aRecord) return Record::intValue(a) == Record::intValue(b);
    // Keys are gathered from both sides, so a key that one side lacks is compared as well: {"atk":
    // 30} equals {"atk": 30, "def": 0} but not {"atk": 30, "def": 5}.
    std::set<std::string> keys;
    for (const auto& [key, value] : a.items()) keys.insert(key);
    for (const auto& [key, value] : b.items()) keys.insert(key);
    for (const std::string& key : keys)
        if (Record::intField(a, key) != Record::intField(b, key)) return false;
    return true;
}

// Reports the two values whole, as one difference, even when several of their keys differ.
void compareValue(Differences& out, const std::string& what, const Json& client,
                  const Json& server) {
    if (!sameValue(client, server)) differ(out, what, shown(client), shown(server));
}

void comparePlayer(Differences& out, const Json& server) {
    const auto& user = game::managers::UserInfo::gi();
    const Json& info = member(server, "user_info");
    compareInt(out, "player level", user.level, Record::intField(info, "level"));
    compareInt(out, "player exp", user.exp, Record::intField(info, "exp"));
    compareInt(out, "player silver (money)", user.money, Record::intField(info, "money"));
    compareInt(out, "player gold (coin)", user.coin, Record::intField(info, "coin"));
    compareInt(out, "player energy", user.energy, Record::intField(info, "energy"));
    compareInt(out, "player power", user.power, Record::intField(info, "power"));
    compareInt(out, "player vipLevel", user.vipLevel, Record::intField(info, "vipLevel"));
    // The two buy-back counts stand beside "user_info" in the server's state, not inside it.
    compareInt(out, "player energy buy-backs left", user.recover_energy_time,
               Record::intField(server, "user_can_buy_energy_times"));
    compareInt(out, "player power buy-backs left", user.recover_power_time,
               Record::intField(server, "user_can_buy_power_times"));
}

void compareLineUp(Differences& out, const Json& server) {
    const auto& team = game::managers::FightingTeamManager::gi();
    const Json& deck = member(server, "deck_info");
    // Places count from 1, as the deck's keys do: "cardId1", "cardId2" and so on.
    for (int32_t place = 1; place <= game::managers::FightingTeamManager::PLACES; ++place) {
        const std::string key = "cardId" + std::to_string(place);
        compareInt(out, "line-up " + key, team.cardIdAt(place), Record::intField(deck, key));
    }
}

void compareCards(Differences& out, const Json& server) {
    const auto& cards = game::managers::CardManager::gi();
    eachKey(byKey(cards.allCard(), "cid"), byKey(member(server, "user_cards"), "cid"),
            [&](int64_t cid, const Json& client, const Json& stored) {
                const std::string name = "card " + std::to_string(cid);
                // A null record means that this side does not have the card. One line says so, and
                // the return keeps its many fields from being listed as differences too.
                if (client.is_null() || stored.is_null()) {
                    differ(out, name, client.is_null() ? "none" : "held",
                           stored.is_null() ? "none" : "held");
                    return;
                }
                compareFields(
                    out, name, client, stored,
                    {"cardId",      "level",       "exp",         "hp",         "atk",
                     "def",         "wis",         "baseHp",      "baseAtk",    "baseDef",
                     "baseWis",     "potence",     "breach",      "skillId",    "skillLevel",
                     "BSkillId1",   "BSkillId2",   "skillId2",    "skillId3",   "skillLevel2",
                     "skillLevel3", "skillMoney2", "skillMoney3", "weapon",     "weaponLevel",
                     "weaponMoney", "armor",       "armorLevel",  "armorMoney", "adorn",
                     "adornLevel",  "adornMoney"});
                // The property may be a record of numbers, which an integer read cannot compare,
                // so it is kept out of the field list.
                compareValue(out, name + " property", member(client, "property"),
                             member(stored, "property"));
            });
    // Fragments of cards, keyed by card.
    eachKey(byKey(cards.cardShadowData, "cardId"),
            byKey(member(server, "user_cards_shadow"), "cardId"),
            [&](int64_t cardId, const Json& client, const Json& stored) {
                // There is no separate line for a missing record here: the amounts are compared
                // whichever side has one.
                compareInt(out, "fragments of card " + std::to_string(cardId) + " amount",
                           Record::intField(client, "amount"), Record::intField(stored, "amount"));
            });
}

// The bag's tab that lists an item of a kind, as the login files them.
int kindList(int32_t kind) {
    if (kind == 11) return 2;
    if (kind == game::managers::ItemManager::TREASURE) return 3;
    if (kind == game::managers::ItemManager::LOCK_OPNER) return 4;
    // Forge maps, kind 10, belong to this tab, as does any kind not named above.
    return 5;
}

bool listed(const game::managers::ItemManager::ItemList& list, int64_t id) {
    // Empty places in the list are skipped, since an entry may be null.
    for (const auto& entry : list)
        if (entry && Record::intField(*entry, "itemId") == id) return true;
    return false;
}

// Builds one map of the server's items, forge maps included, and one of the client's, both keyed
// by item id. It then checks the number, the kind and whether the item is listed in the bag and in
// its tab.
void compareItems(Differences& out, const Json& server) {
    auto& items = game::managers::ItemManager::gi();
    // The server keeps forge maps among the items (kind 10, keyed by the equipment's id x 100);
    // "equipment_paper" holds maps by equipment id.
    std::map<int64_t, Json> stored = byKey(member(server, "user_items"), "itemId");
    for (const auto& [key, paper] : member(server, "equipment_paper").items()) {
        // Keys of a JSON object are texts, so the id is wrapped as a value to be read as a number.
        // Key "12" becomes item 1200 with equipment id 12.
        const int64_t equipId = Record::intValue(Json(key));
        // A paper that is no record becomes an empty one, so it gets an id and a kind but no
        // number.
        Json map = paper.is_object() ? paper : Json::object();
        map["itemId"] = equipId * 100;
        map["equipId"] = equipId;
        map["type"] = 10;
        // This replaces an entry of the same id from "user_items", so "equipment_paper" has the
        // last word on a map.
        stored[equipId * 100] = map;
    }
    std::map<int64_t, Json> held;
    for (const auto& entry : items.itemList(0))
        if (entry) held[Record::intField(*entry, "itemId")] = *entry;
    // An item the client knows by id but does not list in the bag is added here. Its number is
    // then compared with the real record, and the missing listing is reported on its own further
    // down.
    for (const auto& [id, record] : stored)
        if (auto entry = items.item(static_cast<int32_t>(id))) held[id] = *entry;
    // Inside this function "server" is the stored record of one item and hides the whole state of
    // the same name.
    eachKey(held, stored, [&](int64_t id, const Json& client, const Json& server) {
        const int32_t count = Record::intField(server, "num");
        const int32_t kind = Record::intField(server, "type");
        const std::string name = (kind == 10 ? "forge map " : "item ") + std::to_string(id);
        compareInt(out, name + " num", Record::intField(client, "num"), count);
        // For an item the server has none of, the number is all that must agree. The client need
        // not list it, and its kind does not matter.
        if (count <= 0) return;
        compareInt(out, name + " type", Record::intField(client, "type"), kind);
        // A map an earlier server stored without its equipment forges the one its id names.
        if (kind == 10)
            compareInt(
                out, name + " equipId", Record::intField(client, "equipId"),
                Record::hasOwn(server, "equipId") ? Record::intField(server, "equipId") : id / 100);
        if (!listed(items.itemList(0), id)) differ(out, name + " in the bag", "no", "yes");
        if (!listed(items.itemList(kindList(kind)), id))
            differ(out, name + " in the bag's tab " + std::to_string(kindList(kind)), "no", "yes");
    });
}

// Matches equipment by its own id, not by its type, so two pieces of one type are compared
// separately.
void compareEquipment(Differences& out, const Json& server) {
    const auto& equipment = game::managers::EquipmentManager::gi();
    eachKey(byKey(equipment.allEquipment, "id"), byKey(member(server, "equipments_list"), "id"),
            [&](int64_t id, const Json& client, const Json& stored) {
                const std::string name = "equipment " + std::to_string(id);
                // Equipment on one side only gives a single line, as for cards.
                if (client.is_null() || stored.is_null()) {
                    differ(out, name, client.is_null() ? "none" : "held",
                           stored.is_null() ? "none" : "held");
                    return;
                }
                compareFields(out, name, client, stored,
                              {"eqTypeId", "level", "belonging", "improve", "nextImprove",
                               "upgradePrice", "salePrice", "money"});
                // Compared key by key when it is a record, apart from the integer fields above.
                compareValue(out, name + " property", member(client, "property"),
                             member(stored, "property"));
            });
}

void compareSkills(Differences& out, const Json& server) {
    const auto& skills = game::managers::SkillManager::gi();
    eachKey(byKey(skills.allSkill, "id"), byKey(member(server, "skills_list"), "id"),
            [&](int64_t id, const Json& client, const Json& stored) {
                const std::string name = "skill " + std::to_string(id);
                // A skill that one side lacks is reported once and its fields are left alone.
                if (client.is_null() || stored.is_null()) {
                    differ(out, name, client.is_null() ? "none" : "held",
                           stored.is_null() ? "none" : "held");
                    return;
                }
                // Here "id" names the skill the player holds and "skillId" is one of its fields,
                // so a wrong "skillId" shows as a difference within one record.
                compareFields(out, name, client, stored, {"skillId", "level", "belonging"});
                compareValue(out, name + " property", member(client, "property"),
                             member(stored, "property"));
            });
}

// Compares first which chapters are held, then the numbers of their six parts. The client keeps
// both in static data of ActivityManager.
void compareChapters(Differences& out, const Json& server) {
    using game::managers::ActivityManager;
    // Sets, so neither the order of the two lists nor a repeated id counts as a difference.
    std::set<int64_t> client, stored;
    for (const auto& id : ActivityManager::skillChapData) client.insert(Record::intValue(id));
    const Json& list = member(server, "skill_block_list");
    // If the list is missing or no array, the server's set stays empty and the client's chapters
    // are reported as held on one side only.
    if (list.is_array())
        for (const auto& id : list) stored.insert(Record::intValue(id));
    // The union makes sure that a chapter known to the server alone is visited too.
    std::set<int64_t> all = client;
    all.insert(stored.begin(), stored.end());
    const Json& pieces = member(server, "user_block_items");
    for (int64_t skill : all) {
        const std::string name = "chapter " + std::to_string(skill);
        if (!client.count(skill) || !stored.count(skill)) {
            differ(out, name, client.count(skill) ? "held" : "none",
                   stored.count(skill) ? "held" : "none");
            // Part numbers are compared only for chapters that both sides hold.
            continue;
        }
        // The client's numbers lie under the skill's id and then the part, both as texts. The
        // server's pieces are counted by the client's own getChapNum, so both sides use the same
        // reading of a part.
        const Json& counts = member(ActivityManager::chapterData, std::to_string(skill).c_str());
        for (int32_t part = 1; part <= 6; ++part)
            compareInt(out, name + " part " + std::to_string(part),
                       Record::intField(counts, std::to_string(part)),
                       ActivityManager::getChapNum(pieces, static_cast<int32_t>(skill), part));
    }
}

}  // namespace

// Returns an empty list when both sides agree. The time matters to the pages alone, and NaN stands
// for "use the client's copy of the server's clock".
std::vector<std::string> clientServerDifferences(const platform::Json& server, double now) {
    if (std::isnan(now)) now = game::Global::serverTime;
    Differences out;
    comparePlayer(out, server);
    compareLineUp(out, server);
    compareCards(out, server);
    compareItems(out, server);
    compareEquipment(out, server);
    compareSkills(out, server);
    compareChapters(out, server);
    comparePages(out, server, now);
    return out;
}

// Asks the server for the player's state and waits for the reply. Gives null when no reply comes
// in time or its "errno" is not 0.
platform::Json serverPlayerState(double* now) {
    using game::net::ApiLoader;
    // The development route is no tutorial step: it goes out under its own name.
    const bool novice = game::Global::isNoviceURL;
    game::Global::isNoviceURL = false;
    // Set by success and failure alike, so a failed request ends the wait at once instead of
    // running into the time limit.
    bool answered = false;
    Json reply;
    auto loader = platform::make<ApiLoader>(false);
    loader->isConfigApi = true;
    loader->hasInfo = false;
    loader->load("/dev/playerState", {}, platform::Function([&](const platform::Value& data) {
                     if (data.isJson() && data.asJson()) reply = *data.asJson();
                     answered = true;
                 }),
                 platform::Function([&] { answered = true; }));
    // Put back as soon as the request is out, so whatever else runs in the loop during the wait
    // sees the caller's value.
    game::Global::isNoviceURL = novice;
    // The limit is 20 seconds of real time on a steady clock. Each turn also moves the loop's own
    // time on by 1, so timers of the open screen may fire while this waits.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answered && std::chrono::steady_clock::now() < end)
        platform::MainLoop::current().advance(1);
    if (!answered || !Record::looseEquals(member(reply, "errno"), Json(0))) return nullptr;
    // Written only after a good reply, otherwise the caller's value stays as it was.
    if (now) *now = Record::numberField(reply, "servertime");
    return member(reply, "data");
}

// Gathers the differences into one failure, so a single run shows them together under the name of
// the place.
void expectClientMatchesServer(const std::string& where) {
    double now = 0;
    const Json server = serverPlayerState(&now);
    if (!server.is_object()) {
        ADD_FAILURE() << where << ": the server's player state cannot be read";
        // Without a state there is nothing to hold the client against, so one failure is added and
        // the ledger is not settled.
        return;
    }
    std::string report;
    for (const std::string& line : clientServerDifferences(server, now)) report += "\n  " + line;
    // The ledger is optional. When one is current, it settles against the same state and time as
    // the comparison above, and its lines join the same report.
    if (auto* ledger = ClientLedger::current())
        for (const std::string& line : ledger->settle(server, now)) report += "\n  " + line;
    EXPECT_TRUE(report.empty()) << where << ": the client and the server differ:" << report;
}

}  // namespace game_test
