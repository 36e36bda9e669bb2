/*
 * Lets a player pay gold and feed skills for a chance to raise one skill, or a card's own skill,
 * by a level. strengthen() first reads the request, finds the target, adds up the chance and looks
 * up the price, and refuses without having changed the state. After the last refusal it draws,
 * counts the attempt, takes the gold, removes the fed skills and, on a success, writes the new
 * level and value. The draw's seed includes the stored count of attempts, so that count must be
 * saved together with the rest. The same skill table also gives new players their first skills.
 */
#include "SkillRoutes.h"

#include "CardValues.h"
#include "JsonFields.h"
#include "NewPlayer.h"
#include "PlayerState.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

constexpr const char* kSacrificePrefix = "skillId_";

// A strict decimal id: digits only, no sign or spaces, from 1 to the 32-bit limit.
std::optional<int64_t> strictId(const std::string& text) {
    // Ten digits cannot overflow 64 bits, so the limit of the range can wait until after the loop.
    // Leading zeros pass: "007" is 7, which is why duplicates are compared as numbers and not as
    // text.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return value;
}

// The first skill with this id, as a pointer into the state's own list, or null when the list is
// missing or has no such entry. The pointer is good for writing, but only until the list is
// rebuilt.
Json* skillOf(Json& state, int64_t id) {
    auto found = state.find("skills_list");
    if (found == state.end() || !found->is_array()) return nullptr;
    for (Json& skill : *found)
        if (skill.is_object() && integer(skill, "id") == id) return &skill;
    return nullptr;
}

// The same for the player's cards, found by "cid". The pointer must not be kept across a change of
// the card list.
Json* cardOf(Json& state, int64_t cid) {
    auto found = state.find("user_cards");
    if (found == state.end() || !found->is_array()) return nullptr;
    for (Json& card : *found)
        if (card.is_object() && integer(card, "cid") == cid) return &card;
    return nullptr;
}

// The table's keys are text, so the id is written in decimal. The result need not be an object,
// since the id may be unknown; templateValue() tests for that.
const Json& templateOf(const ConfigFiles& config, int64_t skillId) {
    return JsonFields::member(config.table("skill"), std::to_string(skillId).c_str());
}

// One capital letter from A to D, else an empty string. Callers take the empty string as no
// rarity: rarityOf() then asks the template, and addStarterSkills() passes over the row.
std::string skillLetterOf(const Json& rarity) {
    if (rarity.is_string()) {
        const std::string letter = rarity.get<std::string>();
        if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'D') return letter;
    }
    return "";
}

// A skill's rarity letter: its own, else its template's.
std::string rarityOf(const ConfigFiles& config, const Json& skill) {
    std::string letter = skillLetterOf(JsonFields::member(skill, "rarity"));
    if (letter.empty())
        letter = skillLetterOf(
            JsonFields::member(templateOf(config, integer(skill, "skillId")), "rarity"));
    return letter;
}

// A value stored as a number or as {"rate": n}; missing or anything else: the fallback.
double valueOf(const Json& holder, const char* key, double fallback) {
    const Json& value = JsonFields::member(holder, key);
    if (value.is_number()) return value.get<double>();
    const Json& rate = JsonFields::member(value, "rate");
    if (rate.is_number()) return rate.get<double>();
    return fallback;
}

// Makes the seed of one attempt from the server's seed, the player, the target's name and the
// attempt's number. For one target the first three give a fixed value. The attempt's number is
// multiplied by an odd constant, which maps different numbers to different 64-bit values, so no
// two attempts at that target share a seed. The arithmetic is unsigned, so its overflow is well
// defined.
uint64_t strengthenSeed(uint64_t serverSeed, int64_t userId, const std::string& target,
                        int64_t attempts) {
    Rng mix(serverSeed ^ 0x5C11u);
    uint64_t h = mix.next() ^ static_cast<uint64_t>(userId);
    for (unsigned char c : target) h = (h ^ c) * 0x100000001B3ull;
    Rng second(h);
    return second.next() ^ (static_cast<uint64_t>(attempts) * 0x9E3779B97F4A7C15ull);
}

}  // namespace

