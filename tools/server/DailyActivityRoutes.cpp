/*
 * Answers the requests for timed meals, the daily steal draw and the login rewards. Each activity
 * keeps its own object in the player's state, which is created or repaired on first use; meals and
 * steals start over when the stored day differs from today, while login days and their claims
 * carry on. Info routes and claiming routes share the same code and count helpers, so what the
 * client is shown and what a claim accepts follow one rule. Claims check first, then change the
 * state, then build the reply.
 */
#include "DailyActivityRoutes.h"

#include "JsonFields.h"
#include "PlayerState.h"
#include "RewardGrant.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// The activity's own object of the state, as an object.
Json& activityState(Json& state, const char* name) {
    Json& all = state["daily_activity"];
    if (!all.is_object()) all = Json::object();
    Json& own = all[name];
    // A missing or wrongly typed value becomes an empty object, so callers can add members without
    // checking.
    if (!own.is_object()) own = Json::object();
    return own;
}

// Today's part of an activity: emptied (but for the day) on a new day.
Json& todayOf(Json& state, const char* name, int64_t now) {
    Json& own = activityState(state, name);
    // The whole object is replaced, so meal marks and steal counts of an earlier day vanish
    // together, with no reset for each field.
    if (JsonFields::integer(own, "day") != dayOf(now)) own = Json{{"day", dayOf(now)}};
    return own;
}

struct Meal {
    const char* name;
    int64_t from;  // seconds into the UTC day
    int64_t to;
};
// The name serves as the request's type, the mark in the state and the key in the reply, so
// renaming one changes all three. Windows include their start and exclude their end: at exactly
// 14:00 (second 50400) lunch has passed.
constexpr Meal kMeals[] = {{"lunch", 12 * 3600, 14 * 3600}, {"dinner", 18 * 3600, 20 * 3600}};

// The eaten mark is tested before the clock, so an eaten meal stays at 2 after its window closes.
// At 13:00 the second is 46800: lunch uneaten gives 1, dinner (from 64800) gives 0.
int mealCode(const Meal& meal, const Json& today, int64_t now) {
    if (JsonFields::integer(today, meal.name) != 0) return 2;
    const int64_t second = now - dayOf(now) * secondsADay;
    if (second < meal.from) return 0;
    return second < meal.to ? 1 : 3;
}

// round_times counts the steals already used, unlike today_can_kiss, which counts those left.
Json kissInfoOf(const Json& today) {
    return Json{{"round_times", std::clamp<int64_t>(JsonFields::integer(today, "times"), 0,
                                                    DailyActivityRoutes::stealsADay)},
                {"max_round_times", DailyActivityRoutes::stealsADay}};
}

// A negative stored count is read as 0 and one above the limit leaves 0, so the result stays
// within 0 to 3.
int64_t stealsLeft(const Json& today) {
    return std::max<int64_t>(0, DailyActivityRoutes::stealsADay -
                                    std::max<int64_t>(0, JsonFields::integer(today, "times")));
}

// The ids of a table's rows, in the table's order.
std::vector<int64_t> rowIds(const Json& table) {
    std::vector<int64_t> ids;
    if (!table.is_object()) return ids;
    for (const auto& [key, row] : table.items()) {
        if (!row.is_object()) continue;
        // The row's key is its id; keys that don't give a positive number are left out, so the
        // draw can't land on them.
        const int64_t id = JsonFields::toInteger(Json(key));
        if (id > 0) ids.push_back(id);
    }
    return ids;
}

// The upper bound keeps the + 1 in countLogin from overflowing, whatever the state holds.
int64_t loginCount(const Json& login) {
    return std::clamp<int64_t>(JsonFields::integer(login, "days"), 0, INT32_MAX);
}

bool claimed(const Json& login, int64_t day) {
    const Json& list = JsonFields::member(login, "claimed");
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(),
                       [&](const Json& d) { return JsonFields::toInteger(d) == day; });
}

// Claimed is tested first. With 3 days counted and day 2 claimed, day 1 gives 1, day 2 gives 2 and
// day 4 gives 0.
int dayCode(const Json& login, int64_t day) {
    if (claimed(login, day)) return 2;
    return day <= loginCount(login) ? 1 : 0;
}

// The day's reward list of the camp's entry: camp 1 reads entry "2", others entry "1".
const Json& dayRewards(const ConfigFiles& config, const Json& state, int64_t day) {
    const int64_t camp = JsonFields::integer(JsonFields::member(state, "user_info"), "camp");
    const Json& table = config.table("activity_clogin");
    const Json& entry = JsonFields::member(table, camp == 1 ? "2" : "1");
    return JsonFields::member(entry, std::to_string(day).c_str());
}

}  // namespace

