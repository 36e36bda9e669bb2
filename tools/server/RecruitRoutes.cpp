/*
 * Runs the card draws of three tiers, each either free when its countdown has run out or paid in
 * silver. A draw works on a cleaned copy of the stored record, settles the payment or the next
 * countdown, picks a card and turns it into fragments when the player owns it already. The random
 * numbers come from the server seed, the player's id and the player's draw count, so the order of
 * the calls on the generator is part of the result. A paid draw of tier 2 or 3 goes on with the
 * same generator for its gift roulette.
 */
#include "RecruitRoutes.h"

#include "JsonFields.h"
#include "NewPlayer.h"
#include "PlayerState.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

// Counters read from the state are clamped to this, so adding one to them cannot overflow int64_t.
constexpr int64_t maxRecruitCount = (int64_t{1} << 62);

// The card ids of a rarity code, in the table's order.
std::vector<int64_t> cardsOf(const ConfigFiles& config, int64_t code) {
    std::vector<int64_t> ids;
    // Rows without a positive id are skipped, which lets drawCard and dayGift return 0 for "no
    // card". Draws pick by position, so reordering the table changes what a given seed yields.
    for (const auto& [key, row] : config.table("cards").items())
        if (row.is_object() && rarityCode(row) == code && integer(row, "id") > 0)
            ids.push_back(integer(row, "id"));
    return ids;
}

// A tier's ranks with their weights (percent), from the rarest: tier 1 B 10, C 30, D 60;
// tier 2 A 10, B 30, C 60; tier 3 A 25, B 75.
struct Rank {
    int64_t code;
    int32_t weight;
};
// Each tier's weights must add up to 100, the span of the roll in drawCard.
std::vector<Rank> ranksOf(int32_t tier) {
    switch (tier) {
        case 1:
            return {{3, 10}, {2, 30}, {1, 60}};
        case 2:
            return {{4, 10}, {3, 30}, {2, 60}};
        default:
            return {{4, 25}, {3, 75}};
    }
}

// Fragments an owned card turns into, by its rarity code: D 2, C 4, B 6, A 10.
int64_t fragmentsOf(int64_t code) {
    static const int64_t amounts[] = {2, 2, 4, 6, 10};
    // Codes outside the table take its nearest end: below 0 gives 2 fragments, above 4 gives 10.
    return amounts[std::clamp<int64_t>(code, 0, 4)];
}

// The multiplier is odd, so for one player different counts always give different seeds. A
// negative id is fine: the cast to unsigned wraps in a defined way.
uint64_t seedOf(uint64_t serverSeed, int64_t userId, int64_t count) {
    Rng mix(serverSeed ^ 0x5EC7u);
    Rng second(mix.next() ^ static_cast<uint64_t>(userId));
    return second.next() ^ (static_cast<uint64_t>(count) * 0x9E3779B97F4A7C15ull);
}

// The stored record, made whole: numbers as integers, never negative; tier 1's count of free
// draws restarts on a new day.
Json record(const Json& state, int64_t now) {
    const Json& stored = JsonFields::member(state, "recruit");
    // Only the free draws used depend on the day; the countdowns, the paid marks and the draw
    // count carry over from the stored record.
    Json r{{"day", dayOf(now)},
           {"used", 0},
           {"next", Json::object()},
           {"paid", Json::object()},
           {"count", std::clamp<int64_t>(integer(stored, "count"), 0, maxRecruitCount)}};
    if (integer(stored, "day") == dayOf(now))
        r["used"] = std::clamp<int64_t>(integer(stored, "used"), 0, maxRecruitCount);
    for (const char* tier : {"1", "2", "3"}) {
        r["next"][tier] = std::max<int64_t>(0, integer(JsonFields::member(stored, "next"), tier));
        r["paid"][tier] = integer(JsonFields::member(stored, "paid"), tier) != 0 ? 1 : 0;
    }
    return r;
}

int64_t freeADay(const ConfigFiles& config, int32_t tier) {
    const Json& table = JsonFields::member(config.table("baseConfig"), "recruit");
    // Tier n reads entry n - 1, so the array must hold at least n entries; without them tier 1 has
    // no free draws.
    if (!table.is_array() || table.size() < static_cast<size_t>(tier)) return tier == 1 ? 0 : 1;
    return std::max<int64_t>(0, JsonFields::toInteger(table[static_cast<size_t>(tier - 1)]));
}

int64_t freeLeft(const ConfigFiles& config, const Json& r) {
    return std::max<int64_t>(0, freeADay(config, 1) - integer(r, "used"));
}

