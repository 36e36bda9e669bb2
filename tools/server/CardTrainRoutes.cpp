/*
 * Training takes two steps: train draws the changes, charges for them and stores them as
 * "pending", and confirm later writes them to the card. The potential limits the increases in
 * train but is taken off the card only in confirm. breach is a single step that trades fragments
 * for a higher stage and more potential. noteHoldings and handbook share one table of kinds, the
 * first recording templates in the state and the second joining that record with what is held now.
 */
#include "CardTrainRoutes.h"

#include "BattleFighters.h"
#include "CardValues.h"
#include "JsonFields.h"
#include "PlayerState.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

// Paired by index with the base keys below: these names are used in the stored and returned
// changes, the base names in the card itself.
constexpr std::array<const char*, 4> trainKeys = {"hp", "atk", "def", "wis"};
constexpr std::array<const char*, 4> trainBaseKeys = {"baseHp", "baseAtk", "baseDef", "baseWis"};
// Base values are held within this bound, so sums of them cannot overflow the client's ints.
constexpr int64_t maxBaseValue = 1000000000;

// Eighteen digits always fit an int64_t, so longer text is refused before parsing. A partial parse
// such as "12a" fails because the end is not reached, and "-5" parses but fails the test against
// 1. Leading zeros pass: "007" is 7.
std::optional<int64_t> parseTrainId(const std::string& text) {
    int64_t value = 0;
    if (text.empty() || text.size() > 18) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// The player's card whose key holds value, or nullptr.
Json* findCard(Json& state, const char* key, int64_t value) {
    // The key is tested first because indexing a mutable object with a missing key would insert
    // it. The pointer returned leads into the state and holds only while neither the card list nor
    // the state's own keys grow.
    if (!state.contains("user_cards") || !state["user_cards"].is_array()) return nullptr;
    for (Json& card : state["user_cards"])
        if (card.is_object() && integer(card, key) == value) return &card;
    return nullptr;
}

// The held count of an item.
int64_t itemCount(const Json& state, int64_t itemId) {
    const Json& items = JsonFields::member(state, "user_items");
    return std::max<int64_t>(
        0, integer(JsonFields::member(items, std::to_string(itemId).c_str()), "num"));
}

// The ids pass through generators one after the other instead of being XORed together, so swapping
// the user and the card gives another chain. The same four inputs always give the same seed. The
// factor on runs is odd, so different run counts never share a term.
uint64_t trainSeed(uint64_t serverSeed, int64_t userId, int64_t cid, int64_t runs) {
    Rng mix(serverSeed ^ 0x7A41u);
    Rng second(mix.next() ^ static_cast<uint64_t>(userId));
    Rng third(second.next() ^ static_cast<uint64_t>(cid));
    return third.next() ^ (static_cast<uint64_t>(runs) * 0x9E3779B97F4A7C15ull);
}

// Every template id of a kind the player holds: the list or map under key, the id under idKey.
template <class F>
void forEachHeld(const Json& state, const char* key, const char* idKey, F f) {
    const Json& list = JsonFields::member(state, key);
    if (!list.is_array() && !list.is_object()) return;
    for (const Json& entry : list) {
        // Ids of 0 or below are skipped. A template held twice is passed twice, so the callback
        // has to bear repeats.
        const int64_t id = integer(entry, idKey);
        if (id > 0) f(id);
    }
}

// Ties a handbook part to the state list that feeds it and to the field with the template id in
// that list's entries.
struct HeldKind {
    const char* part;
    const char* list;
    const char* idKey;
};
constexpr std::array<HeldKind, 3> heldKinds = {HeldKind{"1", "user_cards", "cardId"},
                                               HeldKind{"2", "equipments_list", "eqTypeId"},
                                               HeldKind{"3", "skills_list", "skillId"}};

}  // namespace

