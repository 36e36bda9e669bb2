#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "PlayerStore.h"
#include "RivalPlayers.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

// The camp tourney. Each UTC day of the server's clock signs up from 00:00 to 12:00 and fights
// from 12:00 to 24:00 (a development option may pin the phase). Every rival signs up each day;
// a rival's score grows through the battle period at a rate drawn from the seed, so it is known
// at any moment without being stored. The players' records of each day, the camps' donations
// and whether a camp reached its donation target are kept in the tourney's ledger, the store's
// document `ledgerKey`, so they survive a restart.
class TourneyRoutes {
public:
    using Json = nlohmann::ordered_json;
    using Reply = Routes::Reply;

    enum class Phase { Clock, SignUp, Battle };

    static constexpr const char* ledgerKey = "tourney_ledger";
    static constexpr int64_t daySeconds = 86400;
    static constexpr int64_t battleStart = 43200;
    static constexpr int64_t battleGap = 60;
    static constexpr int64_t winScore = 10;
    static constexpr int64_t lossScore = 2;
    static constexpr int64_t buffStep = 5;
    static constexpr int64_t buffCap = 50;
    static constexpr int64_t buffCost = 10;  // gold
    static constexpr int64_t campTarget = 5000;
    static constexpr int64_t campBonus = 10;
    static constexpr size_t topCount = 10;
    static constexpr size_t keptNotices = 20;

    TourneyRoutes(PlayerStore& store, const ConfigFiles& config, const RivalPlayers& rivals,
                  uint64_t seed);

    // "signup" or "battle"; nothing for another text.
    static std::optional<Phase> parsePhase(const std::string& text);
    void pinPhase(Phase phase) { _phase = phase; }

    // The routes: the player's id and stored state (changed in place; the caller saves it when
    // the reply's errno is 0).
    Reply getList(int64_t userId, Json& state, int64_t now);
    Reply sign(int64_t userId, Json& state, int64_t now);
    Reply getAward(int64_t userId, Json& state, int64_t now);
    Reply battle(int64_t userId, Json& state, int64_t now);
    Reply buyBuff(const FormParams& params, int64_t userId, Json& state, int64_t now);
    Reply buyCampBuff(const FormParams& params, int64_t userId, Json& state, int64_t now);

    // The battle period is on at that moment (pinned or by the clock).
    bool inBattle(int64_t now) const;
    // A rival's score on a day after that many seconds of the battle period.
    int64_t rivalScore(int64_t rivalId, int64_t day, int64_t elapsed) const;

    struct Standing {
        int64_t id = 0;
        std::string name;
        int64_t camp = 0;
        int64_t score = 0;
    };
    // Every signed player of the day, best first (ties by id), with scores after that many
    // seconds of the battle period.
    std::vector<Standing> standings(int64_t day, int64_t elapsed);

private:
    // Where a player of the camp ended the day's battle, and whether the camp won it.
    struct Outcome {
        int64_t place = 0;  // 0: not among the standings
        bool campWon = false;
    };
    Outcome outcomeOf(int64_t userId, int64_t camp, int64_t day);
    // The reward lists of the configuration the outcome earns (none: nothing to collect).
    std::vector<const Json*> rewardLists(const Outcome& outcome) const;
    static int64_t dayOf(int64_t now);
    int64_t elapsed(int64_t now) const;
    Json loadLedger();
    void saveLedger(const Json& ledger);
    static Json& dayOfLedger(Json& ledger, int64_t day);
    static Json ownInfo(const Json& record);

    PlayerStore& _store;
    const ConfigFiles& _config;
    const RivalPlayers& _rivals;
    uint64_t _seed;
    Phase _phase = Phase::Clock;
};

}  // namespace tools::server
