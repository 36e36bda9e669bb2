/*
 * Recomputes the values a card shows from its base values and the account's practice bonus. Both
 * entry points go through refreshOne, which fills in missing bases, asks BattleFighters for the
 * fighter and writes back only what differs.
 */
#include "CardValues.h"

#include "BattleFighters.h"
#include "JsonFields.h"

#include <array>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// The order matches baseKeys and the values array in refreshOne.
constexpr std::array<const char*, 4> currentKeys = {"hp", "atk", "def", "wis"};
constexpr std::array<const char*, 4> baseKeys = {"baseHp", "baseAtk", "baseDef", "baseWis"};

bool refreshOne(const ConfigFiles& config, const Json& state, Json& card,
                const std::array<int64_t, 4>& practice) {
    if (!card.is_object()) return false;
    bool changed = false;
    // Must come before the current values are rewritten, as a missing base is taken from them.
    for (size_t i = 0; i < baseKeys.size(); ++i) {
        if (JsonFields::member(card, baseKeys[i]).is_number()) continue;
        card[baseKeys[i]] = BattleFighters::baseValue(card, currentKeys[i], baseKeys[i]);
        changed = true;
    }
    const auto fighter = BattleFighters::ofCard(config, state, card, practice);
    // Without a fighter the current values stay, but a base filled in above still counts as a
    // change.
    if (!fighter) return changed;
    const int64_t values[] = {fighter->hp, fighter->atk, fighter->def, fighter->wis};
    for (size_t i = 0; i < currentKeys.size(); ++i) {
        const Json& held = JsonFields::member(card, currentKeys[i]);
        // A number stored as a float is rewritten as an integer even when equal.
        if (held.is_number_integer() && held.get<int64_t>() == values[i]) continue;
        card[currentKeys[i]] = values[i];
        changed = true;
    }
    return changed;
}

}  // namespace

bool CardValues::refresh(const ConfigFiles& config, Json& state) {
    if (!state.is_object()) return false;
    auto found = state.find("user_cards");
    if (found == state.end() || !found->is_array()) return false;
    const std::array<int64_t, 4> practice = BattleFighters::practiceBonus(config, state);
    // In the loop refreshOne stands left of the ||, so it runs for every card even after one has
    // changed.
    bool changed = false;
    // A card's values read only the state's pieces, skills and practice, never the card list.
    for (Json& card : *found) changed = refreshOne(config, state, card, practice) || changed;
    return changed;
}

bool CardValues::refreshCard(const ConfigFiles& config, const Json& state, Json& card) {
    return refreshOne(config, state, card, BattleFighters::practiceBonus(config, state));
}

}  // namespace tools::server
