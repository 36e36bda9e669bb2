/*
 * Gives the rewards of several fights of an already passed mission in one request, and handles
 * what surrounds that: selling a reset of the day's fights for gold, ending the waiting time
 * between batches for silver, and an energy gift for an area finished with full stars. The routes
 * share the "duplicate" part of the state, which they fetch through StageRoutes::progress before
 * they read stars, counts or times. Each one makes its checks before it takes a payment or gives a
 * reward.
 */
#include "StageBatchRoutes.h"

#include "BattleFighters.h"
#include "BattleResolver.h"
#include "BattleRewards.h"
#include "JsonFields.h"
#include "PlayerState.h"
#include "StageRoutes.h"
#include "VipGates.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// A positive whole number of at most ten digits, else nothing.
std::optional<int64_t> batchParam(const FormParams& params, const char* key) {
    const std::string text = params.getOr(key, "");
    int64_t value = 0;
    if (text.empty() || text.size() > 10) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// The pointer leads into the given list, so a caller must keep the list alive for as long as it
// uses the mission.
const StageRoutes::Mission* findMission(const std::vector<StageRoutes::Mission>& list, int64_t id) {
    for (const auto& m : list)
        if (m.id == id) return &m;
    return nullptr;
}

// Indexing a constant object cannot create a key, so "missions" must already exist in the
// progress.
int64_t missionStars(const Json& progress, int64_t id) {
    return integer(JsonFields::member(progress["missions"], std::to_string(id).c_str()), "star");
}

}  // namespace

// A type other than 2 or 3, even an unknown one, costs 1.
int64_t StageBatchRoutes::resetCost(int64_t type) {
    return type == 3 ? 10 : (type == 2 ? 5 : 1);
}