Routes::Reply DailyActivityRoutes::energyData(Json& state, int64_t now) {
    const Json& today = todayOf(state, "energy", now);
    Routes::Reply reply;
    Json codes = Json::object();
    for (const Meal& meal : kMeals) codes[meal.name] = mealCode(meal, today, now);
    reply.data["activity_energy"] = codes;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply DailyActivityRoutes::energyGet(const FormParams& params, Json& state, int64_t now) {
    const std::string type = params.getOr("type", "");
    const Meal* meal = nullptr;
    for (const Meal& m : kMeals)
        if (type == m.name) meal = &m;
    if (!meal) return fail(Refusal::badParameters);
    Json& today = todayOf(state, "energy", now);
    // Code 1, the open and uneaten meal, is the one that falls through to the grant.
    switch (mealCode(*meal, today, now)) {
        case 0:
            return fail(Refusal::mealNotYet);
        case 2:
            return fail(Refusal::mealEaten);
        case 3:
            return fail(Refusal::mealPassed);
        default:
            break;
    }
    // Marked before user_info is fetched: adding a member to an ordered_json object can move the
    // others and leave today dangling.
    today[meal->name] = 1;
    Json& info = state["user_info"];
    info["energy"] = JsonFields::addClamped(JsonFields::integer(info, "energy"), mealEnergy);
    Routes::Reply reply;
    reply.data["add_energy"] = mealEnergy;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply DailyActivityRoutes::kissInfo(Json& state, int64_t now) {
    const Json& today = todayOf(state, "kiss", now);
    Routes::Reply reply;
    reply.data["today_can_kiss"] = stealsLeft(today);
    reply.data["user_kiss_info"] = kissInfoOf(today);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply DailyActivityRoutes::kiss(const ConfigFiles& config, uint64_t seed, Json& state,
                                        int64_t now) {
    Json& today = todayOf(state, "kiss", now);
    if (stealsLeft(today) == 0) return fail(Refusal::noneLeftToday);
    const int64_t round = std::max<int64_t>(0, JsonFields::integer(today, "times"));
    const int64_t player = JsonFields::integer(JsonFields::member(state, "user_info"), "userid");
    // The generator depends only on the server seed, player, day and round, so the same round
    // repeated from the same state draws alike, while the next round gets a new seed.
    tools::gamedata::Rng rng(seed ^ (static_cast<uint64_t>(player) * 0x9E3779B97F4A7C15ull) ^
                             (static_cast<uint64_t>(dayOf(now)) << 20) ^
                             static_cast<uint64_t>(round) * 0xC2B2AE3D27D4EB4Full);
    // The kind is drawn before the index from the same generator; swapping or adding draws would
    // change every result for a given seed.
    const bool equipment = rng.range(0, 1) == 0;
    const std::vector<int64_t> ids = rowIds(config.table(equipment ? "equipments" : "skill"));
    if (ids.empty()) return fail(Refusal::nothingToSteal);
    const int64_t id = ids[static_cast<size_t>(rng.range(0, static_cast<int32_t>(ids.size()) - 1))];
    Json entry = RewardGrant::grant(config, state, equipment ? "equipment" : "skill", id, 1, now);
    // Refusing before times is raised means a failed grant doesn't use up a steal.
    if (entry.is_null()) return fail(Refusal::nothingToSteal);
    today["times"] = round + 1;
    Routes::Reply reply;
    reply.data["reward"] = Json{{"list", std::move(entry)}};
    reply.data["user_kiss_info"] = kissInfoOf(today);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

void DailyActivityRoutes::countLogin(Json& state, int64_t now) {
    Json& login = activityState(state, "clogin");
    // The contains test tells a player who was never counted from one whose stored day is really
    // equal to today.
    if (login.contains("lastDay") && JsonFields::integer(login, "lastDay") == dayOf(now)) return;
    login["lastDay"] = dayOf(now);
    // Days need not follow one another: logins on days 100, 101 and 105 count 3, and a gap resets
    // nothing.
    login["days"] = std::min<int64_t>(loginCount(login) + 1, INT32_MAX);
}

Routes::Reply DailyActivityRoutes::cloginInfo(Json& state, int64_t now) {
    const Json& login = activityState(state, "clogin");
    Json data = Json::object();
    for (int64_t day = 1; day <= loginDays; ++day)
        data["day_" + std::to_string(day)] = dayCode(login, day);
    Routes::Reply reply;
    reply.data["day"] = loginCount(login);
    reply.data["user_clogin_info"] = Json{{"login_data", std::move(data)}};
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply DailyActivityRoutes::cloginReward(const ConfigFiles& config, const FormParams& params,
                                                Json& state, int64_t now) {
    const std::string text = params.getOr("day", "");
    // Exactly one character from '1' to '7' passes, so the subtraction below gives 1 to 7 and
    // texts such as "07" or "1a" are refused.
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + loginDays)
        return fail(Refusal::badParameters);
    const int64_t day = text[0] - '0';
    Json& login = activityState(state, "clogin");
    switch (dayCode(login, day)) {
        case 0:
            return fail(Refusal::loginDayNotReached);
        case 2:
            return fail(Refusal::claimedAlready);
        default:
            break;
    }
    Json rewards = Json::object();
    const Json& list = dayRewards(config, state, day);
    if (list.is_array()) {
        for (const Json& entry : list) {
            // An entry is a list of type, id and number; a malformed one is passed over and the
            // rest are still granted.
            if (!entry.is_array() || entry.size() < 3 || !entry[0].is_string()) continue;
            Json given = RewardGrant::grant(config, state, entry[0].get<std::string>(),
                                            JsonFields::toInteger(entry[1]),
                                            JsonFields::toInteger(entry[2]), now);
            // The key is the number of rewards given so far, so the keys have no gaps: if the
            // second of three entries gives nothing, the reply holds "0" and "1".
            if (!given.is_null()) rewards[std::to_string(rewards.size())] = std::move(given);
        }
    }
    Json& marks = login["claimed"];
    if (!marks.is_array()) marks = Json::array();
    marks.push_back(day);
    Routes::Reply reply;
    reply.data["reward"] = std::move(rewards);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
