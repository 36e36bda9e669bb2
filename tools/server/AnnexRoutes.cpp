/*
 * Turns fed cards and card fragments into experience for one attribute, and reads the attribute's
 * level back as a bonus. Both reading routes and the feed go through recordOf, which combines the
 * "annex" table with the progress stored in the state. A feed runs in two phases: it parses and
 * checks everything and sums the experience first, then writes progress, removes what was fed and
 * refreshes the cards. Each refusal returns before the first write, so a refused feed leaves the
 * state as it was.
 */
#include "AnnexRoutes.h"

#include "BoundedJson.h"
#include "CardValues.h"
#include "JsonFields.h"

#include <algorithm>
#include <set>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// These keys are both the only names a feed accepts for "type" and the order in which getData
// lists the records.
constexpr const char* attributeKeys[] = {"hp", "wis", "def", "atk"};
// A count above this is no count a player can hold.
constexpr int64_t maxAbsorbCount = 1000000000;
// Levels stop climbing here, so that a table with a tiny step cannot make a feed loop for long.
constexpr int64_t maxAttributeLevel = 100000;

bool isAttribute(const std::string& key) {
    return std::any_of(std::begin(attributeKeys), std::end(attributeKeys),
                       [&key](const char* k) { return key == k; });
}

// A decimal whole number from 1 up to limit, digits only; nothing otherwise.
std::optional<int64_t> decimal(std::string_view text, int64_t limit) {
    // Ten digits are enough for INT32_MAX and keep the sum below far from overflowing. Leading
    // zeros pass, so "007" reads as 7 and callers must look for duplicates by value, not by text.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > limit) return std::nullopt;
    return value;
}

// The attribute's entry of the table's "type" (an object, empty when missing).
const Json& typeEntry(const ConfigFiles& config, const std::string& key) {
    const Json& type = JsonFields::member(config.table("annex"), "type");
    const Json& entry = JsonFields::member(type, key.c_str());
    // Static because a reference is returned and must outlive the call. Callers recognise a
    // missing attribute by the entry being empty.
    static const Json none = Json::object();
    return entry.is_object() ? entry : none;
}

// The experience a table row of "exp" gives for a rarity code (0 outside the row).
int64_t expOf(const ConfigFiles& config, const char* kind, int64_t code) {
    const Json& row = JsonFields::member(JsonFields::member(config.table("annex"), "exp"), kind);
    // The code is used as the index itself, so code 4 reads the fifth element and an unknown
    // rarity, code 0, reads the first.
    if (!row.is_array() || code < 0 || code >= static_cast<int64_t>(row.size())) return 0;
    return std::max<int64_t>(0, JsonFields::toInteger(row[static_cast<size_t>(code)]));
}

// The rarity code of a card template ("A" 4 ... "D" 1; the server's table holds the code).
int64_t cardRarityCode(const ConfigFiles& config, int64_t cardId) {
    const Json& row = JsonFields::member(config.table("cards"), std::to_string(cardId).c_str());
    const Json& rarity = JsonFields::member(row, "rarity");
    if (rarity.is_string()) {
        const std::string letter = rarity.get<std::string>();
        // The letters count down: 'D' - 'A' + 1 is 4 and 'D' - 'D' + 1 is 1.
        if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'D') return 'D' - letter[0] + 1;
        return 0;
    }
    const int64_t code = JsonFields::toInteger(rarity);
    return code >= 1 && code <= 4 ? code : 0;
}

// The stored progress of an attribute ({"level", "exp"}), made when missing.
Json& progressOf(Json& state, const std::string& key) {
    // Writes to the state even when nothing was stored, so it is for the feed only; recordOf reads
    // the same place without creating it. The reference returned points into the state and holds
    // only until keys are added around it.
    Json& annex = state["annex"];
    if (!annex.is_object()) annex = Json::object();
    Json& entry = annex[key];
    if (!entry.is_object()) entry = Json{{"level", 0}, {"exp", 0}};
    return entry;
}

// The attribute as the client sees it: level 3 with a "grow_attr" of 5 gives a "val" of 15. Level,
// experience and value are filled in even while the attribute is closed, so whoever uses "val"
// must look at "status" too.
Json recordOf(const ConfigFiles& config, const Json& state, const std::string& key) {
    const Json& entry = typeEntry(config, key);
    const Json& progress = JsonFields::member(JsonFields::member(state, "annex"), key.c_str());
    const int64_t level = std::max<int64_t>(0, integer(progress, "level"));
    const int64_t exp = std::max<int64_t>(0, integer(progress, "exp"));
    const int64_t playerLevel = integer(JsonFields::member(state, "user_info"), "level");
    // An attribute without a table entry stays closed at any player level.
    const bool open = !entry.empty() && playerLevel >= integer(entry, "unlock_level");
    int64_t val = 0;
    if (__builtin_mul_overflow(level, integer(entry, "grow_attr"), &val)) val = INT64_MAX;
    return Json{{"status", open ? 1 : 0}, {"level", level}, {"exp", exp}, {"val", val}};
}

