#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>

namespace tools::server {

// The story stages' paid and batch routes, on the progress that StageRoutes keeps:
// the paid reset of a mission's day count ("/duplicate/clearTimes"), batch battles
// ("/duplicate/start_batch") and their cool-down, kept as its end moment in the progress
// ("batch_cooldown_end"), its paid clear ("/duplicate/clearBatchCooldown"), and an area's meal
// ("/duplicate/getAreaEnergy"). A refusal (errno -1 with a text) changes nothing.
class StageBatchRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t maxBatch = 10;
    static constexpr int64_t cooldownSeconds = 300;
    static constexpr int64_t clearCooldownMoney = 30;
    static constexpr int64_t mealEnergy = 10;
    // The reset's gold by mission type (1 common, 2 award, 3 final).
    static int64_t resetCost(int64_t type);

    static Routes::Reply clearTimes(const ConfigFiles& config, const FormParams& params,
                                    Json& state, int64_t now);
    static Routes::Reply startBatch(const ConfigFiles& config, uint64_t seed,
                                    const FormParams& params, Json& state, int64_t now);
    static Routes::Reply clearBatchCooldown(const ConfigFiles& config, Json& state, int64_t now);
    static Routes::Reply getAreaEnergy(const ConfigFiles& config, const FormParams& params,
                                       Json& state, int64_t now);
};

}  // namespace tools::server
