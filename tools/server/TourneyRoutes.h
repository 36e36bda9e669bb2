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
// at any moment without being stored. The tourney's ledger is two tables of the store, so that
// it survives a restart and a request reads and writes only the rows it needs, however many
// players signed up: a row for each signed player of a day (score, battles, the buffs it
// bought) and a row for each camp of a day (members, the sum of their scores, donations and
// whether they reached the target). A camp's bonus is added to its members' bought buffs when
// they are read. Today's and yesterday's rows are kept; older ones go a few at a time.
class TourneyRoutes {
public:
    using Json = nlohmann::ordered_json;
    using Reply = Routes::Reply;

    enum class Phase { Clock, SignUp, Battle };

    // The store's document that held the whole ledger before: taken into the tables (and
    // removed) when the routes are made.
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

    // The player's rows as stored: {"today", "yesterday"}, each null when the player did not
    // sign up that day; the buffs are the bought ones, without the camp's bonus.
    Json ownRecords(int64_t userId, int64_t now);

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

private:
    // A signed player's row of a day.
    struct Entry {
        int64_t userId = 0;
        std::string name;
        int64_t camp = 0;
        // Its place among the camp's sign-ups of the day, from 0: how an opponent is found.
        int64_t seq = 0;
        int64_t score = 0;
        int64_t battles = 0;
        int64_t last = 0;
        // Bought, in the order of the reply's keys (atk, hp, def, wis).
        int64_t buffs[4] = {0, 0, 0, 0};
        bool awarded = false;
    };
    // A camp's row of a day.
    struct CampDay {
        int64_t members = 0;
        int64_t score = 0;
        int64_t rise = 0;
        bool bonus = false;
    };

    static int64_t dayOf(int64_t now);
    int64_t elapsed(int64_t now) const;
    void takeOverLedgerDocument();
    // Removes a batch of the rows older than the kept days (the caller is writing).
    void dropOldRows(int64_t day);
    std::optional<Entry> entry(int64_t day, int64_t userId);
    CampDay campDay(int64_t day, int64_t camp);
    void saveCampDay(int64_t day, int64_t camp, const CampDay& row);
    // The rivals with their scores after that many seconds of the battle period, in id order.
    std::vector<Standing> rivalStandings(int64_t day, int64_t seconds) const;
    // The best `topCount` of the day, best first (ties by id): rivals and players.
    std::vector<Standing> leaders(const std::vector<Standing>& rivals, int64_t day);
    // Whether a's place is before b's.
    static bool ahead(const Standing& a, const Standing& b);
    static Json ownInfo(const Entry& entry, bool campBonus);
    // Where a signed player ended the day's battle, and whether its camp won it. With `upTo`,
    // the players of the store counted before it stop at that many (a place past the rewarded
    // ones is then a lower bound), so that the cost does not grow with the day's records.
    struct Outcome {
        int64_t place = 0;
        bool campWon = false;
    };
    Outcome outcomeOf(const Entry& own, int64_t day, int64_t upTo = -1);
    // The reward lists of the configuration the outcome earns (none: nothing to collect).
    std::vector<const Json*> rewardLists(const Outcome& outcome) const;

    PlayerStore& _store;
    const ConfigFiles& _config;
    const RivalPlayers& _rivals;
    uint64_t _seed;
    Phase _phase = Phase::Clock;
};

}  // namespace tools::server
