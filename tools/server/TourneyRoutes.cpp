#include "TourneyRoutes.h"

#include "BoundedJson.h"

#include "BattleFighters.h"
#include "BattleResolver.h"
#include "JsonFields.h"
#include "PlayerState.h"
#include "RewardGrant.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <charconv>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

constexpr uint64_t rateSalt = 0x544F5552u;
constexpr uint64_t drawSalt = 0x44524157u;
// A rival's score grows by 20 to 60 points an hour of the battle period.
constexpr int32_t lowestRate = 20;
constexpr int32_t highestRate = 60;
// The days the ledger keeps: today and the day whose reward may still be collected.
constexpr int64_t keptDays = 2;

const char* const buffKeys[] = {"atkBuff", "hpBuff", "defBuff", "wisBuff"};

std::string key(int64_t value) {
    return std::to_string(value);
}

int64_t campOf(const Json& state) {
    return integer(JsonFields::member(state, "user_info"), "camp");
}

// A whole decimal number without sign or other characters.
std::optional<int64_t> wholeNumber(const std::string& text) {
    int64_t value = 0;
    if (text.empty() || text.size() > 18) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The fighter's values raised by the buffs in percent.
void raise(std::vector<BattleFighter>& fighters, const Json& record) {
    const auto scaled = [](int64_t value, int64_t percent) {
        return BattleFighters::bounded(value + value / 100 * percent + value % 100 * percent / 100);
    };
    for (auto& f : fighters) {
        f.hp = scaled(f.hp, integer(record, "hpBuff"));
        f.atk = scaled(f.atk, integer(record, "atkBuff"));
        f.def = scaled(f.def, integer(record, "defBuff"));
        f.wis = scaled(f.wis, integer(record, "wisBuff"));
    }
}

}  // namespace

TourneyRoutes::TourneyRoutes(PlayerStore& store, const ConfigFiles& config,
                             const RivalPlayers& rivals, uint64_t seed)
    : _store(store), _config(config), _rivals(rivals), _seed(seed) {}

std::optional<TourneyRoutes::Phase> TourneyRoutes::parsePhase(const std::string& text) {
    if (text == "signup") return Phase::SignUp;
    if (text == "battle") return Phase::Battle;
    return std::nullopt;
}

int64_t TourneyRoutes::dayOf(int64_t now) {
    return tools::server::dayOf(now);
}

bool TourneyRoutes::inBattle(int64_t now) const {
    if (_phase != Phase::Clock) return _phase == Phase::Battle;
    return now - dayOf(now) * daySeconds >= battleStart;
}

int64_t TourneyRoutes::elapsed(int64_t now) const {
    const int64_t second = now - dayOf(now) * daySeconds;
    // A pinned battle period in the morning counts from midnight.
    if (second < battleStart) return _phase == Phase::Battle ? second : 0;
    return second - battleStart;
}

int64_t TourneyRoutes::rivalScore(int64_t rivalId, int64_t day, int64_t seconds) const {
    Rng rng((_seed * 0x9E3779B97F4A7C15ull) ^ rateSalt ^
            (static_cast<uint64_t>(day) * 0xBF58476D1CE4E5B9ull) ^ static_cast<uint64_t>(rivalId));
    const int64_t rate = rng.range(lowestRate, highestRate);
    return rate * std::clamp<int64_t>(seconds, 0, daySeconds - battleStart) / 3600;
}

Json TourneyRoutes::loadLedger() {
    Json ledger = Json::object();
    if (auto text = _store.document(ledgerKey)) {
        Json stored = BoundedJson::parse(*text);
        if (stored.is_object()) ledger = std::move(stored);  // a damaged ledger starts again
    }
    if (!ledger["days"].is_object()) ledger["days"] = Json::object();
    return ledger;
}

void TourneyRoutes::saveLedger(const Json& ledger) {
    _store.saveDocument(ledgerKey, ledger.dump());
}

Json& TourneyRoutes::dayOfLedger(Json& ledger, int64_t day) {
    Json& days = ledger["days"];
    // Days older than the kept ones go.
    for (auto it = days.begin(); it != days.end();) {
        const auto d = wholeNumber(it.key());
        if (!d || *d <= day - keptDays)
            it = days.erase(it);
        else
            ++it;
    }
    Json& entry = days[key(day)];
    if (!entry.is_object()) entry = Json::object();
    for (const char* member : {"players", "rise", "bonus"})
        if (!entry[member].is_object()) entry[member] = Json::object();
    return entry;
}

Json TourneyRoutes::ownInfo(const Json& record) {
    Json info{{"score", std::max<int64_t>(0, integer(record, "score"))}};
    for (const char* buff : buffKeys)
        info[buff] = std::clamp<int64_t>(integer(record, buff), 0, buffCap);
    return info;
}

