/*
 * Runs a turntable with two rings of prizes, lucky and luxury, paid for in silver once the day's
 * free draws are used up. The record under "turntable" in the state holds the day's rings, the
 * counters and the list of past wins. Each route calls lotteryKeys first and then lotteryToday,
 * which starts a new record when the day changes. Rings and draws use generators seeded from the
 * server's seed, the player, the day and a counter, so the same state and tables give the same
 * outcome. Prizes are handed out through RewardGrant, after which the counters and the wins are
 * stored.
 */
#include "LotteryRoutes.h"

#include "JsonFields.h"
#include "PlayerState.h"
#include "RewardGrant.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <vector>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

int64_t lotteryPlayer(const Json& state) {
    return JsonFields::integer(JsonFields::member(state, "user_info"), "userid");
}

// The salt keeps the ring and draw sequences apart when their counts are equal, and count + 1 lets
// a count of 0 still change the seed. The products are unsigned, so they wrap instead of
// overflowing. Changing any term here changes all rings and draws to come.
uint64_t lotterySeed(uint64_t seed, int64_t player, int64_t day, int64_t count, uint64_t salt) {
    return seed ^ (static_cast<uint64_t>(player) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<uint64_t>(day) << 20) ^
           (static_cast<uint64_t>(count + 1) * 0xD6E8FEB86659FD93ull) ^ salt;
}

// Rarity as a rank, 4 the best: letters "A" to "D" or the numbers 4 to 1.
int64_t rarityRank(const Json& row) {
    const Json& rarity = JsonFields::member(row, "rarity");
    if (rarity.is_string() && rarity.get<std::string>().size() == 1) {
        const char letter = rarity.get<std::string>()[0];
        if (letter >= 'A' && letter <= 'D') return 4 - (letter - 'A');
    }
    // Everything else is held to 1 to 4, so a missing or unreadable rarity ranks as 1, the lowest.
    return std::clamp<int64_t>(JsonFields::toInteger(rarity), 1, 4);
}

// Ids sorted by what a cell may hold; "good" means rank 3 or 4 and "plain" rank 1 or 2.
struct LotteryPools {
    std::vector<int64_t> materials, forgeMaps, goodSkills, plainSkills, goodEquipment,
        plainEquipment;
};

LotteryPools lotteryPools(const ConfigFiles& config) {
    LotteryPools pools;
    const auto rows = [](const Json& table, const auto& take) {
        if (!table.is_object()) return;
        for (const auto& [key, row] : table.items()) {
            if (!row.is_object()) continue;
            // The tables are keyed by id as text, and a key that is no number reads as 0 and is
            // skipped.
            const int64_t id = JsonFields::toInteger(Json(key));
            if (id > 0) take(id, row);
        }
    };
    rows(config.table("items"), [&](int64_t id, const Json& row) {
        const int64_t type = JsonFields::integer(row, "type");
        // Only items with a use: boxes and their openers (3, 4), the forge's materials (9), the
        // bag's consumables (11) and forge maps (10). Currencies (1) and plain materials (5),
        // which no route takes, stay out; so does the picture every forge map shows, which
        // would read as a map.
        if (id == LotteryRoutes::mapPictureId) return;
        if (type == 10)
            pools.forgeMaps.push_back(id);
        else if (type == 3 || type == 4 || type == 9 || type == 11)
            pools.materials.push_back(id);
    });
    rows(config.table("skill"), [&](int64_t id, const Json& row) {
        (rarityRank(row) >= 3 ? pools.goodSkills : pools.plainSkills).push_back(id);
    });
    rows(config.table("equipments"), [&](int64_t id, const Json& row) {
        (rarityRank(row) >= 3 ? pools.goodEquipment : pools.plainEquipment).push_back(id);
    });
    return pools;
}

// One id of the pool, or of the fallback when the pool is empty; 0 when both are.
int64_t pick(tools::gamedata::Rng& rng, const std::vector<int64_t>& pool,
             const std::vector<int64_t>& fallback) {
    const std::vector<int64_t>& from = pool.empty() ? fallback : pool;
    if (from.empty()) return 0;
    // range includes both ends, hence size - 1.
    return from[static_cast<size_t>(rng.range(0, static_cast<int32_t>(from.size()) - 1))];
}

