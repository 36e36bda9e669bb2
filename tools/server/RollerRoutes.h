#pragma once

#include "Routes.h"
#include "json/Json.h"

#include <cstdint>

namespace tools::server {

// The money roller, on UTC days of the server's clock, kept in the player's state under
// "rich_god" (the day and the rolls made that day). Five rolls a day until 22:00; the n-th
// costs 100 x 2^(n-1) silver and wins the cost times a factor of 1.00 to 3.00 drawn from the
// seed, the player, the day and the roll, always below 100000. A refused roll changes nothing.
class RollerRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t rollsADay = 5;
    static constexpr int64_t firstCost = 100;
    static constexpr int64_t deadlineSecond = 22 * 3600;
    static constexpr int64_t winLimit = 100000;

    // "/richGod/getUserRichGodInfo": "money" (the next roll's cost, 0 when none is left) and
    // "deadLine" (today's 22:00 in server seconds).
    static Routes::Reply info(Json& state, int64_t now);
    // "/richGod/runRichGod": "rewardMoney" and "nextCost", with the common part.
    static Routes::Reply roll(uint64_t seed, Json& state, int64_t now);
    // The cost of roll n (0-based) of a day; 0 past the last.
    static int64_t costOf(int64_t rollsMade);
};

}  // namespace tools::server
