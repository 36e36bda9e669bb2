#pragma once

#include <cstdint>
#include <string>

#include "json/Json.h"

namespace tools::server {

using Json = nlohmann::ordered_json;

// Rules on a player's stored state: energy and power recovery, the player block of replies,
// the login reply. The state is one JSON object per player (see docs/server.md).
class PlayerState {
public:
    static constexpr int32_t maxEnergy = 30;
    static constexpr int32_t maxPower = 12;
    static constexpr int64_t energySeconds = 360;  // one energy point
    static constexpr int64_t powerSeconds = 1800;  // one power point

    // Adds the points recovered since the last computation, up to the maxima.
    static void recover(Json& state, int64_t now);
    // Takes amount points of "energy" or "power" when the player has them; the recovery clock
    // starts when the value drops below its maximum.
    static bool spend(Json& state, const std::string& resource, int32_t amount, int64_t now);
    // The player's changed values as replies carry them ("coin", "money", "exp", "energy",
    // "power", "level", "vipLevel").
    static Json userInfoBlock(const Json& state);
    // {"next_recover_time", "all_recover_time"}: seconds to the next point and to full.
    static Json recoverPair(const Json& state, const std::string& resource, int64_t now);
    // The data of the login reply.
    static Json loginReply(const Json& state, int64_t now);
    // Adds "user_info" and both recovery pairs to a reply's data.
    static void addCommonPart(Json& data, const Json& state, int64_t now);
    // The line-up as a list of template ids by place (0 for an empty place).
    static Json deckCards(const Json& state);
};

}  // namespace tools::server
