#include "BattleFighters.h"

#include "JsonFields.h"

#include <algorithm>
#include <string>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

const Json& rowOf(const Json& table, int64_t id) {
    return JsonFields::member(table, std::to_string(id).c_str());
}

// A rarity code 1 (D) to 4 (A) from a number or a letter; 1 when it is neither.
int64_t fighterRarityCode(const Json& value) {
    if (value.is_string()) {
        const std::string& letter = value.get_ref<const std::string&>();
        if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'D')
            return 4 - (letter[0] - 'A');
        return 1;
    }
    const int64_t code = JsonFields::toInteger(value);
    return code >= 1 && code <= 4 ? code : 1;
}

// The attack skill of a template id, or nothing for an unknown or non-attack skill.
bool attackSkill(const ConfigFiles& config, int64_t skillId, BattleSkill& skill) {
    if (skillId <= 0) return false;
    const Json& row = rowOf(config.table("skill"), skillId);
    if (!row.is_object()) return false;
    const int64_t type = integer(row, "type");
    if (type != 1 && type != 2) return false;
    skill.skillId = skillId;
    skill.type = type;
    skill.rate = std::clamp<int64_t>(integer(row, "rate"), 0, 100);
    skill.baseProperty = std::clamp<int64_t>(integer(row, "baseProperty"), 0, 10000);
    return true;
}

void addSkill(const ConfigFiles& config, int64_t skillId, BattleFighter& fighter) {
    BattleSkill skill;
    if (attackSkill(config, skillId, skill)) fighter.skills.push_back(skill);
}

// The template id of one of the player's skills (its "id" in the skill list), or 0.
int64_t ownedSkillTemplate(const Json& state, int64_t id) {
    if (id <= 0) return 0;
    const Json& skills = JsonFields::member(state, "skills_list");
    if (!skills.is_array()) return 0;
    for (const Json& skill : skills)
        if (skill.is_object() && integer(skill, "id") == id) return integer(skill, "skillId");
    return 0;
}

// Adds the worn piece's "property" ({"hp"|"atk"|"def"|"wis": whole number from 0}); anything
// else in it is left out.
void addProperty(const Json& piece, BattleFighter& fighter) {
    const Json& property = JsonFields::member(piece, "property");
    if (!property.is_object()) return;
    for (const auto& [stat, value] : property.items()) {
        if (!value.is_number_integer() && !value.is_number_unsigned()) continue;
        const int64_t amount = JsonFields::toInteger(value);
        if (amount < 0 || amount > BattleFighters::maxValue) continue;
        int64_t* target = stat == "hp"    ? &fighter.hp
                          : stat == "atk" ? &fighter.atk
                          : stat == "def" ? &fighter.def
                          : stat == "wis" ? &fighter.wis
                                          : nullptr;
        if (target) *target = BattleFighters::bounded(*target + amount);
    }
}

const Json* cardOf(const Json& state, int64_t cardId) {
    const Json& cards = JsonFields::member(state, "user_cards");
    if (!cards.is_array()) return nullptr;
    for (const Json& card : cards)
        if (card.is_object() && integer(card, "cardId") == cardId) return &card;
    return nullptr;
}

}  // namespace

int64_t BattleFighters::bounded(int64_t value) {
    return std::clamp<int64_t>(value, 1, maxValue);
}

int64_t BattleFighters::atLevel(int64_t base, int64_t level) {
    const int64_t b = bounded(base);
    const int64_t l = std::clamp<int64_t>(level, 1, maxLevel);
    // Both held small enough above that the product cannot overflow.
    return bounded(b + b * (l - 1) / 10);
}

std::vector<BattleFighter> BattleFighters::ofLineUp(const ConfigFiles& config, const Json& state) {
    std::vector<BattleFighter> list;
    const Json& deck = JsonFields::member(state, "deck_info");
    const Json& cardRows = config.table("cards");
    const Json& pieces = JsonFields::member(state, "equipments_list");
    for (int place = 1; place <= static_cast<int>(maxFighters); ++place) {
        const int64_t cardId = integer(deck, ("cardId" + std::to_string(place)).c_str());
        if (cardId <= 0) continue;
        const Json* card = cardOf(state, cardId);
        const Json& row = rowOf(cardRows, cardId);
        if (!card || !row.is_object()) continue;
        BattleFighter f;
        f.cardId = cardId;
        f.hp = bounded(integer(*card, "hp"));
        f.atk = bounded(integer(*card, "atk"));
        f.def = bounded(integer(*card, "def"));
        f.wis = bounded(integer(*card, "wis"));
        f.rarity = fighterRarityCode(JsonFields::member(row, "rarity"));
        for (const char* slot : {"weapon", "armor", "adorn"}) {
            const int64_t pieceId = integer(*card, slot);
            if (pieceId > 0)
                addProperty(JsonFields::member(pieces, std::to_string(pieceId).c_str()), f);
        }
        // "skillId2" and "skillId3" only mirror the slot skills added below.
        addSkill(config, integer(*card, "skillId"), f);
        addSkill(config, ownedSkillTemplate(state, integer(*card, "BSkillId1")), f);
        addSkill(config, ownedSkillTemplate(state, integer(*card, "BSkillId2")), f);
        list.push_back(std::move(f));
    }
    return list;
}

std::vector<BattleFighter> BattleFighters::ofMission(const ConfigFiles& config,
                                                     const Json& missionRow) {
    std::vector<BattleFighter> list;
    const Json& monsters = JsonFields::member(missionRow, "monsters");
    if (!monsters.is_array()) return list;
    const Json& cardRows = config.table("cards");
    for (const Json& monster : monsters) {
        if (list.size() >= maxFighters) break;
        if (!monster.is_array() || monster.size() != 2) continue;
        const int64_t cardId = JsonFields::toInteger(monster[0]);
        const int64_t level = JsonFields::toInteger(monster[1]);
        if (cardId <= 0 || level < 1 || level > maxLevel) continue;
        const Json& row = rowOf(cardRows, cardId);
        if (!row.is_object()) continue;
        const Json& base = JsonFields::member(JsonFields::member(row, "attr"), "base");
        BattleFighter f;
        f.cardId = cardId;
        f.hp = atLevel(integer(base, "hp"), level);
        f.atk = atLevel(integer(base, "atk"), level);
        f.def = atLevel(integer(base, "def"), level);
        f.wis = atLevel(integer(base, "wis"), level);
        f.rarity = fighterRarityCode(JsonFields::member(row, "rarity"));
        addSkill(config, integer(row, "skillId1"), f);
        addSkill(config, integer(row, "skillId2"), f);
        list.push_back(std::move(f));
    }
    return list;
}

BattleFighters::Json BattleFighters::unit(const BattleFighter& fighter, size_t index) {
    Json skills = Json::array();
    for (const BattleSkill& skill : fighter.skills) skills.push_back(skill.skillId);
    return Json{{"cardId", fighter.cardId}, {"hp", fighter.hp},           {"will", fighter.wis},
                {"rarity", fighter.rarity}, {"skill", std::move(skills)}, {"index", index}};
}

}  // namespace tools::server
