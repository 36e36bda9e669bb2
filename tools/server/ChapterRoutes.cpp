/*
 * Runs the collecting of skill fragments up to the finished skill. holdersOf draws a few rivals
 * for a wanted fragment and stores the offer in "chapter_holders"; attack accepts only a rival
 * from that offer, and a won battle may bring the fragment. merge then takes one fragment of each
 * part and adds a skill piece. The chapters sit in "skill_block_list" and the fragment counts in
 * "user_block_items", both changed through addPiece and cleared up by merge.
 */
#include "ChapterRoutes.h"

#include "BattleFighters.h"
#include "BattleResolver.h"
#include "BattleRewards.h"
#include "JsonFields.h"
#include "NewPlayer.h"
#include "PlayerState.h"
#include "StageRoutes.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// The largest 32-bit signed integer: merge checks an id against it before narrowing the id to
// int32_t.
constexpr int64_t kChapterMaxId = 2147483647;

bool chapterListHas(const Json& state, int64_t skillId) {
    const Json& list = JsonFields::member(state, "skill_block_list");
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(),
                       [&](const Json& entry) { return JsonFields::toInteger(entry) == skillId; });
}

// The skill and the fragment a request names, checked against the player's chapters.
std::optional<std::pair<int64_t, int64_t>> chapterFragment(const ConfigFiles& config,
                                                           const FormParams& params,
                                                           const Json& state, Refusal& error) {
    const auto skillId = ChapterRoutes::integerParam(params, "itemId");
    const auto part = ChapterRoutes::integerParam(params, "blockType");
    if (!skillId || !part) {
        error = Refusal::badParameters;
        return std::nullopt;
    }
    if (*skillId <= 0 || !chapterListHas(state, *skillId)) {
        error = Refusal::noSuchChapter;
        return std::nullopt;
    }
    // The range depends on the skill: part 5 exists for a skill of rarity A but not for one of
    // rarity B.
    if (*part < 1 || *part > ChapterRoutes::partsOf(config, *skillId)) {
        error = Refusal::noSuchChapter;
        return std::nullopt;
    }
    return std::make_pair(*skillId, *part);
}

// The reference leads into the state and may be moved when the state gains another key, so finish
// with it before adding one.
Json& chapterLooks(Json& state) {
    Json& looks = state["chapter_holders"];
    if (!looks.is_object()) looks = Json::object();
    return looks;
}

}  // namespace

