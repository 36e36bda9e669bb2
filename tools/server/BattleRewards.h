#pragma once

#include "BattleFighters.h"
#include "ConfigFiles.h"
#include "json/Json.h"
#include "tools/gamedata/Rng.h"

#include <cstdint>
#include <vector>

namespace tools::server {

// What a won battle gives the player, written into the stored state: card experience and
// levels, a dropped piece of equipment or skill, and a "block" (an item, card fragments or a
// skill-chapter piece). Each giver returns what the reply shows, or null when nothing was given.
class BattleRewards {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t blockRate = 30;

    // Adds experience to a card of the player; the card levels up by the "levelConfig" table
    // (up to its row's "maxLevel"), and each level adds what it adds to the template's values
    // (a tenth of the base) to the card's base values; its current values follow them with
    // what the state's pieces, skills and practice add (CardValues).
    static void addCardExp(const ConfigFiles& config, const Json& state, Json& card, int64_t exp);
    // Tries the award list's entries ({"type": 1 equipment or 2 skill, "id", "rate"}, the first
    // two) in order and gives at most one new piece: {"type": "equipment" or "skill", "num": 1,
    // "info": the piece}.
    static Json dropAward(const ConfigFiles& config, Json& state, const Json& awards,
                          tools::gamedata::Rng& rng, int64_t now);
    // At blockRate percent: item 1027 or 1028 (type 2), fragments of a rival's card (type 3) or
    // a piece of a skill chapter (type 1): {"type", "item_id", "num"[, "blockType"]}.
    static Json dropBlock(const ConfigFiles& config, Json& state,
                          const std::vector<BattleFighter>& rivals, tools::gamedata::Rng& rng,
                          int64_t now);
    // Adds num of an item to the player's items (a new entry from the item's row when not held).
    static void addItem(const ConfigFiles& config, Json& state, int64_t itemId, int64_t num,
                        int64_t now);
};

}  // namespace tools::server