// Compares template ids, not instance ids: while one copy of a card stands in the line-up, the
// player's other copies of that template cannot be fed either. Any key that starts with "cardId"
// counts as a place.
bool deckKeyHolds(const Json& state, int64_t cardId) {
    const Json& deck = JsonFields::member(state, "deck_info");
    if (!deck.is_object()) return false;
    for (const auto& [key, value] : deck.items())
        if (key.rfind("cardId", 0) == 0 && JsonFields::toInteger(value) == cardId) return true;
    return false;
}

// Entries of "user_cards_shadow" (a list or a record of entries) of the template.
Json* fragmentEntry(Json& state, int64_t cardId) {
    auto found = state.find("user_cards_shadow");
    if (found == state.end() || !(found->is_array() || found->is_object())) return nullptr;
    // The first match wins, so the check and the later deduction in absorb work on the same entry.
    for (auto& entry : *found)
        if (entry.is_object() && integer(entry, "cardId") == cardId) return &entry;
    return nullptr;
}

// Sweeps the whole list, not just the fragments of this feed. Entries that are not objects stay.
void dropEmptyFragments(Json& state) {
    auto found = state.find("user_cards_shadow");
    if (found == state.end()) return;
    Json& list = *found;
    auto empty = [](const Json& entry) {
        return entry.is_object() && JsonFields::integer(entry, "amount") <= 0;
    };
    if (list.is_array()) {
        list.erase(std::remove_if(list.begin(), list.end(), empty), list.end());
    } else if (list.is_object()) {
        // erase returns the iterator after the removed entry, so the loop steps forward itself
        // only when it keeps one.
        for (auto it = list.begin(); it != list.end();) it = empty(*it) ? list.erase(it) : ++it;
    }
}

// Lets go of the pieces and skills a card wears.
void freeWorn(Json& state, int64_t cid) {
    // The match is on the card's instance id, so what another copy of the same template wears is
    // left alone.
    auto pieces = state.find("equipments_list");
    if (pieces != state.end() && (pieces->is_object() || pieces->is_array()))
        for (auto& piece : *pieces)
            if (piece.is_object() && integer(piece, "belonging") == cid) piece["belonging"] = 0;
    auto skills = state.find("skills_list");
    if (skills != state.end() && (skills->is_array() || skills->is_object()))
        for (auto& skill : *skills)
            if (skill.is_object() && integer(skill, "belonging") == cid) skill["belonging"] = 0;
}

}  // namespace

std::optional<std::vector<int64_t>> AnnexRoutes::parseCardList(const std::string& text) {
    // The minimum of two characters keeps "[" from serving as both brackets and the size below
    // from wrapping around.
    if (text.size() < 2 || text.size() > maxListBytes || text.front() != '[' || text.back() != ']')
        return std::nullopt;
    std::vector<int64_t> ids;
    const std::string_view inner(text.data() + 1, text.size() - 2);
    // "[]" is a valid empty list, not a refusal; absorb decides later whether anything was fed at
    // all.
    if (inner.empty()) return ids;
    std::set<int64_t> seen;
    size_t start = 0;
    while (true) {
        // For "[17,23]" the first round takes "17" up to the comma at 2, the second takes "23"
        // from 3 to the end. A trailing comma leaves an empty piece, which decimal refuses, as it
        // does spaces.
        const size_t comma = inner.find(',', start);
        const auto id =
            decimal(inner.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                        : comma - start),
                    INT32_MAX);
        // The size is tested before the push, so the fiftieth id still fits and the next one
        // refuses the whole list.
        if (!id || !seen.insert(*id).second || ids.size() == maxCards) return std::nullopt;
        ids.push_back(*id);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return ids;
}

std::optional<std::map<int64_t, int64_t>> AnnexRoutes::parseShadowList(const std::string& text) {
    if (text.size() > maxListBytes) return std::nullopt;
    // A fragment named twice would be counted once and paid twice: refused.
    const Json parsed = BoundedJson::parseUnique(text, 1);
    if (!parsed.is_object() || parsed.size() > maxFragmentKinds) return std::nullopt;
    std::map<int64_t, int64_t> counts;
    for (const auto& [key, value] : parsed.items()) {
        const auto id = decimal(key, INT32_MAX);
        if (!id || !value.is_number_integer()) return std::nullopt;
        const int64_t count = JsonFields::toInteger(value);
        // Different keys can still name the same fragment, such as "5" and "05"; the failed
        // emplace catches that.
        if (count < 1 || count > maxAbsorbCount || !counts.emplace(*id, count).second)
            return std::nullopt;
    }
    return counts;
}

// A closed attribute gives nothing, even if levels are stored for it.
int64_t AnnexRoutes::fighterBonus(const ConfigFiles& config, const Json& state, const char* key) {
    const Json record = recordOf(config, state, key);
    return integer(record, "status") == 1 ? std::max<int64_t>(0, integer(record, "val")) : 0;
}