// Unlike a strict id, zero and negative numbers pass here, so the callers check the range
// themselves. Text is limited to 18 characters, which always fit an int64_t, and must be used up
// entirely by the parse.
std::optional<int64_t> ChapterRoutes::integerParam(const FormParams& params, const char* key) {
    const auto text = params.get(key);
    if (!text || text->empty() || text->size() > 18) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

int64_t ChapterRoutes::partsOf(const ConfigFiles& config, int64_t skillId) {
    const Json& row = JsonFields::member(config.table("skill"), std::to_string(skillId).c_str());
    const Json& rarity = JsonFields::member(row, "rarity");
    const std::string letter = rarity.is_string() ? rarity.get<std::string>() : "";
    // Any other rarity, and a skill with no row or no rarity text, has three parts.
    return letter == "A" ? 6 : letter == "B" ? 4 : 3;
}

// The records may be a list or a map. Either way they are matched by their fields, not by the
// map's key, and the first match counts. A negative stored count reads as 0.
int64_t ChapterRoutes::heldOf(const Json& state, int64_t skillId, int64_t part) {
    const Json& items = JsonFields::member(state, "user_block_items");
    if (!items.is_array() && !items.is_object()) return 0;
    for (const auto& entry : items) {
        if (entry.is_object() && JsonFields::integer(entry, "skillId") == skillId &&
            JsonFields::integer(entry, "blockType") == part)
            return std::max<int64_t>(0, JsonFields::integer(entry, "num"));
    }
    return 0;
}

// Parts with nothing held are listed with 0, so the result has a key for each part, as in {"1": 2,
// "2": 0, "3": 1}.
ChapterRoutes::Json ChapterRoutes::countsOf(const ConfigFiles& config, const Json& state,
                                            int64_t skillId) {
    Json counts = Json::object();
    const int64_t parts = partsOf(config, skillId);
    for (int64_t part = 1; part <= parts; ++part)
        counts[std::to_string(part)] = heldOf(state, skillId, part);
    return counts;
}

// Adds fragments, or takes them when num is negative. The chapter is entered in the list if it is
// not there yet, whatever the sign of num.
void ChapterRoutes::addPiece(Json& state, int64_t skillId, int64_t part, int64_t num) {
    Json& list = state["skill_block_list"];
    if (!list.is_array()) list = Json::array();
    if (!chapterListHas(state, skillId)) list.push_back(skillId);
    // The chapter list is finished with before this line, since adding a missing key here could
    // move it.
    Json& items = state["user_block_items"];
    if (!items.is_array() && !items.is_object()) items = Json::object();
    for (auto& entry : items) {
        if (entry.is_object() && JsonFields::integer(entry, "skillId") == skillId &&
            JsonFields::integer(entry, "blockType") == part) {
            // Taking more than is held stops at 0. The record stays with a count of 0 until merge
            // removes it.
            entry["num"] =
                std::clamp<int64_t>(JsonFields::addClamped(JsonFields::integer(entry, "num"), num),
                                    0, BattleFighters::maxValue);
            return;
        }
    }
    // There is no record to take from, so none is made.
    if (num <= 0) return;
    Json entry{{"skillId", skillId}, {"blockType", part}, {"num", num}};
    // Keeps the shape the state already has. In a map, part 3 of skill 12 goes under "12_3".
    if (items.is_array())
        items.push_back(std::move(entry));
    else
        items[std::to_string(skillId) + "_" + std::to_string(part)] = std::move(entry);
}

// The rivals are drawn from the whole list, without looking at the fragments they hold. Nothing is
// stored when the request is refused.
Routes::Reply ChapterRoutes::holdersOf(const RivalPlayers& rivals, uint64_t seed,
                                       const ConfigFiles& config, const FormParams& params,
                                       Json& state, int64_t now) {
    Refusal error = Refusal::badParameters;
    const auto fragment = chapterFragment(config, params, state, error);
    if (!fragment) return fail(error);
    const auto [skillId, part] = *fragment;
    std::vector<RivalPlayers::Rival> all = rivals.list();
    if (all.empty()) return fail(Refusal::nobodyHoldsIt);
    Json& looks = chapterLooks(state);
    const int64_t counter = std::max<int64_t>(0, JsonFields::integer(looks, "counter"));
    // The draw depends on the server seed, the skill, the part, the day and the counter. The
    // counter goes up with each list given, so asking again on the same day draws anew.
    tools::gamedata::Rng rng(seed ^ (static_cast<uint64_t>(skillId) * 0x9E3779B97F4A7C15ull) ^
                             (static_cast<uint64_t>(part) << 40) ^
                             (static_cast<uint64_t>(dayOf(now)) << 20) ^
                             (static_cast<uint64_t>(counter) * 0xD6E8FEB86659FD93ull));
    // A partial shuffle: the first three of the rivals in a drawn order.
    const size_t shown = std::min<size_t>(holders, all.size());
    // Place i is swapped with one from i to the end, so no rival comes up twice. With five rivals
    // the places draw from 0 to 4, 1 to 4 and 2 to 4.
    for (size_t i = 0; i < shown; ++i) {
        const auto j = static_cast<size_t>(
            rng.range(static_cast<int32_t>(i), static_cast<int32_t>(all.size()) - 1));
        std::swap(all[i], all[j]);
    }
    Json list = Json::array();
    Json offered = Json::array();
    for (size_t i = 0; i < shown; ++i) {
        const auto& rival = all[i];
        Json cards = Json::array();
        for (int64_t cardId : rival.lineUp) cards.push_back(cardId);
        list.push_back(Json{{"userid", rival.userId},
                            {"name", rival.name},
                            {"level", rival.level},
                            {"cardsType", cards}});
        offered.push_back(rival.userId);
    }
    // The offer is replaced as a whole; attack compares the skill, the part and the rival with it,
    // so an earlier list no longer counts.
    looks["counter"] = JsonFields::addClamped(counter, 1);
    looks["skillId"] = skillId;
    looks["blockType"] = part;
    looks["offered"] = offered;
    Routes::Reply reply;
    reply.data["user_list"] = list;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// Fights an offered rival for a fragment the player lacks. A fight does not use up the offer, so
// the same rival can be tried again until the fragment is held.
Routes::Reply ChapterRoutes::attack(const RivalPlayers& rivals, uint64_t seed,
                                    const ConfigFiles& config, const FormParams& params,
                                    Json& state, int64_t now) {
    Refusal error = Refusal::badParameters;
    const auto fragment = chapterFragment(config, params, state, error);
    if (!fragment) return fail(error);
    const auto [skillId, part] = *fragment;
    const auto target = integerParam(params, "userid");
    if (!target) return fail(Refusal::badParameters);
    const Json& looks = JsonFields::member(state, "chapter_holders");
    const Json& offered = JsonFields::member(looks, "offered");
    // The offer has to be for this very skill and part: a rival listed for part 2 cannot be
    // attacked for part 3.
    const bool isOffered = JsonFields::integer(looks, "skillId") == skillId &&
                           JsonFields::integer(looks, "blockType") == part && offered.is_array() &&
                           std::any_of(offered.begin(), offered.end(), [&](const Json& id) {
                               return JsonFields::toInteger(id) == *target;
                           });
    if (!isOffered) return fail(Refusal::chooseAnotherRival);
    const auto rival = rivals.rival(*target);
    if (!rival) return fail(Refusal::noSuchPlayer);
    if (heldOf(state, skillId, part) > 0) return fail(Refusal::fragmentHeld);
    const std::vector<BattleFighter> attackSide = BattleFighters::ofLineUp(config, state);
    if (attackSide.empty()) return fail(Refusal::lineUpEmpty);
    const std::vector<BattleFighter> defense = rivals.fighters(*target);
    if (defense.empty()) return fail(Refusal::opponentWithoutLineUp);
    // Spending the power is the last check, so that no other refusal costs any.
    if (!PlayerState::spend(state, "power", static_cast<int32_t>(attackPower), now))
        return fail(Refusal::notEnoughPower);

    // The number before the increase seeds this battle, and the increase applies to lost fights
    // too, so a repeated attack gets another seed.
    const int64_t fight = std::max<int64_t>(0, JsonFields::integer(state, "battle_count"));
    state["battle_count"] = JsonFields::addClamped(fight, 1);
    const int64_t userId = JsonFields::integer(JsonFields::member(state, "user_info"), "userid");
    const uint64_t battleSeed = BattleResolver::seedOf(seed, userId, fight);
    const BattleResolver::Outcome outcome =
        BattleResolver::resolve(attackSide, defense, battleSeed);
    Routes::Reply reply;
    reply.data["result"] = 0;
    reply.data["battle"] = outcome.battle;
    reply.data["target"] = Json{{"name", rival->name}};
    if (outcome.win) {
        // A generator of its own, derived from the battle's seed, decides on the fragment, so the
        // draw can be repeated from the same seed.
        tools::gamedata::Rng rng(battleSeed ^ 0xC0FFEE5EEDull);
        // A battle can be won without getting the fragment. "result" then stays 0, as it tells of
        // the fragment and not of the victory, but the experience below is still given.
        if (rng.range(1, ofChance) <= winChance) {
            addPiece(state, skillId, part, 1);
            reply.data["result"] = 1;
            reply.data["block"] =
                Json{{"type", 1}, {"item_id", skillId}, {"num", 1}, {"blockType", part}};
        }
        // Five points per level of the rival: level 20 gives 100. The player and each card of the
        // line-up get the full amount; it is not shared out.
        const int64_t addExp = std::clamp<int64_t>(rival->level * 5, 0, BattleFighters::maxValue);
        Json& info = state["user_info"];
        info["exp"] = JsonFields::addClamped(JsonFields::integer(info, "exp"), addExp);
        Json deck = Json::array();
        for (Json* card : StageRoutes::lineUpCards(state)) {
            BattleRewards::addCardExp(config, state, *card, addExp);
            // Copied after the experience is added, so the reply shows the card as it now stands.
            deck.push_back(*card);
        }
        reply.data["deck_info"] = deck;
        reply.data["add_exp"] = addExp;
        reply.data["add_coin"] = 0;
    }
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// Turns one fragment of each part into a skill. All parts are checked before the first is taken,
// so a shortage leaves the counts as they were.
Routes::Reply ChapterRoutes::merge(const ConfigFiles& config, const FormParams& params, Json& state,
                                   int64_t now) {
    const auto skillId = integerParam(params, "skillId");
    if (!skillId) return fail(Refusal::badParameters);
    if (*skillId <= 0 || *skillId > kChapterMaxId || !chapterListHas(state, *skillId))
        return fail(Refusal::noSuchChapter);
    const Json& row = JsonFields::member(config.table("skill"), std::to_string(*skillId).c_str());
    if (!row.is_object()) return fail(Refusal::skillNotYours);
    const int64_t parts = partsOf(config, *skillId);
    for (int64_t part = 1; part <= parts; ++part) {
        if (heldOf(state, *skillId, part) < 1) {
            Routes::Reply refused = fail(Refusal::chapterFragmentsShort);
            // The refusal carries the present counts, so the caller can see which parts are short.
            refused.data["error_data"] = Json{{"data", countsOf(config, state, *skillId)}};
            return refused;
        }
    }
    bool anyLeft = false;
    // What is left is read after each taking. Counts of 2, 1, 1 leave 1, 0, 0 and the chapter
    // stays; 1, 1, 1 leaves nothing and the chapter goes.
    for (int64_t part = 1; part <= parts; ++part) {
        addPiece(state, *skillId, part, -1);
        anyLeft = anyLeft || heldOf(state, *skillId, part) > 0;
    }
    // Has to wait until the loop is done, because addPiece enters a missing chapter again.
    if (!anyLeft) {
        Json& list = state["skill_block_list"];
        for (auto it = list.begin(); it != list.end();) {
            if (JsonFields::toInteger(*it) == *skillId)
                it = list.erase(it);
            else
                ++it;
        }
    }
    // Used-up records go with the chapter.
    Json& items = state["user_block_items"];
    // This clears every record with a count of 0 or less, those of other skills included.
    if (items.is_array()) {
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const Json& e) {
                                       return e.is_object() && JsonFields::integer(e, "num") <= 0;
                                   }),
                    items.end());
    } else if (items.is_object()) {
        for (auto it = items.begin(); it != items.end();) {
            if (it->is_object() && JsonFields::integer(*it, "num") <= 0)
                it = items.erase(it);
            else
                ++it;
        }
    }
    // The id is fetched before the reference to the list is taken, so a key added by that call
    // could not move the reference.
    const int64_t id = NewPlayer::newPieceId(state, "skills_list");
    Json& skills = state["skills_list"];
    if (!skills.is_array()) skills = Json::array();
    // The cast loses nothing, as the id was held within kChapterMaxId above.
    Json piece = NewPlayer::skillPiece(config, id, static_cast<int32_t>(*skillId));
    skills.push_back(piece);
    Routes::Reply reply;
    reply.data["mergeskilldata"] = piece;
    reply.data["skill_list"] = state["skill_block_list"];
    // The reply is a list whether the state keeps the records as a list or a map.
    Json records = Json::array();
    for (const auto& entry : state["user_block_items"])
        if (entry.is_object()) records.push_back(entry);
    reply.data["user_items"] = records;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
