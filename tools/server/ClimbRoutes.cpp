/*
 * Runs a stage-by-stage climb in which the player's line-up meets ever stronger card groups and
 * collects stars until a defeat ends it. Progress lives in state["climb"]: phase 0 is no climb, 1
 * waits for the first buff, 2 is fighting, and "due" names an offer or reward to settle before the
 * next battle. Requests pass through today, which rolls the day over, then check phase and due
 * before changing the record. Rivals are not stored but drawn again from seedOf, so a battle meets
 * the cards shown earlier. A defeat writes the day's best to climb_results, which ranking merges
 * with seeded results for the rival players.
 */
#include "ClimbRoutes.h"

#include "BattleFighters.h"
#include "BattleResolver.h"
#include "JsonFields.h"
#include "PlayerState.h"
#include "RewardGrant.h"
#include "tools/gamedata/Rng.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// These names double as key stems: "hp" becomes "hp_rate" in the buffs and "hp_star_cost" in an
// offer's prices.
const std::array<const char*, 4> kBuffKinds{"hp", "atk", "def", "wis"};
// The order matters: a name's index is the kind passed to offer, which decides the rivals' number,
// the star rate and the seed. Reordering would change all three.
const std::array<const char*, 3> kBattleKinds{"dead_battle", "power_battle", "battle"};

