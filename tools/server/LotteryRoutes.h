#pragma once

#include "ConfigFiles.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <string>

namespace tools::server {

// The turntable lottery, on UTC days of the server's clock, kept in the player's state under
// "turntable": the day, its two rings of twelve rewards ("lucky" and the richer "luxury"), the
// free draw and free refresh used that day, the refreshes and draws made that day (which seed
// the rings and the draws) and the won list (the last 100 rewards, kept across days). A new day
// gives new rings and a free draw and refresh again. Rings are drawn from the seed, the player,
// the day and the refresh count; a draw picks a cell by weight (common items most, equipment
// least) from the seed, the player, the day and the draw count. A refused request changes
// nothing.
class LotteryRoutes {
public:
    // The item id whose picture the forge shows for every map (the client's forge panel's).
    static constexpr int64_t mapPictureId = 1032;
    using Json = nlohmann::ordered_json;
    static constexpr int64_t cells = 12;
    static constexpr int64_t luckyPrice = 100;
    static constexpr int64_t luxuryPrice = 300;
    static constexpr int64_t refreshPrice = 100;
    static constexpr int64_t freeDrawsADay = 1;
    static constexpr int64_t freeRefreshesADay = 1;
    static constexpr size_t wonKept = 100;

    // "/ActivityTurntable/getUserTurntableInfo".
    static Routes::Reply info(const ConfigFiles& config, uint64_t seed, Json& state, int64_t now);
    // "/ActivityTurntable/lottery": type "lucky" or "luxury", number "1" or "10".
    static Routes::Reply lottery(const ConfigFiles& config, uint64_t seed, Json& state,
                                 const std::string& type, const std::string& number, int64_t now);
    // "/ActivityTurntable/updateReward".
    static Routes::Reply refresh(const ConfigFiles& config, uint64_t seed, Json& state,
                                 int64_t now);
    // The two rings {"lucky": [...], "luxury": [...]} of a player's day and refresh count.
    static Json rings(const ConfigFiles& config, uint64_t seed, int64_t player, int64_t day,
                      int64_t refreshes);
};

}  // namespace tools::server
