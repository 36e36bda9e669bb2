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

// The duel ranking: every player who opened the duel holds a rank (the rivals the first ones,
// by strength; a player takes the next rank when first listed), kept in the store's document
// "duel_ladder" (the ids by rank). A player's own duel values live in the state's "duel":
// the score with the time it was counted to, the day with its duels and first win, the awards
// taken. Rules in docs/server.md ("duel").
class DuelRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t duelsPerDay = 10;
    static constexpr int64_t attackSpan = 5;
    static constexpr int64_t topSize = 10;
    static constexpr int64_t winScore = 20;
    static constexpr int64_t firstWinScore = 70;
    static constexpr int64_t lossScore = 5;
    static constexpr int64_t rewardItem = 1029;
    static constexpr size_t logSize = 20;
    static constexpr const char* ladderKey = "duel_ladder";

    // What a duel route works on: the store, the configuration, the rivals, the server's seed
    // and the requesting player with the state.
    struct Context {
        PlayerStore& store;
        const ConfigFiles& config;
        const RivalPlayers& rivals;
        uint64_t seed;
        int64_t userId;
        Json& state;
        int64_t now;
    };

    struct Milestone {
        const char* id;
        int64_t score;
        int64_t num;  // of the reward item
    };
    static const std::vector<Milestone>& milestones();
    // The score a rank earns each whole hour it is held: 100 at rank 1, 2 less a rank, at least
    // 10.
    static int64_t scorePerHour(int64_t rank);

    static Routes::Reply getList(Context& c);
    static Routes::Reply attack(Context& c, const FormParams& params);
    static Routes::Reply refreshScore(Context& c);
    static Routes::Reply exchange(Context& c, const FormParams& params);
    static Routes::Reply getAward(Context& c, const FormParams& params);

    // The ranking's ids by rank (rank 1 first), made from the rivals when the store has none.
    static std::vector<int64_t> ladder(PlayerStore& store, const RivalPlayers& rivals);
};

}  // namespace tools::server
