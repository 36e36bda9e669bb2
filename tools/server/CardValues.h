#pragma once

#include "ConfigFiles.h"
#include "json/Json.h"

namespace tools::server {

// A card's current values ("hp", "atk", "def", "wis") are the ones it fights with, so that
// every screen shows what the battle uses: its base values ("baseHp", "baseAtk", "baseDef",
// "baseWis": the template's grown to the level, training) with the equipment it wears, its
// talent, its worn skills and the account's practice. Routes change the base values (or what
// is worn) and then refresh; a state loaded from the store is refreshed too, so that players
// stored before the values were kept apart read right.
class CardValues {
public:
    using Json = nlohmann::ordered_json;

    // Sets every card's current values from its base values and what moves them (a card stored
    // without base values takes its current ones as its base first). True when a value changed.
    static bool refresh(const ConfigFiles& config, Json& state);
    // The same for one card of the state's (a card being added counts the state's practice and
    // pieces as well).
    static bool refreshCard(const ConfigFiles& config, const Json& state, Json& card);
};

}  // namespace tools::server
