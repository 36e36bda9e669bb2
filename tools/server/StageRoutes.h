#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace tools::server {

// The story stages: the player's progress ("/duplicate/getData") and a stage battle
// ("/duplicate/start"). Progress is kept in the player's state under "duplicate": the stars
// and today's fights per mission id. Missions are fought in the order of their ids, which run
// on across areas; the current mission is the first not yet won.
class StageRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int32_t energyCost = 1;

    static Routes::Reply getData(const ConfigFiles& config, Json& state, int64_t now);
    static Routes::Reply start(const ConfigFiles& config, uint64_t seed, const FormParams& params,
                               Json& state, int64_t now);
};

}  // namespace tools::server