std::vector<TourneyRoutes::Standing> TourneyRoutes::standings(int64_t day, int64_t seconds) {
    std::vector<Standing> list;
    for (const auto& rival : _rivals.list())
        list.push_back(
            {rival.userId, rival.name, rival.camp, rivalScore(rival.userId, day, seconds)});
    Json ledger = loadLedger();
    const Json& players =
        JsonFields::member(JsonFields::member(ledger["days"], key(day).c_str()), "players");
    if (players.is_object())
        for (const auto& [id, record] : players.items()) {
            const auto userId = wholeNumber(id);
            if (!userId || !record.is_object()) continue;
            const Json& name = JsonFields::member(record, "name");
            list.push_back({*userId, name.is_string() ? name.get<std::string>() : std::string(),
                            integer(record, "camp"),
                            std::max<int64_t>(0, integer(record, "score"))});
        }
    std::stable_sort(list.begin(), list.end(), [](const Standing& a, const Standing& b) {
        return a.score != b.score ? a.score > b.score : a.id < b.id;
    });
    return list;
}

TourneyRoutes::Outcome TourneyRoutes::outcomeOf(int64_t userId, int64_t camp, int64_t day) {
    const auto list = standings(day, daySeconds - battleStart);
    Outcome outcome;
    int64_t sums[3] = {0, 0, 0};
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == userId) outcome.place = static_cast<int64_t>(i) + 1;
        if (list[i].camp == 1 || list[i].camp == 2)
            sums[list[i].camp] = JsonFields::addClamped(sums[list[i].camp], list[i].score);
    }
    outcome.campWon = (camp == 1 || camp == 2) && sums[camp] > sums[3 - camp];
    return outcome;
}

std::vector<const TourneyRoutes::Json*> TourneyRoutes::rewardLists(const Outcome& outcome) const {
    const int64_t place = outcome.place;
    const char* group = place == 1                  ? "1"
                        : place >= 2 && place <= 3  ? "2-3"
                        : place >= 4 && place <= 10 ? "4-10"
                                                    : nullptr;
    const Json& table = JsonFields::member(_config.table("baseConfig"), "tourney");
    std::vector<const Json*> lists;
    const auto add = [&lists](const Json& rewards) {
        if (rewards.is_array() && !rewards.empty()) lists.push_back(&rewards);
    };
    if (group) add(JsonFields::member(JsonFields::member(table, "rank_reward"), group));
    if (outcome.campWon) add(JsonFields::member(table, "camp_reward"));
    return lists;
}

Routes::Reply TourneyRoutes::getList(int64_t userId, Json& state, int64_t now) {
    const int64_t day = dayOf(now);
    const bool battle = inBattle(now);
    const auto list = standings(day, elapsed(now));
    Json ledger = loadLedger();
    Json& today = dayOfLedger(ledger, day);
    const Json& own = JsonFields::member(today["players"], key(userId).c_str());
    const Json& before = JsonFields::member(
        JsonFields::member(JsonFields::member(ledger["days"], key(day - 1).c_str()), "players"),
        key(userId).c_str());

    Reply reply;
    Json& data = reply.data;
    data["in_progress"] = battle ? 1 : 0;
    // Yesterday's reward is offered only when the place or the camp earned one.
    const bool awardDue = before.is_object() &&
                          !JsonFields::member(before, "awarded").is_boolean() &&
                          !rewardLists(outcomeOf(userId, integer(before, "camp"), day - 1)).empty();
    data["status"] = awardDue ? 2 : own.is_object() ? 1 : 0;
    const Json& table = JsonFields::member(_config.table("baseConfig"), "tourney");
    const Json& rank = JsonFields::member(table, "rank_reward");
    const Json& camp = JsonFields::member(table, "camp_reward");
    data["rank_reward"] = rank.is_object() ? rank : Json::object();
    data["camp_reward"] = camp.is_array() ? camp : Json::array();
    Json top = Json::array();
    int64_t sums[3] = {0, 0, 0};
    for (const auto& s : list) {
        if (s.camp == 1 || s.camp == 2)
            sums[s.camp] = JsonFields::addClamped(sums[s.camp], s.score);
        if (top.size() < topCount)
            top.push_back(
                Json{{"id", key(s.id)}, {"name", s.name}, {"score", s.score}, {"camp", s.camp}});
    }
    data["top_list"] = top;
    Json camps = Json::object();
    for (int c = 1; c <= 2; ++c)
        camps[key(c)] =
            Json{{"score", sums[c]},
                 {"rise", std::max<int64_t>(0, integer(today["rise"], key(c).c_str()))}};
    data["camp"] = camps;
    data["user_tourney"] = own.is_object() ? ownInfo(own) : Json(false);
    const int64_t second = now - day * daySeconds;
    if (battle)
        data["time_remain"] = Json{{"battle_finish", daySeconds - second}};
    else
        data["time_remain"] = Json{
            {"sign_finish", second < battleStart ? battleStart - second : daySeconds - second}};
    PlayerState::addCommonPart(data, state, now);
    return reply;
}

