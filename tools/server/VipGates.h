#pragma once

#include "ConfigFiles.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>

namespace tools::server {

// The VIP gates the server applies, read from the generated baseConfig "vip_gates", the table
// the client's VIP privileges view is made from (tools::gamedata::ConfigBuilder::vipGates).
class VipGates {
public:
    using Json = nlohmann::ordered_json;

    // A table gate's count at the VIP level ("recover_buys", "open_items"; 0 below its first).
    static int64_t count(const ConfigFiles& config, const char* gate, int64_t vipLevel);
    // The VIP level a route gate opens at; INT64_MAX (never) when the table lacks it.
    static int64_t opensAt(const ConfigFiles& config, const char* gate);
    // The refusal ("VIP{0}及以上可用") of a route gate the player has not reached, or none.
    static std::optional<Routes::Reply> refusal(const ConfigFiles& config, const char* gate,
                                                const Json& state);
};

}  // namespace tools::server
