/*
 * Runs the duel ranking: listing it, challenging players ranked just above, and turning score into
 * items and awards. The ladder is a shared list of ids whose position is the rank, while score and
 * daily counts sit in each player's own state. Score for holding a rank is not added by a timer
 * but worked out by settle when a request needs it, so a route settles at the old rank before it
 * changes a rank or reads the score. Each request loads the ladder from the store and works on
 * that copy.
 */
#include "DuelRoutes.h"

#include "BattleFighters.h"
#include "BattleResolver.h"
#include "BattleRewards.h"
#include "BoundedJson.h"
#include "JsonFields.h"
#include "PlayerState.h"

#include <algorithm>
#include <charconv>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t hourSeconds = 3600;

// A player id of plain decimal digits, or nothing.
std::optional<int64_t> idOf(const std::string& text) {
    int64_t value = 0;
    // Eighteen digits always fit in int64_t, and the test of the first character shuts out a minus
    // sign. "007" gives 7; "0" and "12a" give nothing, the latter because from_chars must reach
    // the end of the text.
    if (text.empty() || text.size() > 18 || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

void saveLadder(PlayerStore& store, const std::vector<int64_t>& ids) {
    store.saveDocument(DuelRoutes::ladderKey, Json(ids).dump());
}

// Ranks start at 1, so 0 is free to mean not ranked; callers must test for it before using rank -
// 1 as an index.
int64_t rankOf(const std::vector<int64_t>& ladder, int64_t id) {
    auto it = std::find(ladder.begin(), ladder.end(), id);
    return it == ladder.end() ? 0 : static_cast<int64_t>(it - ladder.begin()) + 1;
}

// The player's duel values, today's counts started afresh on a new day.
Json& duelOf(Json& state, int64_t now) {
    Json& duel = state["duel"];
    if (!duel.is_object()) duel = Json::object();
    if (integer(duel, "day") != dayOf(now) || !duel.contains("day")) {
        duel["day"] = dayOf(now);
        duel["used"] = 0;
        duel["won"] = 0;
    }
    // A time ahead of the clock is pulled back to now, or no hours would count until the clock
    // caught up.
    if (!duel.contains("since") || integer(duel, "since") > now) duel["since"] = now;
    if (!duel["awards"].is_array()) duel["awards"] = Json::array();
    return duel;
}

// Adds the score of the whole hours held at the rank since it was last counted.
void settle(Json& duel, int64_t rank, int64_t now) {
    // Only whole hours are paid and the rest is carried over. With since 1000, now 9000 and rank
    // 3, 8000 seconds make 2 hours at 96, a gain of 192, and since becomes 8200, leaving 800
    // seconds for the next count.
    const int64_t since = std::min(integer(duel, "since"), now);
    const int64_t hours = std::max<int64_t>(0, (now - since) / hourSeconds);
    if (rank > 0 && hours > 0) {
        // A huge hour count takes the maximum directly, so the multiplication is not done with it
        // and can't overflow.
        const int64_t gain = hours > BattleFighters::maxValue
                                 ? BattleFighters::maxValue
                                 : hours * DuelRoutes::scorePerHour(rank);
        duel["score"] = JsonFields::addClamped(std::max<int64_t>(0, integer(duel, "score")), gain);
    }
    // Moved on even at rank 0, so time spent outside the ranking is not paid later when the player
    // joins.
    duel["since"] = since + hours * hourSeconds;
}

int64_t scoreOf(const Json& duel) {
    return std::max<int64_t>(0, integer(duel, "score"));
}

// A player of the ranking as the list shows it.
Json entryOf(int64_t id, int64_t rank, const Json& state) {
    const Json& info = JsonFields::member(state, "user_info");
    const Json& name = JsonFields::member(info, "name");
    // The score shown here is what the rank earns per hour, not the player's saved total, which
    // getList sends as score_info.
    return Json{{"userId", std::to_string(id)},
                {"name", name.is_string() ? name : Json("")},
                {"level", integer(info, "level")},
                {"rank", rank},
                {"score", DuelRoutes::scorePerHour(rank)},
                {"deck", PlayerState::deckCards(state)}};
}

// The stored state of a ranked player other than the requester; nothing when it is gone or
// damaged.
std::optional<Json> otherState(PlayerStore& store, int64_t id) {
    // A damaged state becomes an empty result, so one broken player is left out of a list instead
    // of failing the whole request.
    try {
        return store.player(id);
    } catch (const PlayerStore::DamagedState&) {
        return std::nullopt;
    }
}

// The player's rank, the player joining the ranking at its end when not ranked yet.
int64_t ensureRanked(DuelRoutes::Context& c, std::vector<int64_t>& ladder) {
    // The caller's copy and the stored ladder are extended together, so the returned rank is also
    // valid as a position in the ladder passed in.
    int64_t rank = rankOf(ladder, c.userId);
    if (rank == 0) {
        ladder.push_back(c.userId);
        saveLadder(c.store, ladder);
        rank = static_cast<int64_t>(ladder.size());
    }
    return rank;
}

Json listOf(DuelRoutes::Context& c, const std::vector<int64_t>& ladder, int64_t from, int64_t to) {
    Json list = Json::array();
    // A start below 1 is raised to 1 and the end stops at the ladder's size. Players that can't be
    // loaded are skipped but the others keep their true rank, so the list may have gaps.
    for (int64_t rank = std::max<int64_t>(1, from);
         rank <= to && rank <= static_cast<int64_t>(ladder.size()); ++rank) {
        const int64_t id = ladder[static_cast<size_t>(rank - 1)];
        if (id == c.userId) {
            list.push_back(entryOf(id, rank, c.state));
        } else if (auto state = otherState(c.store, id)) {
            list.push_back(entryOf(id, rank, *state));
        }
    }
    return list;
}

Json awardInfo(const Json& duel) {
    Json awards = Json::object();
    // The object is const here, so the member must already exist; duelOf sees to that, and duel
    // has to come from it.
    const Json& taken = duel["awards"];
    for (const auto& m : DuelRoutes::milestones()) {
        const bool done = std::find(taken.begin(), taken.end(), Json(m.id)) != taken.end();
        // Status 2 is taken, 1 can be claimed, 0 is out of reach. With a score of 2500 and award
        // "1" taken, the four awards give 2, 1, 0 and 0.
        awards[m.id] = Json{{"title", "决斗积分" + std::to_string(m.score)},
                            {"comment", "领取" + std::to_string(m.num) + "个潜能药"},
                            {"score", m.score},
                            {"status", done ? 2 : scoreOf(duel) >= m.score ? 1 : 0}};
    }
    return awards;
}

// The reply of an exchange or award: the item as the player now holds it, and the score.
Routes::Reply itemReply(DuelRoutes::Context& c, int64_t num) {
    // Callers must have deducted the score or marked the award already. The duel object is looked
    // up again after this call, since adding to the state may move its members.
    BattleRewards::addItem(c.config, c.state, DuelRoutes::rewardItem, num, c.now);
    const Json& duel = JsonFields::member(c.state, "duel");
    Routes::Reply reply;
    const Json& held = JsonFields::member(JsonFields::member(c.state, "user_items"),
                                          std::to_string(DuelRoutes::rewardItem).c_str());
    Json info = held.is_object() ? held : Json::object();
    info["itemId"] = DuelRoutes::rewardItem;
    if (!info.contains("num")) info["num"] = num;
    reply.data["itemInfo"] = info;
    reply.data["score"] = scoreOf(duel);
    PlayerState::addCommonPart(reply.data, c.state, c.now);
    return reply;
}

}  // namespace

const std::vector<DuelRoutes::Milestone>& DuelRoutes::milestones() {
    // The ids are stored in the players' awards lists, so changing one would let its award be
    // claimed a second time.
    static const std::vector<Milestone> list{
        {"1", 500, 5}, {"2", 2000, 10}, {"3", 5000, 20}, {"4", 20000, 50}};
    return list;
}

int64_t DuelRoutes::scorePerHour(int64_t rank) {
    if (rank < 1) return 0;
    // Rank 3 earns 96, and from rank 46 on (102 - 92) the floor of 10 applies. Capping the rank at
    // 1000 keeps the product small for any input without changing the result.
    return std::max<int64_t>(10, 102 - 2 * std::min<int64_t>(rank, 1000));
}

std::vector<int64_t> DuelRoutes::ladder(PlayerStore& store, const RivalPlayers& rivals) {
    std::vector<int64_t> ids;
    if (auto text = store.document(ladderKey)) {
        const Json stored = BoundedJson::parse(*text);
        // Any stored array is taken as the ladder, even an empty one. Invalid ids and repeats are
        // dropped, the first place of an id counting, so those behind move up; otherwise one
        // player could hold two ranks.
        if (stored.is_array()) {
            for (const Json& id : stored)
                if (id.is_number_integer() && id.get<int64_t>() > 0 &&
                    std::find(ids.begin(), ids.end(), id.get<int64_t>()) == ids.end())
                    ids.push_back(id.get<int64_t>());
            return ids;
        }
    }
    // Reached when the document is missing or not an array; the result is saved at once so that
    // later requests start from the same order.
    ids = rivals.byStrength();
    saveLadder(store, ids);
    return ids;
}

Routes::Reply DuelRoutes::getList(Context& c) {
    std::vector<int64_t> ids = ladder(c.store, c.rivals);
    // Joining comes before settling because settle pays by rank. A newcomer without a stored time
    // starts at now and so earns nothing yet.
    const int64_t rank = ensureRanked(c, ids);
    Json& duel = duelOf(c.state, c.now);
    settle(duel, rank, c.now);
    Routes::Reply reply;
    Json own = entryOf(c.userId, rank, c.state);
    own["new"] = integer(duel, "won") > 0 ? 1 : 0;
    reply.data["rank_info"] = own;
    reply.data["score_info"] = scoreOf(duel);
    reply.data["duel_info"] =
        Json{{"duel_times", std::max<int64_t>(0, duelsPerDay - integer(duel, "used"))}};
    reply.data["award_info"] = awardInfo(duel);
    reply.data["top_list"] = listOf(c, ids, 1, topSize);
    // At rank 8 this lists ranks 3 to 7, at rank 3 ranks 1 and 2, and at rank 1 nothing, matching
    // the targets attack accepts.
    reply.data["attack_list"] = listOf(c, ids, rank - attackSpan, rank - 1);
    PlayerState::addCommonPart(reply.data, c.state, c.now);
    return reply;
}

Routes::Reply DuelRoutes::attack(Context& c, const FormParams& params) {
    const auto target = idOf(params.getOr("userid", ""));
    if (!target) return fail(Refusal::badParameters);
    std::vector<int64_t> ids = ladder(c.store, c.rivals);
    const int64_t rank = rankOf(ids, c.userId);
    const int64_t targetRank = rankOf(ids, *target);
    if (rank == 0) return fail(Refusal::openDuelFirst);
    // Only the five ranks directly above pass. This also rules out the player's own id, so the
    // defender's state is never a second copy of the requester's.
    if (targetRank == 0 || targetRank >= rank || targetRank < rank - attackSpan)
        return fail(Refusal::cannotChallenge);
    Json& duel = duelOf(c.state, c.now);
    if (integer(duel, "used") >= duelsPerDay) return fail(Refusal::noneLeftToday);
    std::optional<Json> defender = otherState(c.store, *target);
    if (!defender) return fail(Refusal::cannotChallenge);
    const std::vector<BattleFighter> attack = BattleFighters::ofLineUp(c.config, c.state);
    if (attack.empty()) return fail(Refusal::lineUpEmpty);
    const std::vector<BattleFighter> defense = BattleFighters::ofLineUp(c.config, *defender);
    if (defense.empty()) return fail(Refusal::opponentWithoutLineUp);
    // The last check that can refuse, placed after all the others so that a refused challenge
    // costs no power.
    if (!PlayerState::spend(c.state, "power", 1, c.now)) return fail(Refusal::notEnoughPower);

    // The fight's number goes into the battle seed; raising the counter gives the next battle a
    // different one, even against the same opponent.
    const int64_t fight = std::max<int64_t>(0, integer(c.state, "battle_count"));
    c.state["battle_count"] = JsonFields::addClamped(fight, 1);
    // Taken again: spending and the counter may add members to the state.
    Json& own = duelOf(c.state, c.now);
    const BattleResolver::Outcome outcome =
        BattleResolver::resolve(attack, defense, BattleResolver::seedOf(c.seed, c.userId, fight));
    own["used"] = integer(own, "used") + 1;
    int64_t gain = lossScore;
    int64_t newRank = rank;
    Json& theirs = duelOf(*defender, c.now);
    if (outcome.win) {
        // Both scores are counted at the ranks held until now, then the ranks change places.
        settle(own, rank, c.now);
        settle(theirs, targetRank, c.now);
        // If rank 8 beats rank 4, the challenger moves to 4 and the defender to 8; the ranks
        // between are untouched.
        std::swap(ids[static_cast<size_t>(rank - 1)], ids[static_cast<size_t>(targetRank - 1)]);
        saveLadder(c.store, ids);
        newRank = targetRank;
        // Read before won is raised, so the day's first win earns 70 and later ones 20; duelOf
        // sets won back to 0 on a new day.
        gain = integer(own, "won") > 0 ? winScore : firstWinScore;
        own["won"] = integer(own, "won") + 1;
    }
    // On a loss nothing was settled: the 5 points are added now, and the hours held stay open from
    // since until a later settle.
    own["score"] = JsonFields::addClamped(scoreOf(own), gain);
    // The defender's log: who challenged, and how it ended for the defender.
    Json& log = (*defender)["duel_log"];
    if (!log.is_array()) log = Json::array();
    const Json& info = JsonFields::member(c.state, "user_info");
    const Json& name = JsonFields::member(info, "name");
    // Both result and rank are the defender's: after a lost defence the rank is the one the
    // challenger came from.
    log.push_back(Json{{"time", c.now},
                       {"userId", std::to_string(c.userId)},
                       {"name", name.is_string() ? name : Json("")},
                       {"win", outcome.win ? 0 : 1},
                       {"rank", outcome.win ? rank : targetRank}});
    while (log.size() > logSize) log.erase(log.begin());
    // The defender's state was loaded here, so it must be written back here; the requester's state
    // is changed only in memory.
    c.store.savePlayer(*target, *defender);

    Routes::Reply reply;
    reply.data["battle"] = outcome.battle;
    reply.data["rank"] = newRank;
    reply.data["add_score"] = gain;
    PlayerState::addCommonPart(reply.data, c.state, c.now);
    return reply;
}

Routes::Reply DuelRoutes::refreshScore(Context& c) {
    std::vector<int64_t> ids = ladder(c.store, c.rivals);
    Json& duel = duelOf(c.state, c.now);
    // An unranked player is not added to the ladder: rank 0 earns nothing and only moves the time
    // forward.
    settle(duel, rankOf(ids, c.userId), c.now);
    Routes::Reply reply;
    reply.data["score_info"] = scoreOf(duel);
    PlayerState::addCommonPart(reply.data, c.state, c.now);
    return reply;
}

Routes::Reply DuelRoutes::exchange(Context& c, const FormParams& params) {
    const std::string type = params.getOr("type", "");
    if (type != "1" && type != "2") return fail(Refusal::badParameters);
    // Both sizes cost 200 score per item, so the larger one is no cheaper.
    const int64_t cost = type == "1" ? 1000 : 10000;
    const int64_t num = type == "1" ? 5 : 50;
    std::vector<int64_t> ids = ladder(c.store, c.rivals);
    Json& duel = duelOf(c.state, c.now);
    // Settled before the price check, so hours earned up to this moment can be spent.
    settle(duel, rankOf(ids, c.userId), c.now);
    if (scoreOf(duel) < cost) return fail(Refusal::notEnoughScore);
    // Deducted before itemReply, whose changes to the state may invalidate duel.
    duel["score"] = scoreOf(duel) - cost;
    return itemReply(c, num);
}

Routes::Reply DuelRoutes::getAward(Context& c, const FormParams& params) {
    const std::string id = params.getOr("award_id", "");
    const auto& list = milestones();
    auto it = std::find_if(list.begin(), list.end(),
                           [&id](const Milestone& m) { return id == m.id; });
    if (it == list.end()) return fail(Refusal::badParameters);
    std::vector<int64_t> ids = ladder(c.store, c.rivals);
    Json& duel = duelOf(c.state, c.now);
    settle(duel, rankOf(ids, c.userId), c.now);
    Json& taken = duel["awards"];
    if (std::find(taken.begin(), taken.end(), Json(it->id)) != taken.end())
        return fail(Refusal::claimedAlready);
    // The score is a threshold here and is not spent. An exchange can still push an unclaimed
    // award out of reach: 2100 meets award "2", but 1100 after a 1000 exchange does not.
    if (scoreOf(duel) < it->score) return fail(Refusal::notEnoughScore);
    // Marked before the item is added, while the reference into the state is still valid.
    taken.push_back(it->id);
    return itemReply(c, it->num);
}

}  // namespace tools::server
