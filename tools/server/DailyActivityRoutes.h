#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>

namespace tools::server {

// The daily activities, on UTC days of the server's clock, kept in the player's state under
// "daily_activity":
// - meal energy: lunch 12:00-14:00 and dinner 18:00-20:00; each meal once a day inside its
//   window gives 30 energy. Codes: 0 before, 1 inside and not eaten, 2 eaten, 3 passed.
// - the steal draw: three a day, each one piece of equipment or one skill drawn from the seed,
//   the player, the day and the round.
// - login days: every day with a "/user/login" counts once; the reward of day n (1 to 7) may be
//   claimed once when n days are counted. Camp 1 takes entry "2" of "activity_clogin", any
//   other camp entry "1", as the client shows them.
class DailyActivityRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t mealEnergy = 30;
    static constexpr int64_t stealsADay = 3;
    static constexpr int64_t loginDays = 7;

    static Routes::Reply energyData(Json& state, int64_t now);
    static Routes::Reply energyGet(const FormParams& params, Json& state, int64_t now);
    static Routes::Reply kissInfo(Json& state, int64_t now);
    static Routes::Reply kiss(const ConfigFiles& config, uint64_t seed, Json& state, int64_t now);
    static Routes::Reply cloginInfo(Json& state, int64_t now);
    static Routes::Reply cloginReward(const ConfigFiles& config, const FormParams& params,
                                      Json& state, int64_t now);
    // Counts the day of a login once.
    static void countLogin(Json& state, int64_t now);
};

}  // namespace tools::server