Routes::Reply StageBatchRoutes::clearTimes(const ConfigFiles& config, const FormParams& params,
                                           Json& state, int64_t now) {
    const auto id = batchParam(params, "id");
    if (!id) return fail(Refusal::badParameters);
    if (auto refused = VipGates::refusal(config, "stage_reset", state)) return *refused;
    const auto list = StageRoutes::missions(config);
    const StageRoutes::Mission* mission = findMission(list, *id);
    if (!mission) return fail(Refusal::noSuchMission);
    Json& p = StageRoutes::progress(state, now);
    if (missionStars(p, *id) < 1) return fail(Refusal::missionNotPassed);
    // A reset is sold only once the day's fights of the mission are used up.
    const std::string key = std::to_string(*id);
    if (integer(JsonFields::member(p["missions"], key.c_str()), "times") < mission->limit)
        return fail(Refusal::fightsLeftToday);
    const int64_t cost = resetCost(integer(*mission->row, "type"));
    const int64_t gold =
        std::max<int64_t>(0, integer(JsonFields::member(state, "user_info"), "coin"));
    if (gold < cost) return fail(Refusal::notEnoughGold);
    Json& own = state["duplicate"]["missions"][key];
    if (!own.is_object()) own = Json{{"star", 0}, {"times", 0}};
    // Only the count is cleared. The stars must stay, or the mission would count as not passed and
    // could not be fought in a batch.
    own["times"] = 0;
    state["user_info"]["coin"] = gold - cost;
    Routes::Reply reply;
    reply.data["mission_info"] = Json{{"id", *id}, {"times", 0}};
    reply.data["cost_coin"] = cost;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply StageBatchRoutes::startBatch(const ConfigFiles& config, uint64_t seed,
                                           const FormParams& params, Json& state, int64_t now) {
    const auto id = batchParam(params, "id");
    const auto area = batchParam(params, "copyId");
    const auto times = batchParam(params, "times");
    if (!id || !area) return fail(Refusal::badParameters);
    if (!times) return fail(Refusal::badParameters);
    if (auto refused = VipGates::refusal(config, "stage_batch", state)) return *refused;
    const auto list = StageRoutes::missions(config);
    const StageRoutes::Mission* mission = findMission(list, *id);
    if (!mission) return fail(Refusal::noSuchMission);
    if (mission->area != *area) return fail(Refusal::noSuchMission);
    Json& p = StageRoutes::progress(state, now);
    if (missionStars(p, *id) < 1) return fail(Refusal::missionNotPassed);
    // The waiting time is one for the player and not for each mission, so a batch of one mission
    // holds up all the others.
    if (integer(p, "batch_cooldown_end") > now) return fail(Refusal::batchCoolingDown);
    const std::string key = std::to_string(*id);
    const int64_t today =
        std::max<int64_t>(0, integer(JsonFields::member(p["missions"], key.c_str()), "times"));
    const int64_t energy =
        std::max<int64_t>(0, integer(JsonFields::member(state, "user_info"), "energy"));
    // Each battle costs one energy, so the smallest of the three limits decides. With a mission
    // limit of 10, 7 fights today and 2 energy, at most 2 battles are allowed. If the count has
    // passed the limit the result is negative, and since times is at least 1 the request is
    // refused.
    const int64_t allowed = std::min({maxBatch, mission->limit - today, energy});
    if (*times > allowed) return fail(Refusal::battlesOrEnergyShort);
    // Tested before the energy is spent, so that an empty line-up costs nothing.
    if (BattleFighters::ofLineUp(config, state).empty()) return fail(Refusal::lineUpEmpty);
    // The last check, because it also changes the state. The cast loses nothing, as times is
    // already bounded by maxBatch.
    if (!PlayerState::spend(state, "energy", static_cast<int32_t>(*times), now))
        return fail(Refusal::notEnoughEnergy);

    const Json& row = *mission->row;
    // The clamp keeps a negative value in the table from taking experience or gold away.
    const int64_t exp = std::clamp<int64_t>(integer(row, "exp"), 0, BattleFighters::maxValue);
    const int64_t coin = std::clamp<int64_t>(integer(row, "coin"), 0, BattleFighters::maxValue);
    const int64_t userId = integer(JsonFields::member(state, "user_info"), "userid");
    Json rewards = Json::array();
    for (int64_t n = 0; n < *times; ++n) {
        // Each battle counts as a won fight: its number seeds its drop.
        const int64_t fight = std::max<int64_t>(0, integer(state, "battle_count"));
        // The number rises with each battle, so every drop in the batch has its own seed: from a
        // count of 41, three battles use 41, 42 and 43.
        state["battle_count"] = JsonFields::addClamped(fight, 1);
        // Fetched again in each round and after the count is written, since adding a new key to
        // the state can move its members.
        Json& info = state["user_info"];
        info["exp"] = JsonFields::addClamped(integer(info, "exp"), exp);
        info["coin"] = JsonFields::addClamped(integer(info, "coin"), coin);
        for (Json* card : StageRoutes::lineUpCards(state))
            BattleRewards::addCardExp(config, state, *card, exp);
        // The constant sets the drop's random sequence apart from one started with the battle seed
        // itself.
        tools::gamedata::Rng rng(BattleResolver::seedOf(seed, userId, fight) ^ 0x5DEECE66Dull);
        const Json award =
            BattleRewards::dropAward(config, state, JsonFields::member(row, "award"), rng, now);
        rewards.push_back(Json{{"user_exp", exp},
                               {"coin", coin},
                               {"award", award.is_object() ? award : Json::object()}});
    }
    // Looked up afresh, because the loop has written to the state since the progress was fetched.
    // The count is written once for the whole batch: 7 earlier fights and 3 now make 10.
    Json& own = state["duplicate"]["missions"][key];
    own["times"] = JsonFields::addClamped(today, *times);
    state["duplicate"]["batch_cooldown_end"] = now + cooldownSeconds;
    // Gathered after the last battle, so the cards show the experience of the whole batch.
    Json deck = Json::object();
    for (Json* card : StageRoutes::lineUpCards(state))
        deck[std::to_string(integer(*card, "cardId"))] = *card;

    Routes::Reply reply;
    reply.data["batch_reward"] = rewards;
    reply.data["deck_info"] = deck;
    reply.data["cooldown"] = cooldownSeconds;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply StageBatchRoutes::clearBatchCooldown(const ConfigFiles& config, Json& state,
                                                   int64_t now) {
    if (auto refused = VipGates::refusal(config, "stage_batch", state)) return *refused;
    Json& p = StageRoutes::progress(state, now);
    // A waiting time that ends exactly now is over, just as startBatch() sees it, so nobody pays
    // for one that no longer holds.
    if (integer(p, "batch_cooldown_end") <= now) return fail(Refusal::noCoolDown);
    Json& info = state["user_info"];
    const int64_t silver = std::max<int64_t>(0, integer(info, "money"));
    // Silver is stored as "money", while gold is stored as "coin".
    if (silver < clearCooldownMoney) return fail(Refusal::notEnoughSilver);
    info["money"] = silver - clearCooldownMoney;
    p["batch_cooldown_end"] = 0;
    Routes::Reply reply;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply StageBatchRoutes::getAreaEnergy(const ConfigFiles& config, const FormParams& params,
                                              Json& state, int64_t now) {
    const auto area = batchParam(params, "id");
    if (!area) return fail(Refusal::badParameters);
    const auto list = StageRoutes::missions(config);
    Json& p = StageRoutes::progress(state, now);
    // Tells an area without missions from a finished one: with nothing to check, the loop would
    // otherwise pass and the gift be given.
    bool any = false;
    for (const auto& m : list) {
        if (m.area != *area) continue;
        any = true;
        if (missionStars(p, m.id) < 3) return fail(Refusal::threeStarsNeeded);
    }
    if (!any) return fail(Refusal::noSuchMission);
    const std::string key = std::to_string(*area);
    // This "energy" records which areas have given their gift, by area id, and is not the player's
    // energy. The mark is set before the gift is added, and a second request for the same area
    // stops here.
    if (integer(p["energy"], key.c_str()) != 0) return fail(Refusal::areaMealTaken);
    p["energy"][key] = 1;
    Json& info = state["user_info"];
    info["energy"] = JsonFields::addClamped(integer(info, "energy"), mealEnergy);
    Routes::Reply reply;
    reply.data["add_energy"] = mealEnergy;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
