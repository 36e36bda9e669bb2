/*
 * Turns a won battle into changes of the stored player state. addCardExp() raises a card through
 * the level table and has its current values recomputed. dropAward() and dropBlock() draw from the
 * caller's generator, pass the chosen gift to a helper that writes it into the state, and return a
 * description of it for the reply. The helpers put right a member of the wrong kind before
 * writing, and most amounts are capped at maxValue. The order of draws matters, since the
 * generator is shared with the caller.
 */
#include "BattleRewards.h"

#include "CardValues.h"
#include "JsonFields.h"
#include "NewPlayer.h"

#include <algorithm>
#include <string>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

// Table rows are keyed by the id in decimal text. Callers test is_object() to tell whether the row
// exists.
const Json& rowOf(const ConfigFiles& config, const char* table, int64_t id) {
    return JsonFields::member(config.table(table), std::to_string(id).c_str());
}

bool roll(Rng& rng, int64_t percent) {
    return rng.range(1, 100) <= percent;
}

// The member as a container of the kind given; replaced when stored damaged.
Json& container(Json& state, const char* key, Json empty) {
    Json& value = state[key];
    if (value.type() != empty.type()) value = std::move(empty);
    return value;
}

// The id is checked against the range and the table first, so a refused gift uses up no piece id
// and the later cast to int32_t loses nothing.
Json giveEquipment(const ConfigFiles& config, Json& state, int64_t typeId, int64_t now) {
    if (typeId <= 0 || typeId > BattleFighters::maxValue ||
        !rowOf(config, "equipments", typeId).is_object())
        return nullptr;
    const int64_t id = NewPlayer::newPieceId(state, "equipments_list");
    // Fetched only after newPieceId() has had its turn with the state: an ordered object keeps its
    // members in a vector, so a key added to it can move them and leave an earlier reference
    // dangling.
    Json& pieces = container(state, "equipments_list", Json::object());
    const int64_t userId = integer(JsonFields::member(state, "user_info"), "userid");
    Json piece = NewPlayer::equipmentPiece(config, id, userId, static_cast<int32_t>(typeId), now);
    pieces[std::to_string(id)] = piece;
    return Json{{"type", "equipment"}, {"num", 1}, {"info", piece}};
}

Json giveSkill(const ConfigFiles& config, Json& state, int64_t skillId) {
    if (skillId <= 0 || skillId > BattleFighters::maxValue ||
        !rowOf(config, "skill", skillId).is_object())
        return nullptr;
    const int64_t id = NewPlayer::newPieceId(state, "skills_list");
    // Skills are kept as an array, unlike the equipment, which is an object keyed by piece id.
    Json& skills = container(state, "skills_list", Json::array());
    Json piece = NewPlayer::skillPiece(config, id, static_cast<int32_t>(skillId));
    skills.push_back(piece);
    return Json{{"type", "skill"}, {"num", 1}, {"info", piece}};
}

// Adds num fragments of a card to the fragment entries ({"cardId", "amount"}).
void addWonFragments(Json& state, int64_t cardId, int64_t num) {
    Json& shadow = state["user_cards_shadow"];
    // Both an array and an object are accepted and keep their form; anything else, a missing
    // member included, becomes an empty array.
    if (!shadow.is_array() && !shadow.is_object()) shadow = Json::array();
    // Iterating an object visits its values, so one loop serves both forms. Entries are matched by
    // their cardId and not by their key.
    for (auto& entry : shadow) {
        if (entry.is_object() && integer(entry, "cardId") == cardId) {
            entry["amount"] = std::min(BattleFighters::maxValue,
                                       JsonFields::addClamped(integer(entry, "amount"), num));
            return;
        }
    }
    Json entry{{"cardId", cardId}, {"amount", num}};
    if (shadow.is_array())
        shadow.push_back(std::move(entry));
    else
        shadow[std::to_string(cardId)] = std::move(entry);
}

// The number of pieces of a skill's chapter by the skill's rarity.
int64_t chapterParts(const Json& skillRow) {
    const Json& rarity = JsonFields::member(skillRow, "rarity");
    const std::string letter = rarity.is_string() ? rarity.get<std::string>() : "";
    // A missing or unknown rarity counts as the smallest chapter, 3 pieces.
    return letter == "A" ? 6 : letter == "B" ? 4 : 3;
}