// Builds the cells in the order of the plan below, drawing an id and then a number for each. Each
// row names its type, its pool, the pool to fall back on and the lowest and highest number given.
Json ring(const LotteryPools& pools, tools::gamedata::Rng& rng, bool luxury) {
    struct Slot {
        const char* type;
        const std::vector<int64_t>* pool;
        const std::vector<int64_t>* fallback;
        int32_t low, high;
    };
    // Both plans have twelve cells. Luxury has three each of materials, good skills, forge maps
    // and good equipment; lucky has seven of materials, two plain skills, two forge maps and one
    // piece of plain equipment. The cells share one generator, so moving a row also changes what
    // the rows after it draw.
    const std::vector<Slot> plan =
        luxury ? std::vector<Slot>{{"item", &pools.materials, &pools.forgeMaps, 3, 6},
                                   {"skill", &pools.goodSkills, &pools.plainSkills, 1, 1},
                                   {"item", &pools.forgeMaps, &pools.materials, 1, 2},
                                   {"equipment", &pools.goodEquipment, &pools.plainEquipment, 1, 1},
                                   {"item", &pools.materials, &pools.forgeMaps, 3, 6},
                                   {"skill", &pools.goodSkills, &pools.plainSkills, 1, 1},
                                   {"item", &pools.forgeMaps, &pools.materials, 1, 2},
                                   {"equipment", &pools.goodEquipment, &pools.plainEquipment, 1, 1},
                                   {"item", &pools.materials, &pools.forgeMaps, 3, 6},
                                   {"skill", &pools.goodSkills, &pools.plainSkills, 1, 1},
                                   {"item", &pools.forgeMaps, &pools.materials, 1, 2},
                                   {"equipment", &pools.goodEquipment, &pools.plainEquipment, 1, 1}}
               : std::vector<Slot>{{"item", &pools.materials, &pools.forgeMaps, 1, 3},
                                   {"item", &pools.materials, &pools.forgeMaps, 1, 3},
                                   {"skill", &pools.plainSkills, &pools.goodSkills, 1, 1},
                                   {"item", &pools.forgeMaps, &pools.materials, 1, 1},
                                   {"item", &pools.materials, &pools.forgeMaps, 1, 3},
                                   {"item", &pools.materials, &pools.forgeMaps, 1, 3},
                                   {"equipment", &pools.plainEquipment, &pools.goodEquipment, 1, 1},
                                   {"item", &pools.materials, &pools.forgeMaps, 1, 3},
                                   {"item", &pools.materials, &pools.forgeMaps, 1, 3},
                                   {"skill", &pools.plainSkills, &pools.goodSkills, 1, 1},
                                   {"item", &pools.forgeMaps, &pools.materials, 1, 1},
                                   {"item", &pools.materials, &pools.forgeMaps, 1, 3}};
    Json cellsOut = Json::array();
    for (const Slot& slot : plan) {
        const int64_t id = pick(rng, *slot.pool, *slot.fallback);
        const int32_t num = rng.range(slot.low, slot.high);
        // A cell is left out when both its pools are empty, so a ring can be shorter than its
        // plan, or empty.
        if (id > 0) cellsOut.push_back(Json{{"type", slot.type}, {"id", id}, {"num", num}});
    }
    return cellsOut;
}

// A cell's chance among the ring's: common items most, equipment least.
int64_t cellWeight(const ConfigFiles& config, const Json& cell) {
    // With all pools filled, a lucky ring weighs 7 * 10 + 2 * 5 + 2 * 3 + 2 = 88, so its one piece
    // of equipment has a chance of 2 in 88. A luxury ring weighs 30 + 15 + 9 + 6 = 60, and its
    // three pieces together have 6 in 60.
    const Json& type = JsonFields::member(cell, "type");
    if (type == "equipment") return 2;
    if (type == "skill") return 3;
    const Json& row = JsonFields::member(config.table("items"),
                                         std::to_string(JsonFields::integer(cell, "id")).c_str());
    return JsonFields::integer(row, "type") == 10 ? 5 : 10;
}

// Today's turntable record: a new day (or a damaged record) keeps only the won list.
Json& lotteryToday(const ConfigFiles& config, uint64_t seed, Json& state, int64_t now) {
    Json& own = state["turntable"];
    const int64_t day = dayOf(now);
    if (own.is_object() && JsonFields::integer(own, "day") == day &&
        JsonFields::member(own, "lucky").is_array() && JsonFields::member(own, "luxury").is_array())
        return own;
    // Taken out before own is overwritten below, since the new record carries the won list on.
    Json award = own.is_object() && JsonFields::member(own, "award").is_array() ? own["award"]
                                                                                : Json::array();
    // Refresh count 0 stands for the day's first rings; refresh counts on from 1.
    Json rings = LotteryRoutes::rings(config, seed, lotteryPlayer(state), day, 0);
    own = Json{{"day", day},
               {"free_used", 0},
               {"refresh_used", 0},
               {"refreshes", 0},
               {"draws", 0},
               {"lucky", std::move(rings["lucky"])},
               {"luxury", std::move(rings["luxury"])},
               {"award", std::move(award)}};
    return own;
}

