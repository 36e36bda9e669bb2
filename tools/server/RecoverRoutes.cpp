/*
 * Sells refills of energy and power for silver, up to a number a day. A purchase is checked in
 * order (type, purchases left, price against silver); then the silver is taken, the resource
 * filled and the day's record stored. That record carries its day, so a record of another day
 * reads as zero purchases and no separate reset is needed.
 */
#include "RecoverRoutes.h"

#include "JsonFields.h"
#include "PlayerState.h"
#include "VipGates.h"

#include <algorithm>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// Today's purchases of the resource: 0 when the stored record is of another day.
int64_t usedToday(const Json& state, const std::string& resource, int64_t now) {
    const Json& record = JsonFields::member(state, "recover");
    if (JsonFields::integer(record, "day") != dayOf(now)) return 0;
    // A negative stored count would otherwise raise the purchases left above the allowance.
    return std::max<int64_t>(0, JsonFields::integer(record, resource.c_str()));
}

}  // namespace

const Json& RecoverRoutes::costTable() {
    static const Json table = [] {
        Json prices = Json::object();
        // Purchases 1 and 2 cost 20, 3 to 5 cost 40, 6 to 14 cost 80 and 15 to 25 cost 200.
        for (int n = 1; n <= 25; ++n)
            prices[std::to_string(n)] = n <= 2 ? 20 : n <= 5 ? 40 : n <= 14 ? 80 : 200;
        return prices;
    }();
    return table;
}

int64_t RecoverRoutes::allowance(const ConfigFiles& config, int64_t vipLevel) {
    return VipGates::count(config, "recover_buys", vipLevel);
}

int64_t RecoverRoutes::left(const ConfigFiles& config, const Json& state,
                            const std::string& resource, int64_t now) {
    const int64_t vip = JsonFields::integer(JsonFields::member(state, "user_info"), "vipLevel");
    // With an allowance of 3 and one purchase made, 2 are left; an allowance that falls below the
    // count already used gives 0.
    return std::max<int64_t>(0, allowance(config, vip) - usedToday(state, resource, now));
}

void RecoverRoutes::addCounts(const ConfigFiles& config, Json& data, const Json& state,
                              int64_t now) {
    data["user_can_buy_energy_times"] = left(config, state, "energy", now);
    data["user_can_buy_power_times"] = left(config, state, "power", now);
}

Routes::Reply RecoverRoutes::buy(const ConfigFiles& config, const FormParams& params, Json& state,
                                 int64_t now) {
    const std::string resource = params.getOr("type", "");
    if (resource != "energy" && resource != "power") return fail(Refusal::badParameters);
    if (left(config, state, resource, now) <= 0) return fail(Refusal::noneLeftToday);
    // The ordinal of this purchase is also its price key: after two purchases today it is 3, which
    // costs 40.
    const int64_t number = usedToday(state, resource, now) + 1;
    const Json& prices = costTable();
    const auto price = prices.find(std::to_string(number));
    const int64_t cost = price == prices.end() ? 0 : price->get<int64_t>();
    if (!state["user_info"].is_object()) state["user_info"] = Json::object();
    Json& info = state["user_info"];
    const int64_t money = JsonFields::integer(info, "money");
    if (money < cost) return fail(Refusal::notEnoughSilver);

    info["money"] = money - cost;
    const int64_t max = resource == "energy" ? PlayerState::maxEnergy : PlayerState::maxPower;
    // A resource already above its maximum keeps its amount.
    info[resource] = std::max(max, JsonFields::integer(info, resource.c_str()));
    Json record = JsonFields::member(state, "recover");
    // A new day replaces the whole record, so the other resource's old count is not carried into
    // today.
    if (!record.is_object() || JsonFields::integer(record, "day") != dayOf(now))
        record = Json{{"day", dayOf(now)}, {"energy", 0}, {"power", 0}};
    record[resource] = number;
    // Stored before addCounts, which reads the counts from state. Adding a key to an ordered_json
    // object can move its members, so info must not be used after this.
    state["recover"] = record;

    Routes::Reply reply;
    addCounts(config, reply.data, state, now);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