// Adds a piece of a skill's chapter ({"skillId", "blockType", "num"} records); a skill new to
// the player's chapters joins "skill_block_list".
void addChapterPiece(Json& state, int64_t skillId, int64_t part, int64_t num) {
    Json& list = container(state, "skill_block_list", Json::array());
    const bool known = std::any_of(list.begin(), list.end(), [&](const Json& entry) {
        return JsonFields::toInteger(entry) == skillId;
    });
    if (!known) list.push_back(skillId);
    // This may add a key to state and move its members, so list must not be used from here on.
    Json& items = state["user_block_items"];
    if (!items.is_array() && !items.is_object()) items = Json::object();
    for (auto& entry : items) {
        if (entry.is_object() && integer(entry, "skillId") == skillId &&
            integer(entry, "blockType") == part) {
            entry["num"] = std::min(BattleFighters::maxValue,
                                    JsonFields::addClamped(integer(entry, "num"), num));
            return;
        }
    }
    Json entry{{"skillId", skillId}, {"blockType", part}, {"num", num}};
    if (items.is_array())
        items.push_back(std::move(entry));
    else
        items[std::to_string(skillId) + "_" + std::to_string(part)] = std::move(entry);
}

}  // namespace

// The card's level and experience are read, raised and written back first; only a real rise in
// level touches the base values and calls for a refresh.
void BattleRewards::addCardExp(const ConfigFiles& config, const Json& state, Json& card,
                               int64_t exp) {
    if (!card.is_object() || exp <= 0) return;
    const Json& levels = config.table("levelConfig");
    const Json& row = rowOf(config, "cards", integer(card, "cardId"));
    int64_t cap = integer(row, "maxLevel");
    // A row without a usable maxLevel falls back to the general limit.
    if (cap <= 0 || cap > BattleFighters::maxLevel) cap = BattleFighters::maxLevel;
    const int64_t before = std::clamp<int64_t>(integer(card, "level"), 1, BattleFighters::maxLevel);
    int64_t level = before;
    int64_t own = std::clamp<int64_t>(integer(card, "exp"), 0, BattleFighters::maxValue);
    // Both terms are at most maxValue before they are added, so the sum cannot overflow.
    own = std::min(BattleFighters::maxValue, own + std::min(exp, BattleFighters::maxValue));
    card["totalExp"] =
        std::min(BattleFighters::maxValue, JsonFields::addClamped(integer(card, "totalExp"), exp));
    // The entry for a level is the price of leaving it, and the next level must be in the table
    // too. With prices 100 and 150 for levels 1 and 2, a level 1 card with 20 experience that
    // gains 300 pays 100 and then 150 and reaches level 3 with 70 left.
    while (level < cap && levels.contains(std::to_string(level + 1))) {
        const int64_t need = integer(levels, std::to_string(level).c_str());
        // A price of zero or less ends the climb, so a gap in the table does not hand out free
        // levels.
        if (need <= 0 || own < need) break;
        own -= need;
        ++level;
    }
    card["exp"] = own;
    card["level"] = level;
    card["nextExp"] = std::max<int64_t>(0, integer(levels, std::to_string(level).c_str()));
    if (level == before) return;
    // The levels add what they add to the template's values to the card's base values:
    // training gains stay.
    const Json& base = JsonFields::member(JsonFields::member(row, "attr"), "base");
    if (!base.is_object()) return;
    const std::pair<const char*, const char*> stats[] = {
        {"hp", "baseHp"}, {"atk", "baseAtk"}, {"def", "baseDef"}, {"wis", "baseWis"}};
    // Here own names the card's base field and hides the experience variable of the same name.
    for (const auto& [current, own] : stats) {
        const int64_t gain = BattleFighters::atLevel(integer(base, current), level) -
                             BattleFighters::atLevel(integer(base, current), before);
        card[own] = std::clamp<int64_t>(
            JsonFields::addClamped(BattleFighters::baseValue(card, current, own), gain), 0,
            BattleFighters::maxValue);
    }
    // Comes last because the current values are worked out from the base values just written.
    CardValues::refreshCard(config, state, card);
}

