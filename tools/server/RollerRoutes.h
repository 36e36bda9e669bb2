#pragma once

#include "Routes.h"
#include "json/Json.h"

#include <cstdint>

namespace tools::server {

// The money roller, on UTC days of the server's clock, kept in the player's state under
// "rich_god" (the day and the rolls made that day). Five rolls a day until 22:00; the n-th
// costs 100 x 2^(n-1) silver and wins the cost times a factor drawn from the seed, the player,
// the day and the roll (`odds`), always below 100000. The factors' expected value is 0.90: a
// roll loses a tenth of its cost on average, and most rolls lose. A refused roll changes
// nothing.
class RollerRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t rollsADay = 5;
    static constexpr int64_t firstCost = 100;
    static constexpr int64_t deadlineSecond = 22 * 3600;
    static constexpr int64_t winLimit = 100000;

    // A win's factor in percent of the cost and its chance in percent.
    struct Odds {
        int64_t percent;
        int64_t chance;
    };
    static constexpr Odds odds[] = {{50, 40}, {80, 30}, {120, 20}, {200, 8}, {300, 2}};
    // The factor in percent of a draw from 1 to 100 (the chances' order).
    static int64_t winPercent(int64_t draw);

    // "/richGod/getUserRichGodInfo": "money" (the next roll's cost, 0 when none is left) and
    // "deadLine" (today's 22:00 in server seconds).
    static Routes::Reply info(Json& state, int64_t now);
    // "/richGod/runRichGod": "rewardMoney" and "nextCost", with the common part.
    static Routes::Reply roll(uint64_t seed, Json& state, int64_t now);
    // The cost of roll n (0-based) of a day; 0 past the last.
    static int64_t costOf(int64_t rollsMade);
};

}  // namespace tools::server
