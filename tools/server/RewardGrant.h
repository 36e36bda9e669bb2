#pragma once

#include "ConfigFiles.h"
#include "json/Json.h"

#include <cstdint>
#include <string>

namespace tools::server {

// Gives the player a reward in the stored state and answers the entry the client books it from:
// {"type", "id" (the template id), "num", "info" (the new piece)}. Equipment and skills come as
// new pieces ("info" one piece for one, a list for more), items add to the held count, a card is
// one new level-1 card (type 5, as the client's gift kinds number it) whatever the count.
class RewardGrant {
public:
    using Json = nlohmann::ordered_json;
    // The most pieces one grant makes; larger counts are held at it.
    static constexpr int64_t maxPieces = 20;

    // kind "equipment", "skill", "item" or "card"; null (nothing changed) for another kind, an
    // id without its configuration row or a count below 1.
    static Json grant(const ConfigFiles& config, Json& state, const std::string& kind, int64_t id,
                      int64_t num, int64_t now);
};

}  // namespace tools::server