// Stored counts are held to 0 to limit, so the number left can be neither negative nor above the
// daily allowance: a stored -5 counts as 0 used.
int64_t usedOf(const Json& today, const char* key, int64_t limit) {
    return std::clamp<int64_t>(JsonFields::integer(today, key), 0, limit);
}

int64_t freeDrawsLeft(const Json& today) {
    return LotteryRoutes::freeDrawsADay - usedOf(today, "free_used", LotteryRoutes::freeDrawsADay);
}

int64_t freeRefreshesLeft(const Json& today) {
    return LotteryRoutes::freeRefreshesADay -
           usedOf(today, "refresh_used", LotteryRoutes::freeRefreshesADay);
}

// The members these routes change exist before references into the state are taken.
void lotteryKeys(Json& state) {
    if (!state["user_info"].is_object()) state["user_info"] = Json::object();
    // Indexing alone creates the member as null when it is absent. ordered_json keeps members in a
    // vector, so adding one later could move the others and leave references to them dangling.
    state["turntable"];
}

Json wonList(const Json& today, int64_t now) {
    // The day number turned back into seconds, so the date is the same for all calls within one
    // day.
    return Json{
        {"date", dayOf(now) * secondsADay},
        {"award", JsonFields::member(today, "award").is_array() ? JsonFields::member(today, "award")
                                                                : Json::array()}};
}

}  // namespace

Json LotteryRoutes::rings(const ConfigFiles& config, uint64_t seed, int64_t player, int64_t day,
                          int64_t refreshes) {
    const LotteryPools pools = lotteryPools(config);
    // One generator serves both rings, lucky first, so the luxury ring also depends on how many
    // numbers the lucky ring used.
    tools::gamedata::Rng rng(lotterySeed(seed, player, day, refreshes, 0x6C75636B79ull));
    Json lucky = ring(pools, rng, false);
    Json luxury = ring(pools, rng, true);
    return Json{{"lucky", std::move(lucky)}, {"luxury", std::move(luxury)}};
}