// A prepared statement of the climb's own table; every value is bound.
class ClimbStatement {
public:
    ClimbStatement(sqlite3* db, const char* sql) : _db(db) {
        // On failure SQLite leaves the statement null, and a constructor that throws runs no
        // destructor, so nothing is left to finalize.
        if (sqlite3_prepare_v2(db, sql, -1, &_s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
    }
    ~ClimbStatement() { sqlite3_finalize(_s); }
    // A copy would finalize the same statement a second time.
    ClimbStatement(const ClimbStatement&) = delete;
    ClimbStatement& operator=(const ClimbStatement&) = delete;
    // Parameters count from 1, as in ?1, while the columns read by integer and text count from 0.
    void bind(int at, int64_t value) { sqlite3_bind_int64(_s, at, value); }
    void bind(int at, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text before the call returns, so a temporary
        // string, like the name bound in record, may be passed.
        sqlite3_bind_text(_s, at, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    // True means a row is ready to read, false that the statement has finished; any other result
    // throws. A plain insert therefore needs one call, a query a loop.
    bool step() {
        const int rc = sqlite3_step(_s);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(_db));
    }
    int64_t integer(int column) { return sqlite3_column_int64(_s, column); }
    std::string text(int column) {
        const auto* value = sqlite3_column_text(_s, column);
        // A NULL column reads as an empty string, since building a std::string from a null pointer
        // is undefined.
        return value ? reinterpret_cast<const char*>(value) : "";
    }

private:
    sqlite3* _db;
    sqlite3_stmt* _s = nullptr;
};

// The next stage after `stage` that is due: a reward every fifth, an offer every third that is
// no fifth; 0 distance is never given.
int64_t stagesToReward(int64_t stage) {
    // With a reward every fifth stage, 4 gives 1 and 5 gives 5: the reward stage itself already
    // counts towards the next one.
    return ClimbRoutes::rewardEvery - (stage % ClimbRoutes::rewardEvery);
}

int64_t stagesToOffer(int64_t stage) {
    // Stages that are multiples of both are skipped because battle gives the reward there. With
    // every third and fifth stage, 12 skips 15 and finds 18, so the result is 6.
    for (int64_t next = stage + 1;; ++next)
        if (next % ClimbRoutes::offerEvery == 0 && next % ClimbRoutes::rewardEvery != 0)
            return next - stage;
}

Json buffOf(const Json& climb) {
    const Json& buff = JsonFields::member(climb, "buff");
    Json out = Json::object();
    // Builds the record anew with exactly the four rates, so stray keys are dropped and a negative
    // rate counts as 0.
    for (const char* kind : kBuffKinds) {
        const std::string key = std::string(kind) + "_rate";
        out[key] = std::max<int64_t>(0, integer(buff, key.c_str()));
    }
    return out;
}

// The player's line-up with the buffs in force.
std::vector<BattleFighter> buffed(const ConfigFiles& config, const Json& state, const Json& buff) {
    std::vector<BattleFighter> fighters = BattleFighters::ofLineUp(config, state);
    // Rates are percentages added to the base value, limited to 0 to 1000, and the division
    // truncates: 230 at rate 15 gains 3450 / 100 = 34 and becomes 264.
    auto raise = [](int64_t value, int64_t rate) {
        return BattleFighters::bounded(value + value * std::clamp<int64_t>(rate, 0, 1000) / 100);
    };
    for (auto& f : fighters) {
        f.hp = raise(f.hp, integer(buff, "hp_rate"));
        f.atk = raise(f.atk, integer(buff, "atk_rate"));
        f.def = raise(f.def, integer(buff, "def_rate"));
        f.wis = raise(f.wis, integer(buff, "wis_rate"));
    }
    return fighters;
}

// Card ids of the cards table that can fight (they have base values).
std::vector<int64_t> fightingCards(const ConfigFiles& config) {
    // The rivals are drawn by index into this list, so its order and length are part of the draw:
    // adding or moving a card in the table changes the rivals for the same seed.
    std::vector<int64_t> ids;
    for (const auto& [key, row] : config.table("cards").items()) {
        if (!row.is_object()) continue;
        const Json& base = JsonFields::member(JsonFields::member(row, "attr"), "base");
        if (base.is_object() && integer(row, "id") > 0) ids.push_back(integer(row, "id"));
    }
    return ids;
}

}  // namespace

ClimbRoutes::ClimbRoutes(PlayerStore& store, const ConfigFiles& config, const RivalPlayers& rivals,
                         uint64_t seed)
    : _store(store), _config(config), _rivals(rivals), _seed(seed) {
    // SQLite allocates this message itself. It is copied into a std::string and released with
    // sqlite3_free before the throw, which would otherwise leak it.
    char* error = nullptr;
    // The primary key (day, user_id) keeps one row per player and day, and is the conflict target
    // that the upsert in record relies on.
    if (sqlite3_exec(_store.database(),
                     "CREATE TABLE IF NOT EXISTS climb_results ("
                     " day INTEGER NOT NULL, user_id INTEGER NOT NULL, name TEXT NOT NULL,"
                     " level INTEGER NOT NULL, grp INTEGER NOT NULL, stage INTEGER NOT NULL,"
                     " stars INTEGER NOT NULL, PRIMARY KEY (day, user_id))",
                     nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database: " + message);
    }
}

int64_t ClimbRoutes::dayOf(int64_t now) {
    // The namespace is spelled out because the plain name would find this member first and recurse
    // without end.
    return tools::server::dayOf(now);
}

int64_t ClimbRoutes::groupOf(int64_t lineUpSize) {
    // Line-ups below five share group 5 and those above eight share group 8, so a line-up of three
    // ranks in group 5. Players and rivals are grouped by the same rule.
    return std::clamp<int64_t>(lineUpSize, 5, 8);
}

// Mixes the parts in order into one repeatable number; unsigned overflow wraps and is harmless.
// The kind keeps draws of one stage apart: 1 to 3 for the battles, 10 for the buff offer, 20 for
// the reward, 30 for the rivals' day results. A new use needs a number of its own.
uint64_t ClimbRoutes::seedOf(int64_t userId, int64_t day, int64_t climbNo, int64_t stage,
                             int64_t kind) const {
    uint64_t h = _seed ^ 0xC2B2AE3D27D4EB4Full;
    for (int64_t part : {userId, day, climbNo, stage, kind}) {
        h ^= static_cast<uint64_t>(part) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    return h;
}

// Today's record of the climb: a new day clears the day's counts and ends a climb left under
// way (its stars count as the last climb's).
Json& ClimbRoutes::today(Json& state, int64_t now, bool& changed) const {
    // The returned reference points into state, so callers edit the stored record directly. It
    // must not be used after something may have added a key to state, since an ordered_json object
    // keeps its members in a vector that can move.
    Json& climb = state["climb"];
    if (!climb.is_object()) {
        climb =
            Json{{"day", dayOf(now)},  {"times", 0},  {"today_top_star", 0}, {"today_top_stage", 0},
                 {"last_max_star", 0}, {"climbs", 0}, {"phase", 0}};
        changed = true;
    }
    if (integer(climb, "day") != dayOf(now)) {
        // A climb that ended in defeat has already set last_max_star, so only one still under way
        // is carried over here, before phase is cleared.
        if (integer(climb, "phase") != 0) climb["last_max_star"] = integer(climb, "all_star");
        climb["day"] = dayOf(now);
        climb["times"] = 0;
        climb["today_top_star"] = 0;
        climb["today_top_stage"] = 0;
        // An old "due", "offer" or "reward" may remain after this; phase 0 keeps them from being
        // used and start clears them. The "climbs" counter is deliberately kept running.
        climb["phase"] = 0;
        changed = true;
    }
    return climb;
}

Json ClimbRoutes::offer(int64_t userId, const Json& climb, int64_t now, int kind,
                        int64_t myCount) const {
    const int64_t stage = std::max<int64_t>(1, integer(climb, "stage"));
    static const std::vector<int64_t> none;
    const std::vector<int64_t> cards = fightingCards(_config);
    // Kind 0 faces one card more than the player has, kind 1 as many, kind 2 one fewer: six own
    // cards meet 7, 6 or 5. The limits keep at least one enemy and no more than a battle can hold.
    const int64_t enemies =
        std::clamp<int64_t>(myCount + (kind == 0   ? 1
                                       : kind == 1 ? 0
                                                   : -1),
                            1, static_cast<int64_t>(BattleFighters::maxFighters));
    // The number of enemies is not part of the seed, so a line-up of another size lengthens or
    // shortens the same sequence of cards instead of drawing a new one.
    tools::gamedata::Rng rng(seedOf(userId, dayOf(now), integer(climb, "climbs"), stage, kind + 1));
    Json enemy = Json::array();
    for (int64_t i = 0; i < enemies && !cards.empty(); ++i) {
        // Each draw is independent, so a card can appear more than once. With no fighting cards
        // the loop never runs, which also avoids an upper bound of -1.
        const int64_t cardId =
            cards[static_cast<size_t>(rng.range(0, static_cast<int32_t>(cards.size()) - 1))];
        enemy.push_back(Json{{"cardId", cardId}});
    }
    // The star rate falls as the fight gets easier: 3, 2 and 1 for kinds 0, 1 and 2. battle
    // multiplies the stars won by it.
    return Json{{"enemy", enemy},
                {"my_group_num", myCount},
                {"emy_group_num", enemies},
                {"star_rate", 3 - kind}};
}

Json ClimbRoutes::offers(int64_t userId, const Json& climb, const Json& state, int64_t now) const {
    const int64_t mine = static_cast<int64_t>(BattleFighters::ofLineUp(_config, state).size());
    Json out = Json::object();
    for (int kind = 0; kind < 3; ++kind)
        out[kBattleKinds[static_cast<size_t>(kind)]] = offer(userId, climb, now, kind, mine);
    return out;
}

Json ClimbRoutes::climbInfo(int64_t userId, const Json& climb, const Json& state,
                            int64_t now) const {
    const int64_t phase = integer(climb, "phase");
    Json data = Json::object();
    data["is_in_battle"] = phase;
    data["last_max_star"] = integer(climb, "last_max_star");
    data["total_times"] = climbsADay;
    data["today_times"] = integer(climb, "times");
    data["today_top_star"] = integer(climb, "today_top_star");
    data["today_top_stage"] = integer(climb, "today_top_stage");
    data["today_rank_guess"] = rankGuess(userId, climb, state, now);
    // Phase 1 means the climb has started but its free first buff is still to be picked through
    // saveBuff.
    data["is_have_buff"] = phase == 1 ? 1 : 0;
    data["buff_rate"] = integer(climb, "buff_rate");
    // Stage, stars, rivals and dues have meaning only while fighting, so in the other phases the
    // reply ends here.
    if (phase != 2) return data;
    const int64_t stage = integer(climb, "stage");
    data["all_star"] = integer(climb, "all_star");
    data["left_star"] = integer(climb, "left_star");
    data["current_stage"] = stage;
    // The helper expects the last stage passed, which is one below the current stage. With a
    // reward every fifth stage, current stage 5 gives 1.
    data["reward_stage_num"] = stagesToReward(stage - 1);
    const Json rivals = offers(userId, climb, state, now);
    for (const auto& [key, value] : rivals.items()) data[key] = value;
    data["current_buff"] = buffOf(climb);
    const std::string due = JsonFields::member(climb, "due").is_string()
                                ? JsonFields::member(climb, "due").get<std::string>()
                                : "";
    // buff_info is present even when empty, while reward_info appears only when a reward is due.
    data["buff_info"] = due == "offer" ? JsonFields::member(climb, "offer") : Json::object();
    if (due == "reward") data["reward_info"] = JsonFields::member(climb, "reward");
    return data;
}

Routes::Reply ClimbRoutes::info(int64_t userId, Json& state, int64_t now, bool& changed) {
    // Even a plain look can create the record or roll the day over; today then sets changed so
    // that the caller knows the state was modified.
    const Json& climb = today(state, now, changed);
    Routes::Reply reply;
    reply.data = climbInfo(userId, climb, state, now);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply ClimbRoutes::start(int64_t userId, Json& state, int64_t now, bool& changed) {
    Json& climb = today(state, now, changed);
    // The refusals come before any step of the start, so a refused request costs no attempt. The
    // day change made by today stays in place either way.
    if (integer(climb, "phase") != 0) return fail(Refusal::climbUnderWay);
    if (integer(climb, "times") >= climbsADay) return fail(Refusal::noneLeftToday);
    if (BattleFighters::ofLineUp(_config, state).empty()) return fail(Refusal::lineUpEmpty);
    climb["times"] = integer(climb, "times") + 1;
    // Part of every battle, offer and reward seed, so a second climb on the same day draws afresh
    // instead of repeating the first.
    climb["climbs"] = JsonFields::addClamped(integer(climb, "climbs"), 1);
    climb["phase"] = 1;
    // The first buff grows with the stars of the previous climb: 87 stars give 5 + 8 = 13, up to
    // maxBuffRate.
    climb["buff_rate"] = std::min<int64_t>(
        maxBuffRate, 5 + std::max<int64_t>(0, integer(climb, "last_max_star")) / 10);
    climb["stage"] = 1;
    // all_star is the climb's total and is never spent; left_star is what remains for buying
    // buffs; span_star is the total at the last reward, from which the next reward is measured.
    climb["all_star"] = 0;
    climb["left_star"] = 0;
    climb["span_star"] = 0;
    // Today's best is kept as it stood at the start, so that a reward can show how far this climb
    // is ahead of it.
    climb["best_before"] = integer(climb, "today_top_star");
    climb["buff"] = Json{{"hp_rate", 0}, {"atk_rate", 0}, {"def_rate", 0}, {"wis_rate", 0}};
    climb["due"] = "";
    climb.erase("offer");
    climb.erase("reward");
    changed = true;
    Routes::Reply reply;
    reply.data = climbInfo(userId, climb, state, now);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply ClimbRoutes::saveBuff(const FormParams& params, int64_t userId, Json& state,
                                    int64_t now, bool& changed) {
    const std::string kind = params.getOr("buff_field", "");
    // The name is checked against the known kinds before it becomes part of a key, so a request
    // cannot add keys of its own to the buffs.
    if (std::find(kBuffKinds.begin(), kBuffKinds.end(), kind) == kBuffKinds.end())
        return fail(Refusal::badParameters);
    Json& climb = today(state, now, changed);
    const std::string rateKey = kind + "_rate";
    const int64_t phase = integer(climb, "phase");
    if (phase == 1) {
        // The first buff costs no stars. It moves the climb to phase 2, and battle refuses to
        // fight before that.
        climb["buff"][rateKey] =
            integer(climb["buff"], rateKey.c_str()) + integer(climb, "buff_rate");
        climb["phase"] = 2;
    } else if (phase == 2 && JsonFields::member(climb, "due") == "offer") {
        const Json& offer = JsonFields::member(climb, "offer");
        const Json& kinds = JsonFields::member(offer, "type");
        // An offer holds three of the four kinds, so a valid kind may still not be for sale.
        if (!kinds.is_array() || std::find(kinds.begin(), kinds.end(), Json(kind)) == kinds.end())
            return fail(Refusal::noBuffNow);
        const Json& prices = JsonFields::member(offer, "prop_buff");
        const int64_t cost = integer(prices, (kind + "_star_cost").c_str());
        if (cost > integer(climb, "left_star")) return fail(Refusal::notEnoughStars);
        climb["left_star"] = integer(climb, "left_star") - cost;
        // Rates add up over the climb: 13 from the start and 9 bought for the same kind make 23 -
        // 1 = 22 percent of the base value.
        climb["buff"][rateKey] =
            integer(climb["buff"], rateKey.c_str()) + integer(prices, rateKey.c_str());
        // Clearing "due" reopens battle; the offer is removed only after its cost and rate have
        // been read from it.
        climb["due"] = "";
        climb.erase("offer");
    } else {
        return fail(Refusal::noBuffNow);
    }
    changed = true;
    Routes::Reply reply;
    reply.data = climbInfo(userId, climb, state, now);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply ClimbRoutes::battle(const FormParams& params, int64_t userId, Json& state,
                                  int64_t now, bool& changed) {
    const std::string type = params.getOr("battle_type", "");
    const auto it = std::find(kBattleKinds.begin(), kBattleKinds.end(), type);
    if (it == kBattleKinds.end()) return fail(Refusal::badParameters);
    const int kind = static_cast<int>(it - kBattleKinds.begin());
    Json& climb = today(state, now, changed);
    if (integer(climb, "phase") != 2) return fail(Refusal::noClimb);
    // An unsettled offer or reward blocks the next fight; otherwise a later stage could overwrite
    // it. The test is for an empty string, which is why settling stores "" and does not erase the
    // key.
    if (JsonFields::member(climb, "due") != "") return fail(Refusal::rewardOrBuffFirst);
    const std::vector<BattleFighter> attack = buffed(_config, state, buffOf(climb));
    if (attack.empty()) return fail(Refusal::lineUpEmpty);
    // Draws the rivals again from the same seed instead of trusting the request, which names only
    // the battle type. The stage must therefore not advance before this point.
    const Json rival = offer(userId, climb, now, kind, static_cast<int64_t>(attack.size()));
    Json monsters = Json::array();
    for (const Json& card : rival["enemy"]) monsters.push_back(Json::array({card["cardId"], 1}));
    std::vector<BattleFighter> defense =
        BattleFighters::ofMission(_config, Json{{"monsters", monsters}});
    const int64_t stage = integer(climb, "stage");
    // The rivals' cards at their base values in percent: weak at first, stronger each stage.
    const int64_t percent = std::min<int64_t>(100000, 40 + 12 * (stage - 1));
    for (auto& f : defense)
        for (int64_t* value : {&f.hp, &f.atk, &f.def, &f.wis})
            *value = BattleFighters::bounded(*value * percent / 100);
    if (defense.empty()) return fail(Refusal::serverData);
    const BattleResolver::Outcome outcome = BattleResolver::resolve(
        attack, defense, seedOf(userId, dayOf(now), integer(climb, "climbs"), stage, kind + 1));
    const int64_t rate = integer(rival, "star_rate");
    // A win of 2 stars at rate 3 brings 6; a defeat brings nothing, whatever the outcome's own
    // star count.
    const int64_t gained = outcome.win ? outcome.star * rate : 0;
    if (outcome.win) {
        climb["all_star"] = JsonFields::addClamped(integer(climb, "all_star"), gained);
        climb["left_star"] = JsonFields::addClamped(integer(climb, "left_star"), gained);
        climb["stage"] = stage + 1;
        // The reward is tested first, so a stage due for both brings only the reward, in agreement
        // with stagesToOffer.
        if (stage % rewardEvery == 0) {
            // The total already includes this win. With 34 stars now and 20 at the last reward, 14
            // are paid in money, and the mark then moves to 34 so that they are not paid twice.
            const int64_t spanStars = integer(climb, "all_star") - integer(climb, "span_star");
            climb["span_star"] = integer(climb, "all_star");
            tools::gamedata::Rng rng(
                seedOf(userId, dayOf(now), integer(climb, "climbs"), stage, 20));
            Json items = Json::array();
            if (spanStars > 0)
                items.push_back(Json{{"item_id", "money"}, {"num", spanStars * silverPerStar}});
            items.push_back(Json{{"item_id", 1027}, {"num", 1 + stage / 10}});
            items.push_back(Json{{"item_id", 1028}, {"num", 1}});
            // One time in three, one item of type 10 is added, each with the same chance; if the
            // table has none, the reward goes without.
            if (rng.range(0, 2) == 0) {
                std::vector<int64_t> maps;
                for (const auto& [key, row] : _config.table("items").items())
                    if (row.is_object() && integer(row, "type") == 10)
                        maps.push_back(integer(row, "id"));
                if (!maps.empty())
                    items.push_back(
                        Json{{"item_id", maps[static_cast<size_t>(
                                             rng.range(0, static_cast<int32_t>(maps.size()) - 1))]},
                             {"num", 1}});
            }
            // The reward is only stored here and handed out by saveReward. Its items are fixed at
            // the win, so looking again does not redraw them. For stage 10 the span reads 6 to 10.
            climb["reward"] =
                Json{{"start_stage", stage - rewardEvery + 1},
                     {"end_stage", stage},
                     {"pass_five_stage_get_stars", spanStars},
                     {"today_ex_star", integer(climb, "all_star") - integer(climb, "best_before")},
                     {"reward_introduce", "第" + std::to_string(stage - rewardEvery + 1) + "-" +
                                              std::to_string(stage) + "关闯关奖励"},
                     {"reward_item", items}};
            climb["due"] = "reward";
        } else if (stage % offerEvery == 0) {
            tools::gamedata::Rng rng(
                seedOf(userId, dayOf(now), integer(climb, "climbs"), stage, 10));
            std::vector<std::string> kinds(kBuffKinds.begin(), kBuffKinds.end());
            // Shuffles from the back, swapping each place with one at or before it; cutting the
            // list to three then leaves out one random kind.
            for (size_t i = kinds.size() - 1; i > 0; --i)
                std::swap(kinds[i],
                          kinds[static_cast<size_t>(rng.range(0, static_cast<int32_t>(i)))]);
            kinds.resize(3);
            Json prices = Json::object();
            int64_t cheapest = INT64_MAX;
            for (const auto& k : kinds) {
                // The price rises with the climb: 3 to 7 stars at stage 3, 5 to 9 at stage 9. Cost
                // is drawn before rate, and swapping the two calls would change every offer.
                const int64_t cost = rng.range(2, 6) + stage / 3;
                prices[k + "_rate"] = rng.range(5, 15);
                prices[k + "_star_cost"] = cost;
                cheapest = std::min(cheapest, cost);
            }
            // An offer the player cannot pay would leave the climb stuck.
            if (cheapest <= integer(climb, "left_star")) {
                climb["offer"] = Json{{"type", kinds}, {"prop_buff", prices}};
                climb["due"] = "offer";
            }
        }
    } else {
        climb["phase"] = 0;
        climb["last_max_star"] = integer(climb, "all_star");
        // Stars and stage are raised separately, so the day's two bests can come from different
        // climbs. The stage counted is the one just lost, not the last one passed.
        climb["today_top_star"] =
            std::max(integer(climb, "today_top_star"), integer(climb, "all_star"));
        climb["today_top_stage"] = std::max(integer(climb, "today_top_stage"), stage);
        climb["due"] = "";
        climb.erase("offer");
        climb.erase("reward");
        // Must follow the updates above, because record stores the day's bests as they stand in
        // climb.
        record(userId, state, climb, now);
    }
    changed = true;
    // Distances count from the last stage passed. With offers every third and rewards every fifth
    // stage, losing stage 7 counts from 6 and gives 3 and 4; winning it gives 2 and 3.
    const int64_t passed = outcome.win ? stage : stage - 1;
    Routes::Reply reply;
    reply.data["vsdata"] = outcome.battle;
    reply.data["blood_war_result"] = Json{{"battle_star", outcome.star},
                                          {"star_rate", rate},
                                          {"buff_stage_num", stagesToOffer(passed)},
                                          {"reward_stage_num", stagesToReward(passed)}};
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply ClimbRoutes::saveReward(int64_t userId, Json& state, int64_t now, bool& changed) {
    Json& climb = today(state, now, changed);
    if (integer(climb, "phase") != 2 || JsonFields::member(climb, "due") != "reward")
        return fail(Refusal::noRewardDue);
    // A copy, because the grants below may add keys to state and move the record it came from.
    const Json reward = JsonFields::member(climb, "reward");
    for (const Json& entry : JsonFields::member(reward, "reward_item")) {
        const int64_t num = integer(entry, "num");
        if (entry["item_id"] == "money") {
            Json& info = state["user_info"];
            info["money"] = JsonFields::addClamped(integer(info, "money"), num);
        } else {
            RewardGrant::grant(_config, state, "item", JsonFields::toInteger(entry["item_id"]), num,
                               now);
        }
    }
    // Fetched again for the same reason: the earlier reference may no longer be valid after the
    // grants. Clearing "due" makes a repeated request fail and lets the climb go on.
    Json& own = state["climb"];
    own["due"] = "";
    own.erase("reward");
    changed = true;
    Routes::Reply reply;
    reply.data = climbInfo(userId, own, state, now);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

void ClimbRoutes::record(int64_t userId, const Json& state, const Json& climb, int64_t now) {
    const int64_t group =
        groupOf(static_cast<int64_t>(BattleFighters::ofLineUp(_config, state).size()));
    const Json& info = JsonFields::member(state, "user_info");
    const Json& name = JsonFields::member(info, "name");
    _store.beginWrite();
    // The row is replaced only by more stars, or by equal stars at a higher stage: 40 stars at
    // stage 9 give way to 40 at stage 11, but not to 38 at stage 15. Name, level and group also
    // stay as they were when the result is no better.
    ClimbStatement s(_store.database(),
                     "INSERT INTO climb_results (day, user_id, name, level, grp, stage, stars)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                     " ON CONFLICT (day, user_id) DO UPDATE SET name = ?3, level = ?4, grp = ?5,"
                     " stage = ?6, stars = ?7 WHERE ?7 > stars OR (?7 = stars AND ?6 > stage)");
    s.bind(1, dayOf(now));
    s.bind(2, userId);
    s.bind(3, name.is_string() ? name.get<std::string>() : std::string());
    s.bind(4, integer(info, "level"));
    s.bind(5, group);
    s.bind(6, integer(climb, "today_top_stage"));
    s.bind(7, integer(climb, "today_top_star"));
    s.step();
}

std::vector<ClimbRoutes::Result> ClimbRoutes::ranking(int64_t group, int64_t now) const {
    std::vector<Result> all;
    const int64_t day = dayOf(now);
    for (const RivalPlayers::Rival& rival : _rivals.list()) {
        if (groupOf(static_cast<int64_t>(rival.lineUp.size())) != group) continue;
        // The seed depends only on the rival and the day, so a rival's result stays the same all
        // day, however often the list is built.
        tools::gamedata::Rng rng(seedOf(rival.userId, day, 0, 0, 30));
        // Some rivals do not climb on a day.
        if (rng.range(0, 3) == 0) continue;
        Result r{rival.name, rival.level, rng.range(1, 25), 0, rival.userId};
        // The stars follow from the stage, one to four for each: stage 10 gives between 10 and 40.
        r.stars = r.stage * rng.range(1, 4);
        all.push_back(std::move(r));
    }
    ClimbStatement s(_store.database(),
                     "SELECT user_id, name, level, stage, stars FROM climb_results"
                     " WHERE day = ?1 AND grp = ?2");
    s.bind(1, day);
    s.bind(2, group);
    // The query yields user_id first, while Result takes it last, so the column numbers do not run
    // in order. Only players with a climb lost on this day have a row.
    while (s.step())
        all.push_back(Result{s.text(1), s.integer(2), s.integer(3), s.integer(4), s.integer(0)});
    std::stable_sort(all.begin(), all.end(), [](const Result& a, const Result& b) {
        if (a.stars != b.stars) return a.stars > b.stars;
        if (a.stage != b.stage) return a.stage > b.stage;
        // The user id settles full ties, so the order does not depend on which source a result
        // came from.
        return a.userId < b.userId;
    });
    return all;
}

std::string ClimbRoutes::rankGuess(int64_t userId, const Json& climb, const Json& state,
                                   int64_t now) const {
    // The day's bests are set at a defeat, so during the first climb of a day the answer comes
    // without building the ranking.
    if (integer(climb, "today_top_star") <= 0 && integer(climb, "today_top_stage") <= 0)
        return "20+";
    // Uses the group of the present line-up; a result stored under another group is not in this
    // list.
    const int64_t group =
        groupOf(static_cast<int64_t>(BattleFighters::ofLineUp(_config, state).size()));
    const std::vector<Result> list = ranking(group, now);
    for (size_t i = 0; i < list.size() && i < rankSize; ++i)
        if (list[i].userId == userId) return std::to_string(i + 1);
    return "20+";
}

Routes::Reply ClimbRoutes::dayRank(int64_t, Json& state, int64_t now, bool& changed) {
    // Called only to roll the day over; the lists below do not read the player's record.
    today(state, now, changed);
    Routes::Reply reply;
    // These bounds match the limits in groupOf, so every group has its list; one without results
    // gives an empty array.
    for (int64_t group = 5; group <= 8; ++group) {
        Json rows = Json::array();
        const std::vector<Result> list = ranking(group, now);
        for (size_t i = 0; i < list.size() && i < rankSize; ++i)
            rows.push_back(Json{{"name", list[i].name},
                                {"stage", list[i].stage},
                                {"stars", list[i].stars},
                                {"level", list[i].level}});
        reply.data["person_" + std::to_string(group)] = rows;
    }
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
