#pragma once

#include "ConfigFiles.h"
#include "json/Json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tools::server {

// A skill a fighter may use in battle: only attacks (type 1 single target, 2 group).
struct BattleSkill {
    int64_t skillId = 0;
    int64_t type = 0;
    int64_t rate = 0;          // chance in percent, 0 to 100
    int64_t baseProperty = 0;  // the damage bonus in percent
};

// One fighter as the battle starts. Every value lies within 1 .. 2^31 - 1.
struct BattleFighter {
    int64_t cardId = 0;
    int64_t hp = 1;
    int64_t atk = 1;
    int64_t def = 1;
    int64_t wis = 1;
    int64_t rarity = 1;  // 1 (D) to 4 (A)
    std::vector<BattleSkill> skills;
};

// The fighters of a battle side, read from stored state or configuration whose shape is not
// guaranteed: unknown cards and skills and bad values are left out, never an error.
class BattleFighters {
public:
    using Json = nlohmann::ordered_json;
    static constexpr size_t maxFighters = 8;
    static constexpr int64_t maxValue = 2147483647;
    static constexpr int64_t maxLevel = 10000;

    // The player's line-up in place order: each card's "hp", "atk", "def" and "wis" (its level,
    // training and breakthrough in them), plus the "improve" of each piece it wears (a weapon's
    // to attack, an armour's to defence, an adornment's to hit points) and the account's
    // practice bonuses; its own skill ("skillId", at the card's "property" or the template's
    // value) and its worn ones ("BSkillId1", "BSkillId2": ids of the player's skill list, at
    // their strengthened values), whose strengthening percentages then raise the values.
    static std::vector<BattleFighter> ofLineUp(const ConfigFiles& config, const Json& state);
    // One card of the player's as it fights: its base values ("baseHp"... or, on a card stored
    // before they were kept apart, "hp"...) with its equipment, the practice bonus (hp, atk,
    // def, wis: practiceBonus), its talent and its worn skills. None for an unknown card.
    static std::optional<BattleFighter> ofCard(const ConfigFiles& config, const Json& state,
                                               const Json& card,
                                               const std::array<int64_t, 4>& practice);
    // What the account's practice adds to every card's hp, atk, def and wis.
    static std::array<int64_t, 4> practiceBonus(const ConfigFiles& config, const Json& state);
    // A card's base value of the key pair, held to 1 .. 2^31 - 1.
    static int64_t baseValue(const Json& card, const char* key, const char* baseKey);
    // A mission's opponents: its "monsters" ([card id, level], at most 8) with the card's base
    // values grown to the level and the card's own skills.
    static std::vector<BattleFighter> ofMission(const ConfigFiles& config, const Json& missionRow);

    // A card's value at a level: base x (1 + (level - 1) / 10), within 1 .. 2^31 - 1.
    static int64_t atLevel(int64_t base, int64_t level);
    // The value held to 1 .. 2^31 - 1.
    static int64_t bounded(int64_t value);
    // The fighter as the battle record lists it ("cardId", "hp", "will", "rarity", "skill",
    // "index").
    static Json unit(const BattleFighter& fighter, size_t index);
};

}  // namespace tools::server