// Each refusal comes before the medicine, the silver or the pending result is touched. The card
// itself is not changed here; confirm does that.
Routes::Reply CardTrainRoutes::train(uint64_t seed, const FormParams& params, Json& state,
                                     int64_t now) {
    const auto cid = parseTrainId(params.getOr("cid", ""));
    // The record exists before references into the state are taken: a new key would move them.
    if (!state.contains("card_train")) state["card_train"] = Json::object();
    Json* card = cid ? findCard(state, "cid", *cid) : nullptr;
    if (!card) return fail(Refusal::cardNotYours);
    const std::string type = params.getOr("type", "");
    if (type != "1" && type != "2" && type != "3" && type != "4")
        return fail(Refusal::badParameters);
    // The type is one character from '1' to '4' by now, so the subtraction gives its digit. 1 is
    // one plain run, 2 one thorough run, 3 ten plain runs and 4 ten thorough runs.
    const int32_t kind = type[0] - '0';
    const int64_t runs = kind <= 2 ? 1 : 10;
    const bool thorough = kind % 2 == 0;
    const int64_t medicine = itemCount(state, medicineId);
    if (medicine < runs) return fail(Refusal::notEnoughMedicine);
    Json& info = state["user_info"];
    const int64_t money = std::max<int64_t>(0, integer(info, "money"));
    if (thorough && money < runs) return fail(Refusal::notEnoughSilver);
    // A working copy that the loop below uses up; the card keeps its potential until confirm.
    int64_t potence = std::max<int64_t>(0, integer(*card, "potence"));
    if (potence == 0) return fail(Refusal::noPotential);

    Json& record = state["card_train"];
    if (!record.is_object()) record = Json::object();
    if (!record["runs"].is_object()) record["runs"] = Json::object();
    const std::string cidKey = std::to_string(*cid);
    // Counted per card and per request, so ten runs in one request raise it by one. It feeds the
    // seed, which gives the next request for this card a different draw.
    const int64_t done = std::max<int64_t>(0, integer(record["runs"], cidKey.c_str()));
    Rng rng(trainSeed(seed, integer(info, "userid"), *cid, done));
    std::array<int64_t, 4> change{};
    // The runs are summed per value before the potential is applied, so losses and gains of a
    // plain tenfold training offset each other first. Only plain runs can draw below zero.
    for (int64_t run = 0; run < runs; ++run)
        for (auto& c : change) c += rng.range(thorough ? 0 : -5, 10);
    // The increases together take no more than the card's potential.
    Json changes = Json::object();
    Json values = Json::object();
    // Potential goes to the values in key order, and losses give none back. With potential 12 and
    // draws 8, -3, 7, 5 the changes become 8, -3, 4, 0.
    for (size_t i = 0; i < change.size(); ++i) {
        if (change[i] > 0) {
            change[i] = std::min(change[i], potence);
            potence -= change[i];
        }
        const int64_t base = std::clamp<int64_t>(integer(*card, trainBaseKeys[i]), 0, maxBaseValue);
        const int64_t after = std::clamp<int64_t>(base + change[i], 0, maxBaseValue);
        // The difference that remains after clamping is stored, not the draw: a base of 3 with a
        // change of -5 ends at 0 and records -3.
        changes[trainKeys[i]] = after - base;
        values[trainKeys[i]] = after;
    }
    record["runs"][cidKey] = done + 1;
    // A newer training replaces an unconfirmed one, whose cost stays spent.
    record["pending"] = Json{{"cid", *cid}, {"propertyChange", changes}, {"changeNumber", values}};
    state["user_items"][std::to_string(medicineId)]["num"] = medicine - runs;
    if (thorough) info["money"] = money - runs;

    Routes::Reply reply;
    reply.data["potencenum"] = medicine - runs;
    reply.data["changeNumber"] = values;
    reply.data["propertyChange"] = changes;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply CardTrainRoutes::confirm(const ConfigFiles& config, Json& state, int64_t now) {
    Json& record = state["card_train"];
    if (!record.is_object()) record = Json::object();
    const Json& pending = JsonFields::member(record, "pending");
    if (!pending.is_object()) return fail(Refusal::noTrainingResult);
    Json* card = findCard(state, "cid", integer(pending, "cid"));
    // The card may have left the player since the training. The result is dropped, so a further
    // confirm finds nothing pending.
    if (!card) {
        record.erase("pending");
        return fail(Refusal::cardNotYours);
    }
    const Json& changes = JsonFields::member(pending, "propertyChange");
    // Only increases are paid from the potential, by the same rule train used to limit them.
    int64_t spent = 0;
    for (size_t i = 0; i < trainKeys.size(); ++i) {
        const int64_t c = integer(changes, trainKeys[i]);
        if (c > 0) spent += c;
        // The change is added to the base value the card has now, not to the "changeNumber" shown
        // after training. A base that has moved from 100 to 120 takes a change of 8 to 128.
        const int64_t before = std::clamp<int64_t>(
            BattleFighters::baseValue(*card, trainKeys[i], trainBaseKeys[i]), 0, maxBaseValue);
        (*card)[trainBaseKeys[i]] = std::clamp<int64_t>(before + c, 0, maxBaseValue);
    }
    (*card)["potence"] = std::max<int64_t>(0, integer(*card, "potence") - spent);
    (*card)["updatedAt"] = now;
    // Has to follow the new base values and precede the copy into the reply, which would otherwise
    // show the old current values.
    CardValues::refreshCard(config, state, *card);
    // Erased last, because pending and changes are references into this record.
    record.erase("pending");
    Routes::Reply reply;
    reply.data["cardInfo"] = *card;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// The card is named by its template id, not its card number, so the first card of that template is
// the one raised.
Routes::Reply CardTrainRoutes::breach(const ConfigFiles& config, const FormParams& params,
                                      Json& state, int64_t now) {
    const auto cardId = parseTrainId(params.getOr("cardId", ""));
    Json* card = cardId ? findCard(state, "cardId", *cardId) : nullptr;
    if (!card) return fail(Refusal::cardNotYours);
    const Json& row = JsonFields::member(config.table("cards"), std::to_string(*cardId).c_str());
    const Json& rule = JsonFields::member(JsonFields::member(config.table("card_merge"), "upgrade"),
                                          std::to_string(rarityCode(row)).c_str());
    const Json& potences = JsonFields::member(rule, "potence");
    const int64_t stage = std::max<int64_t>(0, integer(*card, "breach"));
    // The next stage needs its own entry in the list. With four entries, stages 0 to 2 can rise
    // and stage 3 is refused.
    if (!potences.is_array() || static_cast<uint64_t>(stage) + 1 >= potences.size())
        return fail(Refusal::lastBreakthrough);
    const Json& amountField = JsonFields::member(rule, "amount");
    const double perStage = amountField.is_number() ? amountField.get<double>() : 0;
    // The price grows with the stage: an amount of 10 costs 10, 20, then 30 fragments. The cap
    // comes before the cast, since converting a double beyond the int64_t range is undefined;
    // fractions are cut off.
    const int64_t need = std::max<int64_t>(
        0, static_cast<int64_t>(std::min(perStage * static_cast<double>(stage + 1), 1e15)));

    Json& shadow = state["user_cards_shadow"];
    Json* entry = nullptr;
    if (shadow.is_array() || shadow.is_object())
        for (Json& e : shadow)
            if (e.is_object() && integer(e, "cardId") == *cardId) entry = &e;
    // No entry counts as no fragments, which still passes when the need is 0; then there is
    // nothing to deduct.
    const int64_t held = entry ? std::max<int64_t>(0, integer(*entry, "amount")) : 0;
    if (held < need) return fail(Refusal::notEnoughFragments);
    if (entry) (*entry)["amount"] = held - need;
    const int64_t gain =
        std::max<int64_t>(0, JsonFields::toInteger(potences[static_cast<size_t>(stage + 1)]));
    (*card)["breach"] = stage + 1;
    (*card)["potence"] =
        std::min(JsonFields::addClamped(std::max<int64_t>(0, integer(*card, "potence")), gain),
                 maxBaseValue);
    (*card)["updatedAt"] = now;

    Routes::Reply reply;
    reply.data["shadow"] = Json{{"cardId", *cardId}, {"amount", held - need}};
    reply.data["breach"] = stage + 1;
    reply.data["potence"] = (*card)["potence"];
    reply.data["card_info"] = *card;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// Entries are only added, so a template stays in the book after its last copy is gone. The stored
// 1 is just a mark; handbook reads the keys alone.
bool CardTrainRoutes::noteHoldings(Json& state) {
    if (!state.is_object()) return false;
    Json& book = state["handbook"];
    if (!book.is_object()) book = Json::object();
    bool grew = false;
    for (const HeldKind& kind : heldKinds) {
        Json& part = book[kind.part];
        if (!part.is_object()) part = Json::object();
        forEachHeld(state, kind.list, kind.idKey, [&](int64_t id) {
            const std::string key = std::to_string(id);
            if (part.contains(key)) return;
            part[key] = 1;
            grew = true;
        });
    }
    return grew;
}

Routes::Reply CardTrainRoutes::handbook(const Json& state, int64_t now) {
    Routes::Reply reply;
    Json data = Json::object();
    const Json& book = JsonFields::member(state, "handbook");
    for (const HeldKind& kind : heldKinds) {
        Json part = Json::object();
        const Json& seen = JsonFields::member(book, kind.part);
        if (seen.is_object())
            for (const auto& [key, value] : seen.items()) part[key] = Json{{"status", 0}};
        // Runs after the noted templates so that held ones overwrite status 0 with 1. With 5 and 7
        // noted and only 7 held, 5 gets 0 and 7 gets 1.
        forEachHeld(state, kind.list, kind.idKey, [&](int64_t id) {
            part[std::to_string(id)] = Json{{"status", 1}};
        });
        data[kind.part] = part;
    }
    reply.data["handbook_data"] = data;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Json CardTrainRoutes::lineUpCards(const Json& state) {
    Json cards = Json::array();
    const Json& owned = JsonFields::member(state, "user_cards");
    for (const Json& id : PlayerState::deckCards(state)) {
        const int64_t cardId = JsonFields::toInteger(id);
        if (cardId < 1 || !owned.is_array()) continue;
        for (const Json& card : owned) {
            if (card.is_object() && integer(card, "cardId") == cardId) {
                cards.push_back(card);
                // One record per place, even when several cards share the template.
                break;
            }
        }
    }
    return cards;
}

}  // namespace tools::server
