/*
 * Serves the money roller: `info` tells the next roll's cost and today's deadline, `roll` takes
 * the cost and pays the drawn win. Both go through the day's record in the player's state, whose
 * count of rolls sets the cost by doubling. The draw comes from a seed mixed with the player, the
 * day and the roll number, so the same roll gives the same result. Saving the state is left to the
 * caller.
 */
#include "RollerRoutes.h"

#include "JsonFields.h"
#include "PlayerState.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// Today's record of the roller, emptied on a new day.
Json& rollerToday(Json& state, int64_t now) {
    Json& own = state["rich_god"];
    if (!own.is_object() || JsonFields::integer(own, "day") != dayOf(now))
        own = Json{{"day", dayOf(now)}, {"rolls", 0}};
    return own;
}

int64_t rollsMade(const Json& today) {
    // A stored count outside 0 to 5 is pulled to the nearest end: -3 counts as none made, 9 as all
    // used.
    return std::clamp<int64_t>(JsonFields::integer(today, "rolls"), 0, RollerRoutes::rollsADay);
}

int64_t deadlineOf(int64_t now) {
    return dayOf(now) * secondsADay + RollerRoutes::deadlineSecond;
}

}  // namespace

int64_t RollerRoutes::winPercent(int64_t draw) {
    int64_t upTo = 0;
    for (const Odds& o : odds) {
        // The chances add up to 40, 70, 90, 98 and 100; a draw of 75 passes 70 and stops at 90,
        // giving 120 percent.
        upTo += o.chance;
        if (draw <= upTo) return o.percent;
    }
    return odds[std::size(odds) - 1].percent;
}

int64_t RollerRoutes::costOf(int64_t made) {
    if (made < 0 || made >= rollsADay) return 0;
    return firstCost << made;
}

Routes::Reply RollerRoutes::info(Json& state, int64_t now) {
    const Json& today = rollerToday(state, now);
    Routes::Reply reply;
    reply.data["money"] = costOf(rollsMade(today));
    reply.data["deadLine"] = deadlineOf(now);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply RollerRoutes::roll(uint64_t seed, Json& state, int64_t now) {
    if (now >= deadlineOf(now)) return fail(Refusal::activityOver);
    Json& today = rollerToday(state, now);
    const int64_t made = rollsMade(today);
    const int64_t cost = costOf(made);
    if (cost == 0) return fail(Refusal::noneLeftToday);
    Json& info = state["user_info"];
    const int64_t money = JsonFields::integer(info, "money");
    if (money < cost) return fail(Refusal::notEnoughSilver);
    const int64_t player = JsonFields::integer(info, "userid");
    tools::gamedata::Rng rng(seed ^ (static_cast<uint64_t>(player) * 0x9E3779B97F4A7C15ull) ^
                             (static_cast<uint64_t>(dayOf(now)) << 24) ^
                             static_cast<uint64_t>(made + 1) * 0xD6E8FEB86659FD93ull);
    const int64_t percent = winPercent(rng.range(1, 100));
    // The fifth roll costs 100 << 4 = 1600, so the highest factor, 300 percent, wins 4800.
    const int64_t won = std::min<int64_t>(cost * percent / 100, winLimit - 1);
    info["money"] = JsonFields::addClamped(money - cost, won);
    today["rolls"] = made + 1;
    Routes::Reply reply;
    reply.data["rewardMoney"] = won;
    reply.data["nextCost"] = costOf(made + 1);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