std::optional<SkillRoutes::Request> SkillRoutes::readRequest(const FormParams& params,
                                                             std::string& error) {
    Request request;
    // Looks at the names that were really sent, because the loop below asks for the known ones and
    // would silently miss the others. "skillId_6" and "skillId_01" are both refused here.
    for (const auto& [key, value] : params.pairs()) {
        if (key.rfind(kSacrificePrefix, 0) != 0) continue;
        const std::string number = key.substr(std::string(kSacrificePrefix).size());
        // The comparison is with a single character, '0' + 5 being '5', so it holds only while
        // maxSacrifices is at most 9.
        if (number.size() != 1 || number[0] < '1' || number[0] > '0' + maxSacrifices) {
            error = "only skillId_1 to skillId_5 name sacrifices";
            return std::nullopt;
        }
    }
    std::set<int64_t> seen;
    // Slots may have gaps: "skillId_2" alone is a valid request. A slot that was not sent is
    // skipped, while one with a bad id refuses the whole request.
    for (int i = 1; i <= maxSacrifices; ++i) {
        const auto text = params.get(kSacrificePrefix + std::to_string(i));
        if (!text) continue;
        const auto id = strictId(*text);
        if (!id) {
            error = std::string(kSacrificePrefix) + std::to_string(i) + " is not an id";
            return std::nullopt;
        }
        // insert() reports false for an id already seen. Without this, one skill could add its
        // rate to the chance twice and be lost once.
        if (!seen.insert(*id).second) {
            error = "a skill can be fed once";
            return std::nullopt;
        }
        request.sacrifices.push_back(*id);
    }
    // A missing id becomes an empty text, which strictId refuses.
    const auto id = strictId(params.getOr("id", ""));
    if (!id) {
        error = "id is not an id";
        return std::nullopt;
    }
    request.id = *id;
    // Without "type" the target is one of the player's skills, and a "cid" sent along is not read.
    if (const auto type = params.get("type")) {
        if (*type != "talent") {
            error = "the only type is talent";
            return std::nullopt;
        }
        const auto cid = strictId(params.getOr("cid", ""));
        if (!cid) {
            error = "cid is not an id";
            return std::nullopt;
        }
        request.talentCid = *cid;
    }
    return request;
}