Routes::Reply TourneyRoutes::sign(int64_t userId, Json& state, int64_t now) {
    if (inBattle(now)) return fail(Refusal::signUpClosed);
    const int64_t camp = campOf(state);
    if (camp != 1 && camp != 2) return fail(Refusal::noCamp);
    Json ledger = loadLedger();
    Json& today = dayOfLedger(ledger, dayOf(now));
    Json& players = today["players"];
    if (players.contains(key(userId))) return fail(Refusal::signedUpAlready);
    const Json& name = JsonFields::member(JsonFields::member(state, "user_info"), "name");
    Json record{{"name", name.is_string() ? name.get<std::string>() : std::string()},
                {"camp", camp},
                {"score", 0},
                {"battles", 0},
                {"last", 0}};
    // A camp past its donation target already gives its bonus to those who join later.
    const int64_t bonus =
        JsonFields::member(today["bonus"], key(camp).c_str()).is_boolean() ? campBonus : 0;
    for (const char* buff : buffKeys) record[buff] = bonus;
    players[key(userId)] = record;
    saveLedger(ledger);
    Reply reply;
    reply.data["user_tourney"] = ownInfo(record);
    return reply;
}

Routes::Reply TourneyRoutes::getAward(int64_t userId, Json& state, int64_t now) {
    const int64_t day = dayOf(now) - 1;
    Json ledger = loadLedger();
    dayOfLedger(ledger, dayOf(now));
    Json& days = ledger["days"];
    if (!days.contains(key(day)) || !days[key(day)].is_object() ||
        !days[key(day)]["players"].is_object() || !days[key(day)]["players"].contains(key(userId)))
        return fail(Refusal::noRewardDue);
    Json& own = days[key(day)]["players"][key(userId)];
    if (!own.is_object() || JsonFields::member(own, "awarded").is_boolean())
        return fail(Refusal::noRewardDue);
    const Outcome outcome = outcomeOf(userId, integer(own, "camp"), day);
    const int64_t place = outcome.place;
    const bool campWon = outcome.campWon;
    Json entries = Json::array();
    for (const Json* rewards : rewardLists(outcome))
        for (const auto& reward : *rewards) {
            Json entry = RewardGrant::grant(_config, state, "item", integer(reward, "id"),
                                            integer(reward, "num"), now);
            if (!entry.is_null()) entries.push_back(entry);
        }
    own["awarded"] = true;
    saveLedger(ledger);
    // The outcome stays with the player for the battle notices.
    Json& notices = state["battle_notices"];
    if (!notices.is_array()) notices = Json::array();
    notices.push_back(Json{{"kind", "tourney"},
                           {"day", day},
                           {"place", place},
                           {"camp_won", campWon},
                           {"reward", entries},
                           {"time", now}});
    while (notices.size() > keptNotices) notices.erase(notices.begin());
    Reply reply;
    reply.data["reward"] = entries;
    reply.data["place"] = place;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply TourneyRoutes::battle(int64_t userId, Json& state, int64_t now) {
    if (!inBattle(now)) return fail(Refusal::battlePeriodNotBegun);
    const int64_t day = dayOf(now);
    Json ledger = loadLedger();
    Json& players = dayOfLedger(ledger, day)["players"];
    if (!players[key(userId)].is_object()) {
        players.erase(key(userId));
        return fail(Refusal::notSignedUp);
    }
    Json& own = players[key(userId)];
    const int64_t wait = integer(own, "last") + battleGap - now;
    if (integer(own, "last") > 0 && wait > 0) return fail(Refusal::nextBattleIn, key(wait));
    std::vector<BattleFighter> attack = BattleFighters::ofLineUp(_config, state);
    if (attack.empty()) return fail(Refusal::lineUpEmpty);
    raise(attack, own);

    // The opponent: a signed player of the other camp, drawn from the seed.
    const int64_t camp = integer(own, "camp");
    std::vector<Standing> others;
    for (const auto& s : standings(day, elapsed(now)))
        if (s.id != userId && (s.camp == 1 || s.camp == 2) && s.camp != camp) others.push_back(s);
    std::sort(others.begin(), others.end(),
              [](const Standing& a, const Standing& b) { return a.id < b.id; });
    if (others.empty()) return fail(Refusal::nobodyOfTheOtherCamp);
    const int64_t battles = std::max<int64_t>(0, integer(own, "battles"));
    Rng draw((_seed * 0x9E3779B97F4A7C15ull) ^ drawSalt ^ static_cast<uint64_t>(userId) ^
             (static_cast<uint64_t>(battles) << 32));
    const Standing target = others[draw.next() % others.size()];
    std::vector<BattleFighter> defense;
    if (RivalPlayers::inRange(target.id)) {
        defense = _rivals.fighters(target.id);
    } else {
        std::optional<Json> stored;
        try {
            stored = _store.player(target.id);
        } catch (const PlayerStore::DamagedState&) {
        }
        if (stored) defense = BattleFighters::ofLineUp(_config, *stored);
    }
    if (defense.empty()) return fail(Refusal::opponentWithoutLineUp);

    const int64_t fight = std::max<int64_t>(0, integer(state, "battle_count"));
    state["battle_count"] = JsonFields::addClamped(fight, 1);
    const auto outcome =
        BattleResolver::resolve(attack, defense, BattleResolver::seedOf(_seed, userId, fight));
    own["score"] = JsonFields::addClamped(std::max<int64_t>(0, integer(own, "score")),
                                          outcome.win ? winScore : lossScore);
    own["battles"] = JsonFields::addClamped(battles, 1);
    own["last"] = now;
    saveLedger(ledger);

    Reply reply;
    reply.data["battle"] = outcome.battle;
    reply.data["target"] = Json{{"name", target.name}};
    reply.data["time"] = battleGap;
    reply.data["tourney_info"] = ownInfo(own);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply TourneyRoutes::buyBuff(const FormParams& params, int64_t userId, Json& state,
                                     int64_t now) {
    const std::string type = params.getOr("type", "");
    if (type != "atk" && type != "hp" && type != "def" && type != "wis")
        return fail(Refusal::badParameters);
    Json ledger = loadLedger();
    Json& own = dayOfLedger(ledger, dayOf(now))["players"][key(userId)];
    if (!own.is_object()) return fail(Refusal::notSignedUp);
    const std::string buff = type + "Buff";
    const int64_t value = std::clamp<int64_t>(integer(own, buff.c_str()), 0, buffCap);
    if (value >= buffCap) return fail(Refusal::buffAtHighest);
    if (!state["user_info"].is_object()) state["user_info"] = Json::object();
    Json& info = state["user_info"];
    const int64_t coin = integer(info, "coin");
    if (coin < buffCost) return fail(Refusal::notEnoughGold);
    info["coin"] = coin - buffCost;
    own[buff] = std::min(buffCap, value + buffStep);
    saveLedger(ledger);
    Reply reply;
    reply.data["tourney_info"] = ownInfo(own);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply TourneyRoutes::buyCampBuff(const FormParams& params, int64_t userId, Json& state,
                                         int64_t now) {
    const auto num = wholeNumber(params.getOr("num", ""));
    if (!num || *num < 1) return fail(Refusal::badParameters);
    Json ledger = loadLedger();
    Json& today = dayOfLedger(ledger, dayOf(now));
    Json& own = today["players"][key(userId)];
    if (!own.is_object()) {
        today["players"].erase(key(userId));
        return fail(Refusal::notSignedUp);
    }
    if (!state["user_info"].is_object()) state["user_info"] = Json::object();
    Json& info = state["user_info"];
    const int64_t money = integer(info, "money");
    if (*num > money) return fail(Refusal::notEnoughSilver);
    info["money"] = money - *num;
    const int64_t camp = integer(own, "camp");
    const std::string campKey = key(camp);
    const int64_t rise =
        JsonFields::addClamped(std::max<int64_t>(0, integer(today["rise"], campKey.c_str())), *num);
    today["rise"][campKey] = rise;
    // Reaching the target raises the buffs of every member of the camp once a day.
    if (rise >= campTarget && !JsonFields::member(today["bonus"], campKey.c_str()).is_boolean()) {
        today["bonus"][campKey] = true;
        for (auto& [id, record] : today["players"].items()) {
            if (!record.is_object() || integer(record, "camp") != camp) continue;
            for (const char* buff : buffKeys)
                record[buff] =
                    std::min(buffCap, std::max<int64_t>(0, integer(record, buff)) + campBonus);
        }
    }
    saveLedger(ledger);
    Reply reply;
    reply.data["rise"] = rise;
    reply.data["tourney_info"] = ownInfo(own);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