int64_t cooldownOf(const Json& r, int32_t tier, int64_t now) {
    // "next" holds the time at which the free draw is due, not a duration: 1000 at time 940 leaves
    // 60, and 0 is due at once. r must come from record(), which fills in every tier, because
    // reading a missing key of a const object is undefined.
    return std::max<int64_t>(0, integer(r["next"], std::to_string(tier).c_str()) - now);
}

void addRecruitedFragments(Json& state, int64_t cardId, int64_t amount) {
    Json& shadow = state["user_cards_shadow"];
    // The fragments may be stored as an array or as an object keyed by card id, and either form is
    // kept. Entries are matched by their "cardId" in both.
    if (!shadow.is_array() && !shadow.is_object()) shadow = Json::array();
    for (auto& entry : shadow) {
        if (entry.is_object() && integer(entry, "cardId") == cardId) {
            entry["amount"] = JsonFields::addClamped(integer(entry, "amount"), amount);
            return;
        }
    }
    Json entry{{"cardId", cardId}, {"amount", amount}};
    if (shadow.is_array())
        shadow.push_back(std::move(entry));
    else
        shadow[std::to_string(cardId)] = std::move(entry);
}

bool alreadyOwns(const Json& state, int64_t cardId) {
    const Json& cards = JsonFields::member(state, "user_cards");
    if (!cards.is_array() && !cards.is_object()) return false;
    return std::any_of(cards.begin(), cards.end(),
                       [cardId](const Json& c) { return integer(c, "cardId") == cardId; });
}

// Draws one card of the tier: a rank by its weight, then a card of that rank.
int64_t drawCard(const ConfigFiles& config, int32_t tier, Rng& rng) {
    const auto ranks = ranksOf(tier);
    // In tier 1 a roll of 25 is not below 10, so 10 is taken off; the remaining 15 is below 30 and
    // gives code 2.
    int32_t roll = rng.range(0, 99);
    int64_t code = ranks.back().code;
    for (const Rank& rank : ranks) {
        if (roll < rank.weight) {
            code = rank.code;
            break;
        }
        roll -= rank.weight;
    }
    auto ids = cardsOf(config, code);
    // When the rolled rank has no cards, the tier's ranks are tried from the rarest down until one
    // has some.
    for (size_t i = 0; ids.empty() && i < ranks.size(); ++i) ids = cardsOf(config, ranks[i].code);
    if (ids.empty()) return 0;
    return ids[static_cast<size_t>(rng.range(0, static_cast<int32_t>(ids.size()) - 1))];
}

// Six different card ids for the gift roulette, the day's gift card among them, and the gift.
Json giftOf(const ConfigFiles& config, int64_t dayCard, Rng& rng) {
    std::vector<int64_t> pool;
    // The day's card stays out of the pool because it is placed first by itself; together with the
    // erase after each pick this keeps the six ids different.
    for (const auto& [key, row] : config.table("cards").items())
        if (row.is_object() && integer(row, "id") > 0 && integer(row, "id") != dayCard)
            pool.push_back(integer(row, "id"));
    std::vector<int64_t> six;
    if (dayCard > 0) six.push_back(dayCard);
    // A card table with fewer than six usable cards gives a shorter ring.
    while (six.size() < 6 && !pool.empty()) {
        const auto at = static_cast<size_t>(rng.range(0, static_cast<int32_t>(pool.size()) - 1));
        six.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // The null tells the caller to leave the gift out, and an empty ring must not reach the rolls
    // below, whose upper bound is its size less one.
    if (six.empty()) return nullptr;
    // The day's card goes to a drawn place of the ring.
    std::swap(six[0], six[static_cast<size_t>(rng.range(0, static_cast<int32_t>(six.size()) - 1))]);
    // Each place of the ring is equally likely to win, whichever card stands on it.
    const int64_t won =
        six[static_cast<size_t>(rng.range(0, static_cast<int32_t>(six.size()) - 1))];
    return Json{{"shadow_gifts", six},
                {"shadow_gift", Json{{"cardId", won}, {"amount", rng.range(1, 3)}}}};
}

}  // namespace

// The seed takes the tier and the day but nothing of the player, so everyone sees the same card
// all day and recruit puts the card getData showed into the roulette. The tier is passed negated
// in the place of a player id, which keeps these seeds apart from those of players with positive
// ids.
int64_t RecruitRoutes::dayGift(const ConfigFiles& config, uint64_t seed, int32_t tier,
                               int64_t now) {
    std::vector<int64_t> ids = cardsOf(config, 4);
    const auto b = cardsOf(config, 3);
    ids.insert(ids.end(), b.begin(), b.end());
    if (ids.empty()) return 0;
    Rng rng(seedOf(seed, -tier, dayOf(now)));
    return ids[static_cast<size_t>(rng.range(0, static_cast<int32_t>(ids.size()) - 1))];
}

