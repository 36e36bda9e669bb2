#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "PlayerStore.h"
#include "RivalPlayers.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools::server {

// The daily stage climb, on UTC days of the server's clock, kept in the player's state under
// "climb"; the day's finished climbs of every player also go into the table "climb_results" for
// the ranking. Two climbs a day: a climb opens with a buff of 5% plus 1 per 10 of the last
// climb's stars (at most 30), then each stage offers three generated rivals (one card more than
// the player's line-up at star rate 3, as many at 2, one fewer at 1), stronger stage by stage;
// a won battle adds its stars times the rate, a lost one ends the climb. After every fifth
// stage a reward is due, after every third (that is not a fifth) a buff offer the player buys
// with stars, made only when its cheapest buff is affordable. Refused requests change nothing.
class ClimbRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t climbsADay = 2;
    static constexpr int64_t rewardEvery = 5;
    static constexpr int64_t offerEvery = 3;
    static constexpr int64_t maxBuffRate = 30;
    static constexpr int64_t silverPerStar = 1500;
    static constexpr size_t rankSize = 20;

    ClimbRoutes(PlayerStore& store, const ConfigFiles& config, const RivalPlayers& rivals,
                uint64_t seed);

    // The routes below answer errno -1 with a text for a refusal; changed is set when the state
    // must be saved.
    Routes::Reply info(int64_t userId, Json& state, int64_t now, bool& changed);
    Routes::Reply start(int64_t userId, Json& state, int64_t now, bool& changed);
    Routes::Reply saveBuff(const FormParams& params, int64_t userId, Json& state, int64_t now,
                           bool& changed);
    Routes::Reply battle(const FormParams& params, int64_t userId, Json& state, int64_t now,
                         bool& changed);
    Routes::Reply saveReward(int64_t userId, Json& state, int64_t now, bool& changed);
    Routes::Reply dayRank(int64_t userId, Json& state, int64_t now, bool& changed);

    // The ranking group of a line-up size: 5 (5 or fewer), 6, 7 or 8.
    static int64_t groupOf(int64_t lineUpSize);
    // UTC day of a server second.
    static int64_t dayOf(int64_t now);

private:
    struct Result {
        std::string name;
        int64_t level = 0;
        int64_t stage = 0;
        int64_t stars = 0;
        int64_t userId = 0;
    };
    Json& today(Json& state, int64_t now, bool& changed) const;
    Json climbInfo(int64_t userId, const Json& climb, const Json& state, int64_t now) const;
    Json offers(int64_t userId, const Json& climb, const Json& state, int64_t now) const;
    Json offer(int64_t userId, const Json& climb, int64_t now, int kind, int64_t myCount) const;
    std::vector<Result> ranking(int64_t group, int64_t now) const;
    std::string rankGuess(int64_t userId, const Json& climb, const Json& state, int64_t now) const;
    void record(int64_t userId, const Json& state, const Json& climb, int64_t now);
    uint64_t seedOf(int64_t userId, int64_t day, int64_t climbNo, int64_t stage,
                    int64_t kind) const;

    PlayerStore& _store;
    const ConfigFiles& _config;
    const RivalPlayers& _rivals;
    uint64_t _seed;
};

}  // namespace tools::server
