#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>

namespace tools::server {

// The store's recruitment: the three tiers' state ("/card/getRecruitData") and a draw
// ("/card/recruit"). A tier's draw is free when its countdown has run out (tier 1 also needs a
// free draw left today, baseConfig "recruit"); otherwise it costs silver. The state is kept
// under "recruit" in the player's state: {"day", "used" (tier 1's free draws of that day),
// "next" {tier: server time of the next free draw}, "paid" {tier: 1 once paid}, "count" (draws
// made, which seeds the next one)}.
class RecruitRoutes {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int64_t prices[3] = {10, 100, 300};
    // Seconds from a free draw to the next: tier 1 (or the next day when none is left), 2, 3.
    static constexpr int64_t cooldowns[3] = {600, 86400, 172800};

    static Routes::Reply getData(const ConfigFiles& config, uint64_t seed, const Json& state,
                                 int64_t now);
    static Routes::Reply recruit(const ConfigFiles& config, uint64_t seed, const FormParams& params,
                                 Json& state, int64_t now);
    // The card the tier shows as its gift on the day (an A or B card).
    static int64_t dayGift(const ConfigFiles& config, uint64_t seed, int32_t tier, int64_t now);
};

}  // namespace tools::server
