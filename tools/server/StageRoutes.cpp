/*
 * Serves the story stages from the configuration's "duplicate" table and the progress kept in the
 * player's JSON state. The table is flattened into one sorted list, and the first mission without
 * a star marks how far the player has come; the listing and the gate of a fight both work from
 * that index. A fight passes its checks, spends energy, is counted, and is then resolved from a
 * seed; a win pays experience, coin, card experience and drops into the same state. Normal and
 * tutorial fights share this path and differ by one pointer.
 */
#include "StageRoutes.h"

#include "BattleFighters.h"
#include "BattleResolver.h"
#include "BattleRewards.h"
#include "JsonFields.h"
#include "PlayerState.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// The whole text must be one positive decimal: from_chars has to reach the end, so "12a", " 12",
// "0" and "-3" give nullopt. Ten characters cannot overflow int64_t.
std::optional<int64_t> parseStageId(const std::string& text) {
    int64_t value = 0;
    if (text.empty() || text.size() > 10) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

using Mission = StageRoutes::Mission;

}  // namespace

// The entries point into the configuration's table through `row`, so the list is good only while
// that table stays in place. Without a "mission" object the list is empty, and each id is then
// refused as unknown.
std::vector<StageRoutes::Mission> StageRoutes::missions(const ConfigFiles& config) {
    const Json& duplicate = config.table("duplicate");
    const Json& rows = JsonFields::member(duplicate, "mission");
    const Json& types = JsonFields::member(duplicate, "type");
    std::vector<Mission> list;
    if (!rows.is_object()) return list;
    for (const auto& [key, row] : rows.items()) {
        if (!row.is_object()) continue;
        Mission m;
        m.id = integer(row, "id");
        m.area = integer(row, "area");
        // The daily limit belongs to the mission's type, not to the mission: a row of type 2 takes
        // "limit_times" from the "type" entry "2".
        m.limit = integer(JsonFields::member(types, std::to_string(integer(row, "type")).c_str()),
                          "limit_times");
        m.row = &row;
        list.push_back(m);
    }
    // The area decides before the id: id 9 of area 1 comes before id 5 of area 2. Which mission is
    // current depends on this order.
    std::stable_sort(list.begin(), list.end(), [](const Mission& a, const Mission& b) {
        return a.area != b.area ? a.area < b.area : a.id < b.id;
    });
    return list;
}

// Gives the "duplicate" part its shape before use, replacing a part of the wrong type with an
// empty object. The reference points into `state`; ordered_json keeps members in a vector, so
// adding a member to `state` can leave it dangling.
Json& StageRoutes::progress(Json& state, int64_t now) {
    Json& p = state["duplicate"];
    if (!p.is_object()) p = Json{{"missions", Json::object()}, {"energy", Json::object()}};
    if (!p["missions"].is_object()) p["missions"] = Json::object();
    if (!p["energy"].is_object()) p["energy"] = Json::object();
    // Whole days since the epoch, so the count turns at midnight UTC: second 86399 is day 0,
    // second 86400 is day 1.
    const int64_t day = now / 86400;
    // A differing day in either direction clears the counts; stars and energy stay. Storing the
    // new day keeps later calls of that day from clearing them again.
    if (integer(p, "day") != day) {
        for (auto& [key, m] : p["missions"].items())
            if (m.is_object()) m["times"] = 0;
        p["day"] = day;
    }
    return p;
}

namespace {

int64_t starsOf(const Json& progressMissions, int64_t id) {
    return integer(JsonFields::member(progressMissions, std::to_string(id).c_str()), "star");
}

// The index of the current mission (the first not won); the list's size when all are won.
size_t currentIndex(const std::vector<Mission>& list, const Json& progressMissions) {
    // The search stops at the first gap: with stars 3, 0, 2 the index is 1, although a later
    // mission is won.
    for (size_t i = 0; i < list.size(); ++i)
        if (starsOf(progressMissions, list[i].id) < 1) return i;
    return list.size();
}

// Pairs the player's own counts with the configured limit, the two sides that fight() compares.
Json passRecord(const Mission& m, const Json& progressMissions) {
    const Json& own = JsonFields::member(progressMissions, std::to_string(m.id).c_str());
    return Json{{"id", m.id},
                {"times", integer(own, "times")},
                {"star", integer(own, "star")},
                {"limit_times", m.limit}};
}

}  // namespace

