#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <vector>

namespace tools::server {

// The story stages: the player's progress ("/duplicate/getData") and a stage battle
// ("/duplicate/start"). Progress is kept in the player's state under "duplicate": the stars
// and today's fights per mission id. Missions are fought in the order of their ids, which run
// on across areas; the current mission is the first not yet won.
class StageRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int32_t energyCost = 1;

    struct Mission {
        int64_t id = 0;
        int64_t area = 0;
        int64_t limit = 0;
        const Json* row = nullptr;
    };
    // Every mission of the configuration in fighting order (area, then id).
    static std::vector<Mission> missions(const ConfigFiles& config);
    // The player's progress ("missions", "energy", "day"), with today's fight counts cleared on
    // a new day.
    static Json& progress(Json& state, int64_t now);
    // The player's cards of the line-up, in place order.
    static std::vector<Json*> lineUpCards(Json& state);

    static Routes::Reply getData(const ConfigFiles& config, Json& state, int64_t now);
    static Routes::Reply start(const ConfigFiles& config, uint64_t seed, const FormParams& params,
                               Json& state, int64_t now);
    // The tutorial's stage fight: as start, but a mission not open yet (the tutorial presses
    // the row after the current one) is replaced by the current mission, the fight is won by
    // the resolver's tutorial rule, and weaponTypeId (when above 0) is the won fight's award.
    static Routes::Reply startTutorial(const ConfigFiles& config, uint64_t seed,
                                       const FormParams& params, Json& state, int64_t now,
                                       int64_t weaponTypeId);

private:
    struct Tutorial {
        int64_t weaponTypeId = 0;
    };
    static Routes::Reply fight(const ConfigFiles& config, uint64_t seed, const FormParams& params,
                               Json& state, int64_t now, const Tutorial* tutorial);
};

}  // namespace tools::server
