#include "BattleFighters.h"

#include "AnnexRoutes.h"
#include "JsonFields.h"
#include "SkillRoutes.h"

#include <algorithm>
#include <array>
#include <optional>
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

// A skill's value as the player holds it: a whole number from 0, or {"rate": n}; none for
// anything else (the template's value counts then).
std::optional<int64_t> heldValue(const Json& holder, const char* key) {
    const Json* value = &JsonFields::member(holder, key);
    if (value->is_object()) value = &JsonFields::member(*value, "rate");
    if (!value->is_number()) return std::nullopt;
    const int64_t amount = JsonFields::toInteger(*value);
    if (amount < 0) return std::nullopt;
    return amount;
}

// What a fighter's skills raise in percent, by attribute code (1 hp, 2 atk, 3 def, 4 wis, as
// the skill window's icon shows "attr").
using Percents = std::array<int64_t, 5>;

// A skill of the fighter at its value: an attack (type 1 single target, 2 group) joins its
// skills with the value as its damage bonus; a strengthening skill (type 3) raises the
// attribute its "attr" names by the value in percent. Unknown skills are left out.
void addSkill(const ConfigFiles& config, int64_t skillId, std::optional<int64_t> value,
              BattleFighter& fighter, Percents& percents) {
    if (skillId <= 0) return;
    const Json& row = rowOf(config.table("skill"), skillId);
    if (!row.is_object()) return;
    const int64_t type = integer(row, "type");
    if (type == 3) {
        const int64_t attr = integer(row, "attr");
        if (attr < 1 || attr > 4) return;
        const int64_t percent = value.value_or(SkillRoutes::templateValue(config, skillId));
        percents[static_cast<size_t>(attr)] += std::clamp<int64_t>(percent, 0, 1000);
        return;
    }
    if (type != 1 && type != 2) return;
    BattleSkill skill;
    skill.skillId = skillId;
    skill.type = type;
    skill.rate = std::clamp<int64_t>(integer(row, "rate"), 0, 100);
    skill.baseProperty =
        std::clamp<int64_t>(value.value_or(SkillRoutes::templateValue(config, skillId)), 0, 10000);
    fighter.skills.push_back(skill);
}

// The player's skill of that id (its "id" in the skill list), or null.
const Json* ownedSkill(const Json& state, int64_t id) {
    if (id <= 0) return nullptr;
    const Json& skills = JsonFields::member(state, "skills_list");
    if (!skills.is_array()) return nullptr;
    for (const Json& skill : skills)
        if (skill.is_object() && integer(skill, "id") == id) return &skill;
    return nullptr;
}

// The worn piece of a slot adds its strength ("improve", which its level raised) to the
// attribute its kind raises, as the equipment screens show it: a weapon (type 1) "atk", an
// armour (2) "def", an adornment (3) "hp". A piece of another kind than its slot counts nothing.
void addPiece(const Json& piece, int64_t kind, BattleFighter& fighter) {
    if (!piece.is_object() || integer(piece, "type") != kind) return;
    const int64_t improve =
        std::clamp<int64_t>(integer(piece, "improve"), 0, BattleFighters::maxValue);
    int64_t& target = kind == 1 ? fighter.atk : kind == 2 ? fighter.def : fighter.hp;
    target = BattleFighters::bounded(target + improve);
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

std::array<int64_t, 4> BattleFighters::practiceBonus(const ConfigFiles& config, const Json& state) {
    return {AnnexRoutes::fighterBonus(config, state, "hp"),
            AnnexRoutes::fighterBonus(config, state, "atk"),
            AnnexRoutes::fighterBonus(config, state, "def"),
            AnnexRoutes::fighterBonus(config, state, "wis")};
}

int64_t BattleFighters::baseValue(const Json& card, const char* key, const char* baseKey) {
    // A card stored before its base values were kept apart holds them in its current keys.
    const Json& base = JsonFields::member(card, baseKey);
    return bounded(integer(card, base.is_number() ? baseKey : key));
}

std::optional<BattleFighter> BattleFighters::ofCard(const ConfigFiles& config, const Json& state,
                                                    const Json& card,
                                                    const std::array<int64_t, 4>& practice) {
    const int64_t cardId = integer(card, "cardId");
    const Json& row = rowOf(config.table("cards"), cardId);
    if (cardId <= 0 || !row.is_object()) return std::nullopt;
    const Json& pieces = JsonFields::member(state, "equipments_list");
    BattleFighter f;
    f.cardId = cardId;
    // The base values hold the card's level, training and breakthrough gains.
    f.hp = baseValue(card, "hp", "baseHp");
    f.atk = baseValue(card, "atk", "baseAtk");
    f.def = baseValue(card, "def", "baseDef");
    f.wis = baseValue(card, "wis", "baseWis");
    f.rarity = fighterRarityCode(JsonFields::member(row, "rarity"));
    const char* slots[] = {"weapon", "armor", "adorn"};
    for (int64_t kind = 1; kind <= 3; ++kind) {
        const int64_t pieceId = integer(card, slots[kind - 1]);
        if (pieceId > 0)
            addPiece(JsonFields::member(pieces, std::to_string(pieceId).c_str()), kind, f);
    }
    int64_t* values[] = {&f.hp, &f.atk, &f.def, &f.wis};
    for (size_t i = 0; i < 4; ++i) *values[i] = bounded(*values[i] + practice[i]);
    // The card's own skill at its talent's value ("property"; 0 or none: the template's),
    // then the worn ones at the values their strengthening reached. "skillId2" and
    // "skillId3" only mirror the worn ones.
    Percents percents{};
    std::optional<int64_t> talent = heldValue(card, "property");
    if (talent && *talent == 0) talent.reset();
    addSkill(config, integer(card, "skillId"), talent, f, percents);
    for (const char* slot : {"BSkillId1", "BSkillId2"})
        if (const Json* skill = ownedSkill(state, integer(card, slot)))
            addSkill(config, integer(*skill, "skillId"), heldValue(*skill, "property"), f,
                     percents);
    // Strengthening skills raise the values reached so far, in percent (values[i] is the
    // attribute of code i + 1).
    for (size_t i = 0; i < 4; ++i)
        *values[i] = bounded(*values[i] + *values[i] * percents[i + 1] / 100);
    return f;
}

std::vector<BattleFighter> BattleFighters::ofLineUp(const ConfigFiles& config, const Json& state) {
    std::vector<BattleFighter> list;
    const Json& deck = JsonFields::member(state, "deck_info");
    // The practice attributes raise every fighter of the account.
    const std::array<int64_t, 4> practice = practiceBonus(config, state);
    for (int place = 1; place <= static_cast<int>(maxFighters); ++place) {
        const int64_t cardId = integer(deck, ("cardId" + std::to_string(place)).c_str());
        if (cardId <= 0) continue;
        const Json* card = cardOf(state, cardId);
        if (!card) continue;
        if (auto fighter = ofCard(config, state, *card, practice))
            list.push_back(std::move(*fighter));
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
        // A mission's fighters hold the row's values: its strengthening skills raise nothing.
        Percents unused{};
        addSkill(config, integer(row, "skillId1"), std::nullopt, f, unused);
        addSkill(config, integer(row, "skillId2"), std::nullopt, f, unused);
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