// The pointers lead into the "user_cards" array of `state`, so they hold until that array grows or
// `state` gains a member.
std::vector<Json*> StageRoutes::lineUpCards(Json& state) {
    std::vector<Json*> list;
    const Json deck = JsonFields::member(state, "deck_info");
    auto found = state.find("user_cards");
    if (found == state.end() || !found->is_array()) return list;
    for (int place = 1; place <= 8; ++place) {
        const int64_t cardId = integer(deck, ("cardId" + std::to_string(place)).c_str());
        // An empty place is skipped, so the list can be shorter than eight and an index in it is
        // not a place.
        if (cardId <= 0) continue;
        for (auto& card : *found) {
            if (card.is_object() && integer(card, "cardId") == cardId) {
                list.push_back(&card);
                // The first match ends the search: a place adds at most one card, and none when
                // the player does not hold the card it names.
                break;
            }
        }
    }
    return list;
}

Routes::Reply StageRoutes::getData(const ConfigFiles& config, Json& state, int64_t now) {
    const std::vector<Mission> list = missions(config);
    Json& p = progress(state, now);
    // With 3 of 10 missions won, current is 3 and five missions are seen; with all ten won, the
    // min holds the number at ten.
    const size_t current = currentIndex(list, p["missions"]);
    // Seen: the won missions, the current one and the next one, shown but not open.
    const size_t seen = std::min(list.size(), current + 2);
    Json areas = Json::object();
    for (size_t i = 0; i < seen; ++i) {
        const std::string area = std::to_string(list[i].area);
        if (!areas.contains(area)) {
            const Json& energy = JsonFields::member(p["energy"], area.c_str());
            areas[area] =
                Json{{"energy", energy.is_null() ? Json(0) : energy}, {"missions", Json::array()}};
        }
        areas[area]["missions"].push_back(passRecord(list[i], p["missions"]));
    }
    Routes::Reply reply;
    // The state keeps the end moment and the reply the seconds left: an end of 1300 at time 1000
    // gives 300. Once the end is reached the member is left out.
    const int64_t cooldownEnd = integer(p, "batch_cooldown_end");
    if (cooldownEnd > now) reply.data["batch_cooldown"] = cooldownEnd - now;
    reply.data["duplicateList"] = areas;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply StageRoutes::start(const ConfigFiles& config, uint64_t seed, const FormParams& params,
                                 Json& state, int64_t now) {
    return fight(config, seed, params, state, now, nullptr);
}

Routes::Reply StageRoutes::startTutorial(const ConfigFiles& config, uint64_t seed,
                                         const FormParams& params, Json& state, int64_t now,
                                         int64_t weaponTypeId) {
    const Tutorial tutorial{weaponTypeId};
    return fight(config, seed, params, state, now, &tutorial);
}

// Spending energy is the last check, so a fight refused for another reason costs nothing and is
// not counted.
Routes::Reply StageRoutes::fight(const ConfigFiles& config, uint64_t seed, const FormParams& params,
                                 Json& state, int64_t now, const Tutorial* tutorial) {
    const auto id = parseStageId(params.getOr("id", ""));
    const auto area = parseStageId(params.getOr("copyId", ""));
    if (!id || !area) return fail(Refusal::badParameters);
    const std::vector<Mission> list = missions(config);
    auto it = std::find_if(list.begin(), list.end(), [&](const Mission& m) { return m.id == *id; });
    if (it == list.end()) return fail(Refusal::noSuchMission);
    if (it->area != *area) return fail(Refusal::noSuchMission);
    Json& p = progress(state, now);
    size_t index = static_cast<size_t>(it - list.begin());
    const size_t current = currentIndex(list, p["missions"]);
    if (index > current) {
        if (!tutorial || current >= list.size()) return fail(Refusal::missionNotOpen);
        // The tutorial presses the row after the current mission: it fights the current one.
        index = current;
        // The iterator moves with the index, as the key, the limit and the row are read from it
        // below.
        it = list.begin() + static_cast<std::ptrdiff_t>(index);
    }
    const std::string key = std::to_string(it->id);
    // With a limit of 5, a fight at 4 goes through and raises the count to 5; the next one is
    // refused.
    if (integer(JsonFields::member(p["missions"], key.c_str()), "times") >= it->limit)
        return fail(Refusal::noneLeftToday);
    const std::vector<BattleFighter> attack = BattleFighters::ofLineUp(config, state);
    if (attack.empty()) return fail(Refusal::lineUpEmpty);
    const Json& row = *it->row;
    const std::vector<BattleFighter> defense = BattleFighters::ofMission(config, row);
    if (defense.empty()) return fail(Refusal::serverData);
    if (!PlayerState::spend(state, "energy", energyCost, now))
        return fail(Refusal::notEnoughEnergy);

    // Every fight counts, won or lost: today's fights of the mission and the player's fight
    // counter, which with the server's seed and the player's id makes the battle.
    const int64_t fight = std::max<int64_t>(0, integer(state, "battle_count"));
    state["battle_count"] = JsonFields::addClamped(fight, 1);
    const int64_t userId = integer(JsonFields::member(state, "user_info"), "userid");
    const uint64_t battleSeed = BattleResolver::seedOf(seed, userId, fight);
    const BattleResolver::Outcome outcome =
        BattleResolver::resolve(attack, defense, battleSeed,
                                tutorial ? BattleResolver::Rule::tutorial : BattleResolver::Rule::normal);
    // Taken after spending, which may add members to the state.
    Json& own = state["duplicate"]["missions"][key];
    if (!own.is_object()) own = Json{{"star", 0}, {"times", 0}};
    own["times"] = JsonFields::addClamped(integer(own, "times"), 1);

    Routes::Reply reply;
    reply.data["battle"] = outcome.battle;
    const Json& name = JsonFields::member(row, "name");
    reply.data["target"] = Json{{"name", name.is_string() ? name : Json("")}};
    if (outcome.win) {
        // Read before the star is raised below, which would hide that this is the first win.
        const bool first = integer(own, "star") < 1;
        // The best result stays: one star after an earlier three leaves three.
        own["star"] = std::max(integer(own, "star"), outcome.star);
        // The first win pays the card experience and the coin three times over.
        const int64_t addExp =
            std::clamp<int64_t>(integer(row, "exp"), 0, BattleFighters::maxValue);
        const int64_t coin = std::clamp<int64_t>(integer(row, "coin"), 0, BattleFighters::maxValue);
        // A row with coin 100 and exp 20 pays 300 coin and 60 card experience on the first win,
        // later 100 and 20. The player's own experience is 20 both times.
        const int64_t addCoin = first ? coin * 3 : coin;
        const int64_t cardExp = first ? addExp * 3 : addExp;
        Json& info = state["user_info"];
        info["exp"] = JsonFields::addClamped(integer(info, "exp"), addExp);
        info["coin"] = JsonFields::addClamped(integer(info, "coin"), addCoin);
        Json deck = Json::array();
        for (Json* card : lineUpCards(state)) {
            BattleRewards::addCardExp(config, state, *card, cardExp);
            // Copied after the experience is added, so the reply shows the card as it now stands.
            deck.push_back(*card);
        }
        // Taken from the battle's seed, which ties the drops to this fight, while the XOR gives
        // this generator a seed other than the battle's.
        tools::gamedata::Rng rng(battleSeed ^ 0x5DEECE66Dull);
        // A tutorial fight drops nothing of the ordinary (its steps close no such popup); its
        // second fight drops the weapon its next step shows.
        const Json weaponAward =
            tutorial && tutorial->weaponTypeId > 0
                ? Json::array({Json{{"type", 1}, {"id", tutorial->weaponTypeId}, {"rate", 100}}})
                : Json::array();
        const Json award = BattleRewards::dropAward(
            config, state, tutorial ? weaponAward : JsonFields::member(row, "award"), rng, now);
        const Json block =
            tutorial ? Json() : BattleRewards::dropBlock(config, state, defense, rng, now);
        if (!award.is_null()) reply.data["award"] = award;
        if (!block.is_null()) reply.data["block"] = block;
        reply.data["deck_info"] = deck;
        reply.data["add_exp"] = addExp;
        reply.data["add_coin"] = addCoin;
        reply.data["coin"] = coin;
        // The base value: the client triples it on a first win, which "add_coin" differing
        // from "coin" tells it.
        reply.data["cardExp"] = addExp;
    }
    // A lost fight gets here too: its reply has the battle, the target and the common part, but no
    // reward members.
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