BattleRewards::Json BattleRewards::dropAward(const ConfigFiles& config, Json& state,
                                             const Json& awards, Rng& rng, int64_t now) {
    if (!awards.is_array()) return nullptr;
    size_t tried = 0;
    for (const Json& entry : awards) {
        // Only objects count as tries. An entry of an unknown type uses up one of the two, but
        // makes no draw.
        if (tried == 2) break;
        if (!entry.is_object()) continue;
        ++tried;
        const int64_t type = integer(entry, "type");
        if ((type != 1 && type != 2) ||
            !roll(rng, std::clamp<int64_t>(integer(entry, "rate"), 0, 100)))
            continue;
        Json award = type == 1 ? giveEquipment(config, state, integer(entry, "id"), now)
                               : giveSkill(config, state, integer(entry, "id"));
        // An award whose id has no row comes back null, and the next entry gets its chance.
        if (!award.is_null()) return award;
    }
    return nullptr;
}

BattleRewards::Json BattleRewards::dropBlock(const ConfigFiles& config, Json& state,
                                             const std::vector<BattleFighter>& rivals, Rng& rng,
                                             int64_t now) {
    if (!roll(rng, blockRate)) return nullptr;
    // 1 is a chapter piece, 2 an item, 3 card fragments. Without rivals all three end as an item,
    // and a rival without skills turns a chapter piece into fragments.
    const int32_t kind = rng.range(1, 3);
    if (kind == 2 || rivals.empty()) {
        const int64_t itemId = rng.range(0, 1) == 0 ? 1027 : 1028;
        addItem(config, state, itemId, 1, now);
        return Json{{"type", 2}, {"item_id", itemId}, {"num", 1}};
    }
    // range() includes both ends, hence the size less one; the empty list was dealt with above.
    const BattleFighter& rival =
        rivals[static_cast<size_t>(rng.range(0, static_cast<int32_t>(rivals.size()) - 1))];
    if (kind == 3 || rival.skills.empty()) {
        const int64_t num = rng.range(1, 3);
        addWonFragments(state, rival.cardId, num);
        return Json{{"type", 3}, {"item_id", rival.cardId}, {"num", num}};
    }
    const BattleSkill& skill = rival.skills[static_cast<size_t>(
        rng.range(0, static_cast<int32_t>(rival.skills.size()) - 1))];
    // Pieces are numbered from 1, so a skill of rarity B yields 1 to 4.
    const int64_t part =
        rng.range(1, static_cast<int32_t>(chapterParts(rowOf(config, "skill", skill.skillId))));
    addChapterPiece(state, skill.skillId, part, 1);
    return Json{{"type", 1}, {"item_id", skill.skillId}, {"num", 1}, {"blockType", part}};
}

void BattleRewards::addItem(const ConfigFiles& config, Json& state, int64_t itemId, int64_t num,
                            int64_t now) {
    Json& items = container(state, "user_items", Json::object());
    const std::string key = std::to_string(itemId);
    const Json& row = rowOf(config, "items", itemId);
    // A held item only gains in number and gets a new time; its other fields stay, save that a
    // missing equipId is filled in from the row.
    if (items.contains(key) && items[key].is_object()) {
        items[key]["num"] = JsonFields::addClamped(integer(items[key], "num"), num);
        items[key]["updatedAt"] = now;
        if (row.is_object() && row.contains("equipId") && !items[key].contains("equipId"))
            items[key]["equipId"] = integer(row, "equipId");
        return;
    }
    // The entry is made even when the item has no row; the name and comment are then empty.
    items[key] = Json{{"itemId", itemId},
                      {"userId", integer(JsonFields::member(state, "user_info"), "userid")},
                      {"num", num},
                      {"type", integer(row, "type")},
                      {"name", row.is_object() ? row.value("name", "") : ""},
                      {"comment", row.is_object() ? row.value("comment", "") : ""},
                      {"money", integer(row, "money")},
                      {"inbag", 1},
                      {"createdAt", now},
                      {"updatedAt", now}};
    // A forge map names the equipment it forges, which the client's map chooser reads.
    if (row.is_object() && row.contains("equipId")) items[key]["equipId"] = integer(row, "equipId");
}

}  // namespace tools::server
