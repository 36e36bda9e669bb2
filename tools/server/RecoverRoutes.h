#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <string>

namespace tools::server {

// Buying back energy or power ("/recover/index", "type" "energy" or "power"). A player may buy
// each a number of times a day set by the VIP level (the entry of the nearest lower level of
// the allowance table; none below its first level); the n-th purchase of a day costs the cost
// table's n-th price in silver ("money") and fills the resource to its maximum. Today's
// purchases are kept in the player's state under "recover" ({"day", "energy", "power"}); a new
// server day (UTC) starts them at 0.
class RecoverRoutes {
public:
    using Json = nlohmann::ordered_json;

    // The price table the client shows in its buy-back window: purchase number of the day ->
    // price. Keys are texts, as the client's.
    static const Json& costTable();

    // Purchases a day at a VIP level: the VIP gate "recover_buys", which the client's window
    // holds too.
    static int64_t allowance(const ConfigFiles& config, int64_t vipLevel);
    // Purchases of "energy" or "power" left today (never below 0).
    static int64_t left(const ConfigFiles& config, const Json& state, const std::string& resource,
                        int64_t now);
    // Writes "user_can_buy_energy_times" and "user_can_buy_power_times" into data.
    static void addCounts(const ConfigFiles& config, Json& data, const Json& state, int64_t now);

    static Routes::Reply buy(const ConfigFiles& config, const FormParams& params, Json& state,
                             int64_t now);
};

}  // namespace tools::server