Routes::Reply AnnexRoutes::getData(const ConfigFiles& config, const Json& state) {
    Routes::Reply reply;
    Json list = Json::object();
    for (const char* key : attributeKeys) list[key] = recordOf(config, state, key);
    reply.data["list"] = list;
    return reply;
}

Routes::Reply AnnexRoutes::absorb(const ConfigFiles& config, const FormParams& params,
                                  Json& state) {
    const std::string key = params.getOr("type", "");
    // Only a listed key with a table entry gets past here, so progressOf cannot store a name of
    // the client's choosing under "annex".
    if (!isAttribute(key) || typeEntry(config, key).empty()) return fail(Refusal::badParameters);
    if (integer(recordOf(config, state, key), "status") != 1) return fail(Refusal::practiceNotOpen);

    std::vector<int64_t> cids;
    std::map<int64_t, int64_t> fragments;
    if (auto text = params.get("card_list")) {
        auto parsed = parseCardList(*text);
        if (!parsed) return fail(Refusal::badParameters);
        cids = std::move(*parsed);
    }
    if (auto text = params.get("shadow_list")) {
        auto parsed = parseShadowList(*text);
        if (!parsed) return fail(Refusal::badParameters);
        fragments = std::move(*parsed);
    }
    if (cids.empty() && fragments.empty()) return fail(Refusal::nothingFed);

    // Every card owned and outside the line-up, every fragment held in that count.
    int64_t gained = 0;
    const Json& cards = JsonFields::member(state, "user_cards");
    for (int64_t cid : cids) {
        const Json* card = nullptr;
        if (cards.is_array())
            for (const auto& c : cards)
                if (c.is_object() && integer(c, "cid") == cid) card = &c;
        if (!card) return fail(Refusal::cardNotYours);
        const int64_t cardId = integer(*card, "cardId");
        if (deckKeyHolds(state, cardId)) return fail(Refusal::cardInLineUp);
        gained =
            JsonFields::addClamped(gained, expOf(config, "card", cardRarityCode(config, cardId)));
    }
    for (const auto& [cardId, count] : fragments) {
        const Json* entry = fragmentEntry(state, cardId);
        if (!entry || integer(*entry, "amount") < count) return fail(Refusal::notEnoughFragments);
        int64_t worth = 0;
        // Overflow tops out at the largest value instead of wrapping to a negative gain.
        if (__builtin_mul_overflow(expOf(config, "shadow", cardRarityCode(config, cardId)), count,
                                   &worth))
            worth = INT64_MAX;
        gained = JsonFields::addClamped(gained, worth);
    }

    // The experience climbs level after level while it reaches "grow_exp" x (level + 1).
    const Json& entry = typeEntry(config, key);
    // With a "grow_exp" of 100, level 2 and 50 experience, a gain of 400 makes 450: level 3 costs
    // 300 and leaves 150, which is short of the 400 for level 4. A step of 0 or less would make
    // levels free, so then the experience only piles up.
    const int64_t step = integer(entry, "grow_exp");
    Json& progress = progressOf(state, key);
    int64_t level = std::max<int64_t>(0, integer(progress, "level"));
    int64_t exp = JsonFields::addClamped(std::max<int64_t>(0, integer(progress, "exp")), gained);
    if (step > 0) {
        while (level < maxAttributeLevel) {
            int64_t need = 0;
            if (__builtin_mul_overflow(step, level + 1, &need) || exp < need) break;
            exp -= need;
            ++level;
        }
    }
    progress["level"] = level;
    progress["exp"] = exp;

    // The fed cards go, with what they wore; the fragments drop. Their numbers stay taken.
    int64_t highest = integer(state, "card_seq");
    for (int64_t cid : cids) highest = std::max(highest, cid);
    // Adding a key to an ordered_json object can move its members, so progress must not be used
    // after this line, and owned is fetched only now.
    state["card_seq"] = highest;
    Json& owned = state["user_cards"];
    for (int64_t cid : cids) {
        freeWorn(state, cid);
        // With a card to remove, "user_cards" is an array: the check above found each cid in one.
        owned.erase(std::remove_if(owned.begin(), owned.end(),
                                   [cid](const Json& c) {
                                       return c.is_object() && JsonFields::integer(c, "cid") == cid;
                                   }),
                    owned.end());
    }
    // Each entry was found above with at least this amount, so the pointer is not null and the
    // amount stays at 0 or more. Emptied entries go only after the loop.
    for (const auto& [cardId, count] : fragments) {
        Json* fragment = fragmentEntry(state, cardId);
        (*fragment)["amount"] = integer(*fragment, "amount") - count;
    }
    dropEmptyFragments(state);
    // The attribute raises every card's values: the cards go back with the record.
    CardValues::refresh(config, state);

    // The record is computed anew from the progress just written, and the cards are read after the
    // refresh so that they carry the new values.
    Routes::Reply reply;
    reply.data = recordOf(config, state, key);
    reply.data["user_cards"] = JsonFields::member(state, "user_cards");
    return reply;
}

}  // namespace tools::server