Routes::Reply SkillRoutes::strengthen(const ConfigFiles& config, uint64_t seed,
                                      const FormParams& params, Json& state, int64_t now) {
    std::string error;
    const auto request = readRequest(params, error);
    // The reason stays for the tests: the client sends none of these.
    if (!request) return fail(Refusal::badParameters);
    if (request->sacrifices.empty()) return fail(Refusal::chooseSkillsToFeed);

    // The target: its rarity, level, value, base and kind.
    Json* card = nullptr;
    // Past the checks below exactly one of card and target is set, and the later branches test
    // either of them.
    Json* target = nullptr;
    Json talent;
    if (request->talentCid) {
        card = cardOf(state, *request->talentCid);
        if (!card) return fail(Refusal::cardNotYours);
        if (integer(*card, "skillId") != request->id) return fail(Refusal::skillNotYours);
    } else {
        target = skillOf(state, request->id);
        if (!target) return fail(Refusal::skillNotYours);
    }
    // This row has a meaning for a card's own skill, where the request's id is a template's. For
    // an owned skill the id names the player's piece, and its template is reached by the piece's
    // "skillId".
    const Json& row = templateOf(config, request->id);
    const Json& source = target ? *target : row;
    const std::string rarity =
        target ? rarityOf(config, *target) : skillLetterOf(JsonFields::member(row, "rarity"));
    // A stored level below 1 counts as 1, so such a skill pays the price of level 1 and rises to
    // 2.
    const int64_t level =
        std::max<int64_t>(1, card ? integer(*card, "skillLevel") : integer(*target, "level"));
    if (level >= maxLevel) return fail(Refusal::skillAtHighestLevel);
    const int64_t kind = target ? integer(*target, "type") : integer(row, "type");
    // The piece's own base comes first. One of 0 or less is replaced by the template's.
    double base = valueOf(source, "baseProperty", 0);
    if (base <= 0)
        base = valueOf(templateOf(config, integer(source, "skillId")), "baseProperty", 0);
    // A card's talent at 0 has the template's value, as battles count it.
    double before = card ? valueOf(*card, "property", base) : valueOf(source, "property", base);
    if (card && before <= 0) before = static_cast<double>(templateValue(config, request->id));

    // The sacrifices: owned, unworn, not the target.
    const Json& rates =
        JsonFields::member(JsonFields::member(config.table("skill_level"), "rate"), rarity.c_str());
    // The rates come from the row of the target's rarity, one for each sacrifice by its own
    // rarity. Each is held to 0 to 100 before it is added, so a bad entry cannot lower the sum.
    // Three sacrifices at 30, 45 and 50 make 125, which is cut to 100. A sum of 0 is not refused:
    // the attempt goes on and is paid for.
    int64_t chance = 0;
    for (int64_t id : request->sacrifices) {
        const Json* fed = skillOf(state, id);
        if (!fed) return fail(Refusal::skillNotYours);
        // readRequest() compares the sacrifices with one another but not with the target. For a
        // card's own skill the check is left out, since there the id is a template's and may equal
        // a piece's id by chance.
        if (target && id == request->id) return fail(Refusal::skillChosenTwice);
        // "belonging" holds the cid of the card that wears the skill.
        if (integer(*fed, "belonging") > 0) return fail(Refusal::wornSkillNotFed);
        const Json& rate = JsonFields::member(rates, rarityOf(config, *fed).c_str());
        chance += std::clamp<int64_t>(JsonFields::toInteger(rate), 0, 100);
    }
    chance = std::min<int64_t>(chance, 100);

    const Json& price = JsonFields::member(
        JsonFields::member(
            JsonFields::member(JsonFields::member(config.table("skill_level"), "type"),
                               rarity.c_str()),
            std::to_string(level).c_str()),
        "cost");
    // A rarity whose prices end before maxLevel stops here, and so does a target without a valid
    // rarity letter.
    if (!price.is_number()) return fail(Refusal::skillAtHighestLevel);
    // A negative price counts as free, so an attempt can never add gold.
    const int64_t cost = std::max<int64_t>(0, JsonFields::toInteger(price));
    const int64_t gold =
        std::max<int64_t>(0, integer(JsonFields::member(state, "user_info"), "coin"));
    if (gold < cost) return fail(Refusal::notEnoughGold);

    // The draw, one per attempt at this target. The attempts' record is made before a
    // reference into the state is taken: a new key moves them.
    const std::string key =
        card ? "card" + std::to_string(*request->talentCid) : "skill" + std::to_string(request->id);
    // The counts are kept under names such as "card12" and "skill12", so a card and a skill with
    // the same number do not share one.
    Json& attempts = state["skill_strengthen"];
    if (!attempts.is_object()) attempts = Json::object();
    Json& info = state["user_info"];
    const int64_t tried = std::max<int64_t>(0, integer(attempts, key.c_str()));
    Rng rng(strengthenSeed(seed, integer(info, "userid"), key, tried));
    // At a chance of 30 a draw of 30 succeeds and 31 fails.
    const bool success = rng.range(1, 100) <= chance;
    // The count rises after a failure too. Otherwise the next try would have the same seed and
    // fail with the same draw.
    attempts[key] = tried + 1;
    info["coin"] = gold - cost;
    Json& skills = state["skills_list"];
    // The list is built anew without the fed skills. The others are moved across and keep their
    // order.
    Json kept = Json::array();
    for (Json& skill : skills)
        if (std::find(request->sacrifices.begin(), request->sacrifices.end(),
                      integer(skill, "id")) == request->sacrifices.end())
            kept.push_back(std::move(skill));
    skills = std::move(kept);
    // The pointers into the list are stale now.
    target = request->talentCid ? nullptr : skillOf(state, request->id);
    card = request->talentCid ? cardOf(state, *request->talentCid) : nullptr;

    const int64_t after = success ? level + 1 : level;
    // The step comes from the base and not from the present value, so it is the same at each
    // level. A base of 57 gives 5.7, rounded down to 5; a base of 8 would give 0 and is raised to
    // 1. Type 3 ignores the step and rises by 1.
    const double step = std::max(1.0, std::floor(base / 10));
    const double value = success ? (kind == 3 ? before + 1 : before + step) : before;
    // Whole values stay whole numbers.
    const Json number = value == std::floor(value) && std::abs(value) < 1e15
                            ? Json(static_cast<int64_t>(value))
                            : Json(value);
    // Type 3 is stored as {"rate": n}, which valueOf() reads back at the next attempt. The card's
    // own "property" gets the plain number instead.
    const Json stored = kind == 3 ? Json{{"rate", number}} : number;
    Json skillInfo;
    // The card whose copies changed (the card of its own skill, or the wearer), sent back whole.
    Json changedCard;
    if (card) {
        // After a failure nothing on the card has changed, so changedCard stays null and the reply
        // carries no "card_info".
        if (success) {
            (*card)["skillLevel"] = after;
            (*card)["property"] = number;
            // The refresh needs the new level and value in place, and the copy for the reply is
            // taken after it so as not to show the card as it was before.
            CardValues::refreshCard(config, state, *card);
            changedCard = *card;
        }
        // A card's own skill has no entry in the skills list, so one of the same shape is put
        // together for the reply, with the template's id as both "id" and "skillId".
        skillInfo = Json{{"id", request->id},
                         {"skillId", request->id},
                         {"level", after},
                         {"property", stored},
                         {"type", kind},
                         {"rarity", rarity},
                         {"attr", integer(row, "attr")},
                         {"name", JsonFields::member(row, "name")},
                         {"belonging", *request->talentCid}};
    } else {
        if (success) {
            (*target)["level"] = after;
            (*target)["property"] = stored;
            // The card that wears it shows its level too.
            const int64_t wearer = integer(*target, "belonging");
            // A skill that nobody wears, or whose wearer is not found, still gets its level; there
            // is just no card to update.
            if (Json* worn = wearer > 0 ? cardOf(state, wearer) : nullptr) {
                // The numbers are shifted by one: "skillLevel" belongs to the card's own skill, so
                // the first worn skill uses "skillLevel2" and the second "skillLevel3".
                if (integer(*worn, "BSkillId1") == request->id) (*worn)["skillLevel2"] = after;
                if (integer(*worn, "BSkillId2") == request->id) (*worn)["skillLevel3"] = after;
                CardValues::refreshCard(config, state, *worn);
                changedCard = *worn;
            }
        }
        skillInfo = *target;
    }

    Routes::Reply reply;
    reply.data["result"] = success ? 1 : 0;
    reply.data["skill_info"] = skillInfo;
    if (!changedCard.is_null()) reply.data["card_info"] = std::move(changedCard);
    reply.data["rate"] = chance;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// strengthen() also falls back on this when a card's own skill has a stored value of 0 or less.
int64_t SkillRoutes::templateValue(const ConfigFiles& config, int64_t skillId) {
    const Json& row = templateOf(config, skillId);
    if (!row.is_object()) return 0;
    // One value for every kind: the row's "baseProperty", which its description names (a
    // strengthening skill's percent, an attack's damage bonus); "rate" is an attack's chance.
    if (integer(row, "type") == 3) return std::max<int64_t>(1, integer(row, "baseProperty"));
    return std::max<int64_t>(0, integer(row, "baseProperty"));
}

void SkillRoutes::addStarterSkills(const ConfigFiles& config, Json& skills) {
    // Anything else stored here is replaced by an empty list.
    if (!skills.is_array()) skills = Json::array();
    int64_t next = 1;
    // New ids go on after the highest one in use: with 3 and 7 present the next is 8, and an empty
    // list starts at 1.
    for (const Json& skill : skills) next = std::max(next, integer(skill, "id") + 1);
    std::set<std::string> rarities;
    std::vector<int32_t> chosen;
    const Json& table = config.table("skill");
    // The first of type 3, then the first of each rarity not yet taken.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [key, r] : table.items()) {
            if (!r.is_object() || chosen.size() >= 3) continue;
            const std::string letter = skillLetterOf(JsonFields::member(r, "rarity"));
            const bool percent = integer(r, "type") == 3;
            // The first pass takes type 3 alone and the second takes the other types. For rows in
            // the order type 1 B, type 3 B, type 3 A, type 2 A, type 1 C, the first pass picks the
            // type 3 B, and the second skips the taken B and picks A and C. A table with fewer
            // rarities gives fewer than three skills.
            if (letter.empty() || rarities.count(letter) || (pass == 0) != percent) continue;
            if (pass == 0 && !chosen.empty()) continue;
            rarities.insert(letter);
            chosen.push_back(static_cast<int32_t>(integer(r, "id")));
        }
    }
    for (int32_t skillId : chosen) {
        skills.push_back(NewPlayer::skillPiece(config, next++, skillId));
    }
}

}  // namespace tools::server