Routes::Reply RecruitRoutes::getData(const ConfigFiles& config, uint64_t seed, const Json& state,
                                     int64_t now) {
    const Json r = record(state, now);
    Routes::Reply reply;
    reply.data["1"] =
        Json{{"free_times", freeLeft(config, r)}, {"cooldown", cooldownOf(r, 1, now)}};
    for (int32_t tier : {2, 3}) {
        const std::string key = std::to_string(tier);
        reply.data[key] = Json{{"cooldown", cooldownOf(r, tier, now)},
                               {"activity", dayGift(config, seed, tier, now)},
                               {"first", integer(r["paid"], key.c_str())}};
    }
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply RecruitRoutes::recruit(const ConfigFiles& config, uint64_t seed,
                                     const FormParams& params, Json& state, int64_t now) {
    const std::string type = params.getOr("type", "");
    if (type != "1" && type != "2" && type != "3") return fail(Refusal::badParameters);
    const int32_t tier = type[0] - '0';
    // The button the player tapped: "free" 1 the free one, 0 (or none) the paid one.
    const std::string chosen = params.getOr("free", "0");
    if (chosen != "0" && chosen != "1") return fail(Refusal::badParameters);
    // Changes go to this copy; a refusal further down leaves the stored record as it was.
    Json r = record(state, now);
    // Tier 1 needs both a countdown that has run out and a free draw left today; the other tiers
    // need only the countdown.
    const bool free = cooldownOf(r, tier, now) == 0 && (tier != 1 || freeLeft(config, r) > 0);
    // A free tap is free or refused, never charged; a paid tap while a free draw is due (its
    // countdown ran out since the screen showed the price) takes the free one.
    if (chosen == "1" && !free) return fail(Refusal::freeNotDue);
    int64_t cost = 0;
    if (!free) {
        cost = prices[tier - 1];
        Json& info = state["user_info"];
        const int64_t money = std::max<int64_t>(0, integer(info, "money"));
        if (money < cost) return fail(Refusal::notEnoughSilver);
        info["money"] = money - cost;
        if (tier != 1) r["paid"][type] = 1;
    } else if (tier == 1) {
        // Counted before freeLeft is asked, so the day's last free draw sees 0 left and sets the
        // countdown to the start of the next day instead of the usual cooldown.
        r["used"] = integer(r, "used") + 1;
        r["next"][type] =
            freeLeft(config, r) > 0 ? now + cooldowns[0] : (dayOf(now) + 1) * secondsADay;
    } else {
        r["next"][type] = now + cooldowns[tier - 1];
    }

    const int64_t count = integer(r, "count");
    r["count"] = std::min(count + 1, maxRecruitCount);
    // Seeded with the count before this draw, while the record keeps the count plus one, so the
    // next draw gets another seed.
    Rng rng(seedOf(seed, integer(JsonFields::member(state, "user_info"), "userid"), count));
    const int64_t cardId = drawCard(config, tier, rng);
    if (cardId == 0) return fail(Refusal::serverData);

    Routes::Reply reply;
    Json& data = reply.data;
    if (alreadyOwns(state, cardId)) {
        const int64_t amount = fragmentsOf(
            rarityCode(JsonFields::member(config.table("cards"), std::to_string(cardId).c_str())));
        addRecruitedFragments(state, cardId, amount);
        data["new_cards"] =
            Json::array({Json{{"cardId", cardId}, {"amount", amount}, {"type", "shadow"}}});
    } else {
        const Json piece = NewPlayer::addCard(config, state, static_cast<int32_t>(cardId), now);
        data["new_cards"] =
            Json::array({Json{{"cardId", cardId}, {"amount", 1}, {"type", "card"}}});
        data["card_info"] = piece;
    }
    // Free draws have a cost of 0 and so bring no gift, and neither does a paid draw of tier 1.
    if (cost > 0 && tier != 1) {
        Json gift = giftOf(config, dayGift(config, seed, tier, now), rng);
        if (gift.is_object()) {
            // The gift is always fragments, even of a card the player does not own.
            addRecruitedFragments(state, integer(gift["shadow_gift"], "cardId"),
                                  integer(gift["shadow_gift"], "amount"));
            data["shadow_gifts"] = gift["shadow_gifts"];
            data["shadow_gift"] = gift["shadow_gift"];
        }
    }
    data["cost_money"] = cost;
    // Taken from the updated record: after a free draw it is the new countdown, after a paid one
    // whatever was still running.
    data["cooldown"] = cooldownOf(r, tier, now);
    state["recruit"] = r;
    PlayerState::addCommonPart(data, state, now);
    return reply;
}

}  // namespace tools::server
