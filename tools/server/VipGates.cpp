/*
 * Looks up a gate by name in the vip_gates table, then turns it into a count for a VIP level or
 * compares it with the player's level to pass or refuse a request.
 */
#include "VipGates.h"

#include "JsonFields.h"
#include "tools/gamedata/ConfigBuilder.h"

#include <algorithm>
#include <string>

namespace tools::server {
namespace {

const VipGates::Json& gates(const ConfigFiles& config) {
    return JsonFields::member(config.table("baseConfig"), "vip_gates");
}

}  // namespace

int64_t VipGates::count(const ConfigFiles& config, const char* gate, int64_t vipLevel) {
    // Clamping before the narrowing cast keeps large levels from wrapping: 5000000000 becomes
    // 1000, and -7 becomes -1.
    const int level = static_cast<int>(std::clamp<int64_t>(vipLevel, -1, 1000));
    return tools::gamedata::ConfigBuilder::vipCount(JsonFields::member(gates(config), gate), level);
}

int64_t VipGates::opensAt(const ConfigFiles& config, const char* gate) {
    const Json& level = JsonFields::member(gates(config), gate);
    return level.is_number_integer() ? level.get<int64_t>() : INT64_MAX;
}

std::optional<Routes::Reply> VipGates::refusal(const ConfigFiles& config, const char* gate,
                                               const Json& state) {
    const int64_t need = opensAt(config, gate);
    if (integer(JsonFields::member(state, "user_info"), "vipLevel") >= need) return std::nullopt;
    // opensAt gives INT64_MAX when the gate has no integer level, so the reply reports server data
    // instead of printing that number.
    if (need == INT64_MAX) return fail(Refusal::serverData);
    return fail(Refusal::vipLevelNeeded, std::to_string(need));
}

}  // namespace tools::server