Routes::Reply LotteryRoutes::info(const ConfigFiles& config, uint64_t seed, Json& state,
                                  int64_t now) {
    lotteryKeys(state);
    Json& today = lotteryToday(config, seed, state, now);
    Routes::Reply reply;
    reply.data["user_can_refresh"] = freeRefreshesLeft(today);
    reply.data["user_can_free"] = freeDrawsLeft(today);
    reply.data["luckyRewardList"] = today["lucky"];
    reply.data["luxuryRewardList"] = today["luxury"];
    reply.data["TurntableRewardList"] = wonList(today, now);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply LotteryRoutes::lottery(const ConfigFiles& config, uint64_t seed, Json& state,
                                     const std::string& type, const std::string& number,
                                     int64_t now) {
    // The type also serves as the name of the record's member to draw from, so only the two ring
    // names may pass.
    if (type != "lucky" && type != "luxury") return fail(Refusal::badParameters);
    if (number != "1" && number != "10") return fail(Refusal::badParameters);
    const int64_t draws = number == "1" ? 1 : 10;
    lotteryKeys(state);
    // Copies: granting adds members to the state, which moves what references point into.
    const Json today = lotteryToday(config, seed, state, now);
    const Json cellsOf = JsonFields::member(today, type.c_str());
    if (cellsOf.empty()) return fail(Refusal::serverData);
    // Free draws count for either ring and are used up first: with 1 left, a request for 10 pays
    // for 9.
    const int64_t freeTaken = std::min(draws, freeDrawsLeft(today));
    const int64_t cost = (draws - freeTaken) * (type == "lucky" ? luckyPrice : luxuryPrice);
    const int64_t money = JsonFields::integer(state["user_info"], "money");
    if (money < cost) return fail(Refusal::notEnoughSilver);
    // Written before the grants, because money was read earlier: storing the difference after them
    // would wipe out any silver a grant had added.
    state["user_info"]["money"] = money - cost;

    std::vector<int64_t> weights;
    int64_t total = 0;
    for (const Json& cell : cellsOf) {
        weights.push_back(cellWeight(config, cell));
        total += weights.back();
    }
    const int64_t player = lotteryPlayer(state);
    const int64_t day = dayOf(now);
    int64_t drawn = std::max<int64_t>(0, JsonFields::integer(today, "draws"));
    Json rewards = Json::array();
    Json won = Json::array();
    for (int64_t n = 0; n < draws; ++n, ++drawn) {
        // Each draw has its own generator, seeded by its number within the day, so ten draws at
        // once land on the same cells as ten single draws from the same ring.
        tools::gamedata::Rng rng(lotterySeed(seed, player, day, drawn, 0x64726177ull));
        // Walks the cells, taking off each weight until the roll falls inside one. Weights 10, 10
        // and 3 give a roll from 0 to 22; a roll of 21 becomes 11, then 1, which is below 3, so
        // the third cell wins.
        int64_t roll = rng.range(0, static_cast<int32_t>(total) - 1);
        size_t at = 0;
        while (at + 1 < weights.size() && roll >= weights[at]) roll -= weights[at++];
        const Json& cell = cellsOf[at];
        const Json& kind = JsonFields::member(cell, "type");
        Json given = RewardGrant::grant(
            config, state, kind.is_string() ? kind.get<std::string>() : "",
            JsonFields::integer(cell, "id"), JsonFields::integer(cell, "num"), now);
        if (given.is_null()) return fail(Refusal::serverData);
        // Recorded from what was granted, not from the cell, and before given is moved into the
        // rewards.
        won.push_back(Json{{"type", given["type"]}, {"id", given["id"]}, {"num", given["num"]}});
        rewards.push_back(std::move(given));
    }
    // Looked up only now, after the last grant, and changed in place; today is a copy from before
    // the draws and would not carry changes into the state.
    Json& record = state["turntable"];
    // freeTaken is at most what was left, so the sum stays within the daily allowance.
    record["free_used"] = usedOf(record, "free_used", freeDrawsADay) + freeTaken;
    record["draws"] = drawn;
    Json& award = record["award"];
    if (!award.is_array()) award = Json::array();
    for (Json& entry : won) award.push_back(std::move(entry));
    // New wins are added at the end, so cutting from the front drops the oldest and keeps the last
    // wonKept.
    if (award.size() > wonKept)
        award.erase(award.begin(),
                    award.begin() + static_cast<std::ptrdiff_t>(award.size() - wonKept));
    Routes::Reply reply;
    reply.data["RewardList"] = std::move(rewards);
    reply.data["user_can_free"] = freeDrawsLeft(record);
    reply.data["TurntableRewardList"] = wonList(record, now);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply LotteryRoutes::refresh(const ConfigFiles& config, uint64_t seed, Json& state,
                                     int64_t now) {
    lotteryKeys(state);
    Json& today = lotteryToday(config, seed, state, now);
    const bool free = freeRefreshesLeft(today) > 0;
    // This reference and today can be held together because lotteryKeys has created both members,
    // so nothing below adds one to the state while they are in use.
    Json& info = state["user_info"];
    const int64_t money = JsonFields::integer(info, "money");
    if (!free && money < refreshPrice) return fail(Refusal::notEnoughSilver);
    if (free)
        today["refresh_used"] = usedOf(today, "refresh_used", freeRefreshesADay) + 1;
    else
        info["money"] = money - refreshPrice;
    // Counts free and paid refreshes alike, apart from "refresh_used", which counts the free ones.
    // The number goes into the seed, so each refresh of a day draws its rings from a different
    // seed.
    const int64_t refreshes = std::max<int64_t>(0, JsonFields::integer(today, "refreshes")) + 1;
    today["refreshes"] = refreshes;
    Json rings = LotteryRoutes::rings(config, seed, lotteryPlayer(state), dayOf(now), refreshes);
    // Both rings are replaced whichever one the player was looking at; the draw counter and the
    // won list stay.
    today["lucky"] = std::move(rings["lucky"]);
    today["luxury"] = std::move(rings["luxury"]);
    Routes::Reply reply;
    reply.data["user_can_refresh"] = freeRefreshesLeft(today);
    reply.data["luckyRewardList"] = today["lucky"];
    reply.data["luxuryRewardList"] = today["luxury"];
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
