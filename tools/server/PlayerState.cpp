/*
 * Keeps energy and power as a stored value plus the time its recovery clock started, and works out
 * the points due only when asked. recover() books those points and moves the clock; spend() runs
 * it first and then takes the cost. The reply builders only read the state, so they show the
 * values as last booked.
 */
#include "PlayerState.h"

#include <algorithm>

#include "JsonFields.h"

namespace tools::server {
namespace {

struct Resource {
    const char* value;
    // The clock's key lies at the top of the state, while the value's key lies inside "user_info".
    const char* since;
    int32_t max;
    int64_t seconds;
};

Resource resourceOf(const std::string& name) {
    if (name == "power")
        return {"power", "power_since", PlayerState::maxPower, PlayerState::powerSeconds};
    // Any name other than "power" is taken as energy.
    return {"energy", "energy_since", PlayerState::maxEnergy, PlayerState::energySeconds};
}

const Json& member(const Json& object, const char* key) {
    return JsonFields::member(object, key);
}

void recoverOne(Json& state, const Resource& r, int64_t now) {
    if (!state["user_info"].is_object()) state["user_info"] = Json::object();
    Json& info = state["user_info"];
    int64_t value = std::max<int64_t>(0, integer(info, r.value));
    int64_t since = integer(state, r.since);
    if (value >= r.max) return;  // full: the clock starts when a point is spent
    // A clock that is unset or ahead of now starts afresh without giving points, which also keeps
    // the elapsed time below from being negative.
    if (since <= 0 || since > now) {
        state[r.since] = now;
        return;
    }
    const int64_t points = (now - since) / r.seconds;
    value = std::min<int64_t>(r.max, value + points);
    info[r.value] = value;
    // The clock moves by whole points only, so the remainder counts towards the next one. Energy
    // 10 with 800 seconds gone gains 2 points, and the clock moves 720 seconds, leaving 80.
    state[r.since] = value >= r.max ? now : since + points * r.seconds;
}

}  // namespace

void PlayerState::recover(Json& state, int64_t now) {
    recoverOne(state, resourceOf("energy"), now);
    recoverOne(state, resourceOf("power"), now);
}

bool PlayerState::spend(Json& state, const std::string& resource, int32_t amount, int64_t now) {
    // Points already due must count towards the cost. They stay booked even when the spending is
    // refused.
    recover(state, now);
    const Resource r = resourceOf(resource);
    Json& info = state["user_info"];
    const int64_t value = integer(info, r.value);
    if (amount < 0 || value < amount) return false;
    // The clock is not kept up while the value is full; without this restart the old time would
    // give the spent points straight back. Going from 40 to 35 energy is still full and starts
    // nothing.
    if (value >= r.max && value - amount < r.max) state[r.since] = now;
    info[r.value] = value - amount;
    return true;
}

Json PlayerState::userInfoBlock(const Json& state) {
    const Json& info = member(state, "user_info");
    Json block = Json::object();
    for (const char* key : {"coin", "money", "exp", "energy", "power", "level", "vipLevel"})
        block[key] = integer(info, key);
    return block;
}

Json PlayerState::recoverPair(const Json& state, const std::string& resource, int64_t now) {
    const Resource r = resourceOf(resource);
    // Stored values may be anything: held to their ranges before any arithmetic.
    const int64_t value = std::max<int64_t>(0, integer(member(state, "user_info"), r.value));
    if (value >= r.max) return Json{{"next_recover_time", 0}, {"all_recover_time", 0}};
    // A clock older than one point's time is held to that time, so the wait below comes out as 1
    // second at the least.
    const int64_t since = std::clamp<int64_t>(integer(state, r.since), now - r.seconds, now);
    // With 27 energy and 100 seconds gone, the next point is due in 260 seconds and the full value
    // in 260 + 2 * 360 = 980.
    const int64_t next = std::max<int64_t>(1, r.seconds - (now - since));
    return Json{{"next_recover_time", next},
                {"all_recover_time", next + (r.max - value - 1) * r.seconds}};
}

Json PlayerState::loginReply(const Json& state, int64_t now) {
    Json data = Json::object();
    // The login carries the whole stored "user_info", where other replies carry only the numbers
    // of userInfoBlock.
    data["user_info"] = member(state, "user_info");
    data["energy_recover_time"] = recoverPair(state, "energy", now);
    data["power_recover_time"] = recoverPair(state, "power", now);
    for (const char* key :
         {"user_formations", "user_can_buy_energy_times", "user_can_buy_power_times", "deck_info",
          "user_cards", "user_cards_shadow", "equipments_list", "skills_list", "user_items",
          "equipment_paper", "skill_block_list", "user_block_items"})
        data[key] = member(state, key);
    return data;
}

void PlayerState::addCommonPart(Json& data, const Json& state, int64_t now) {
    data["user_info"] = userInfoBlock(state);
    data["energy_recover_time"] = recoverPair(state, "energy", now);
    data["power_recover_time"] = recoverPair(state, "power", now);
}

Json PlayerState::deckCards(const Json& state) {
    Json cards = Json::array();
    const Json& deck = member(state, "deck_info");
    // Places count from 1 in the keys, so "cardId1" lands at index 0 of the list.
    for (int place = 1; place <= 8; ++place)
        cards.push_back(integer(deck, ("cardId" + std::to_string(place)).c_str()));
    return cards;
}

}  // namespace tools::server
