/*
 * Serves the card requests: summoning a card from fragments, previewing an inheritance and
 * carrying one out. Each handler checks the request against the player's state and returns a
 * refusal before it writes anything; after that it changes the state in place and builds the
 * reply. checkLevel() and inherit() share pairOf() for the checks and rateOf() and contributed()
 * for the experience, so the preview matches the result. The helpers return pointers into the
 * state, which hold only until the array they point into changes.
 */
#include "CardRoutes.h"

#include "BattleFighters.h"
#include "BattleRewards.h"
#include "JsonFields.h"
#include "NewPlayer.h"
#include "PlayerState.h"

#include <algorithm>
#include <string>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// The largest card number the ids may name: beyond it no card exists.
constexpr size_t maxIdDigits = 15;

const Json& cardRow(const ConfigFiles& config, int64_t cardId) {
    return JsonFields::member(config.table("cards"), std::to_string(cardId).c_str());
}

// The rarity code of a card row, 1 (D) to 4 (A), from a number or a letter.
int64_t cardRarity(const Json& row) {
    const Json& rarity = JsonFields::member(row, "rarity");
    if (rarity.is_string()) {
        const std::string letter = rarity.get<std::string>();
        // 'A' gives 68 - 65 + 1 = 4 and 'D' gives 1; other text gives 0.
        return letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'D' ? 'D' - letter[0] + 1 : 0;
    }
    return JsonFields::toInteger(rarity);
}

Json* cardsOf(Json& state) {
    auto found = state.find("user_cards");
    return found != state.end() && found->is_array() ? &*found : nullptr;
}

// A cid names one card the player holds, whereas cardId names its template.
Json* cardByCid(Json& state, int64_t cid) {
    Json* cards = cardsOf(state);
    if (!cards) return nullptr;
    for (auto& card : *cards)
        if (card.is_object() && integer(card, "cid") == cid) return &card;
    return nullptr;
}

bool ownsTemplate(const Json& state, int64_t cardId) {
    const Json& cards = JsonFields::member(state, "user_cards");
    if (!cards.is_array()) return false;
    return std::any_of(cards.begin(), cards.end(), [cardId](const Json& c) {
        return c.is_object() && integer(c, "cardId") == cardId;
    });
}

// The line-up is compared by template id, so a card counts as placed when a card of the same
// template is.
bool placedInLineUp(const Json& state, int64_t cardId) {
    for (const Json& placed : PlayerState::deckCards(state))
        if (JsonFields::toInteger(placed) == cardId) return true;
    return false;
}

Json* fragmentsOf(Json& state, int64_t cardId) {
    auto found = state.find("user_cards_shadow");
    if (found == state.end() || (!found->is_array() && !found->is_object())) return nullptr;
    for (auto& entry : *found)
        if (entry.is_object() && integer(entry, "cardId") == cardId) return &entry;
    return nullptr;
}

// A missing item or a negative stored number counts as none held.
int64_t heldCount(const Json& state, int64_t itemId) {
    const Json& items = JsonFields::member(state, "user_items");
    return std::max<int64_t>(
        0, integer(JsonFields::member(items, std::to_string(itemId).c_str()), "num"));
}

// A medicine the player does not hold earns only the plain rate, so the answer depends on the
// stock at the time of the call.
int64_t rateOf(const Json& state, int64_t itemId) {
    if (heldCount(state, itemId) < 1) return CardRoutes::plainRate;
    return itemId == CardRoutes::highMedicine ? CardRoutes::highRate : CardRoutes::commonRate;
}

// The rate is a percentage and the division rounds down: 999 experience at a rate of 50 gives 499.
// The clamp keeps the product well within 64 bits.
int64_t contributed(const Json& slave, int64_t rate) {
    const int64_t total =
        std::clamp<int64_t>(integer(slave, "totalExp"), 0, BattleFighters::maxValue);
    return total * rate / 100;
}

// The master and the slave of an inheritance, both the player's, different, the slave outside
// the line-up; or the refusal.
struct Pair {
    // Both pointers lead into the state given to pairOf() and may be used only while error is
    // empty.
    Json* master = nullptr;
    Json* slave = nullptr;
    std::optional<Refusal> error;
};

// The ids are checked and compared before the state is searched, so naming one card twice is
// refused as such whether or not the player has it.
Pair pairOf(const FormParams& params, Json& state) {
    Pair pair;
    const auto master = CardRoutes::parseId(params.getOr("master_cid", ""));
    const auto slave = CardRoutes::parseId(params.getOr("slave_cid", ""));
    if (!master)
        pair.error = Refusal::cardNotYours;
    else if (!slave)
        pair.error = Refusal::cardNotYours;
    else if (*master == *slave)
        pair.error = Refusal::cardIntoItself;
    if (pair.error) return pair;
    pair.master = cardByCid(state, *master);
    pair.slave = cardByCid(state, *slave);
    if (!pair.master)
        pair.error = Refusal::cardNotYours;
    else if (!pair.slave)
        pair.error = Refusal::cardNotYours;
    else if (placedInLineUp(state, integer(*pair.slave, "cardId")))
        pair.error = Refusal::cardInLineUp;
    return pair;
}

}  // namespace

std::optional<int64_t> CardRoutes::parseId(const std::string& text) {
    // Fifteen digits fit easily into 64 bits, so the loop below cannot overflow.
    if (text.empty() || text.size() > maxIdDigits) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        // Signs, spaces and points are refused; leading zeros pass, so "007" gives 7.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1) return std::nullopt;
    return value;
}

// The fragments needed depend on the card's rarity code, which is the key in the table: "4" for a
// card of rarity A. A result of 0 means the card cannot be summoned.
int64_t CardRoutes::recruitNeed(const ConfigFiles& config, int64_t cardId) {
    const Json& recruit = JsonFields::member(config.table("card_merge"), "recruit");
    const int64_t code = cardRarity(cardRow(config, cardId));
    return std::max<int64_t>(
        0, integer(JsonFields::member(recruit, std::to_string(code).c_str()), "amount"));
}

// Takes the larger of the stored counter and the highest cid in use, so a counter that is missing
// or behind does no harm: a counter of 7 and a highest cid of 9 give 10. The new number is stored
// at once.
int64_t CardRoutes::newCid(Json& state) {
    int64_t last = std::max<int64_t>(0, integer(state, "card_seq"));
    if (const Json* cards = cardsOf(state))
        for (const Json& card : *cards) last = std::max(last, integer(card, "cid"));
    const int64_t cid = std::min<int64_t>(last, BattleFighters::maxValue - 1) + 1;
    state["card_seq"] = cid;
    return cid;
}

Routes::Reply CardRoutes::shadowRecruit(const ConfigFiles& config, const FormParams& params,
                                        Json& state, int64_t now) {
    const auto cardId = parseId(params.getOr("cardId", ""));
    if (!cardId || !cardRow(config, *cardId).is_object())
        return fail(Refusal::cardCannotBeSummoned);
    if (ownsTemplate(state, *cardId)) return fail(Refusal::cardOwned);
    const int64_t need = recruitNeed(config, *cardId);
    if (need < 1) return fail(Refusal::cardCannotBeSummoned);
    Json* fragments = fragmentsOf(state, *cardId);
    const int64_t held = fragments ? std::max<int64_t>(0, integer(*fragments, "amount")) : 0;
    // This also covers a missing entry, as held is then 0 and need at least 1; past this point
    // fragments is not null.
    if (held < need) return fail(Refusal::notEnoughFragments);
    (*fragments)["amount"] = held - need;
    // fragments must not be used after this call, which is given the whole state to change; the
    // reply works from held and need instead.
    const Json card = NewPlayer::addCard(config, state, static_cast<int32_t>(*cardId), now);

    Routes::Reply reply;
    reply.data["new_cards"] = card;
    reply.data["shadow"] = Json{{"cardId", *cardId}, {"amount", held - need}};
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply CardRoutes::checkLevel(const ConfigFiles& config, const FormParams& params,
                                     const Json& state, int64_t now) {
    // pairOf() needs a state it may hand out writable pointers into, so it gets a copy and the
    // player's state stays as it was.
    Json copy = state;
    const Pair pair = pairOf(params, copy);
    if (pair.error) return fail(*pair.error);
    Routes::Reply reply;
    for (int64_t item : {highMedicine, commonMedicine}) {
        const int64_t exp = contributed(*pair.slave, rateOf(state, item));
        // A fresh copy for each medicine, so the second preview does not build on the first.
        Json master = *pair.master;
        BattleRewards::addCardExp(config, state, master, exp);
        reply.data[std::to_string(item)] = Json{{"exp", exp}, {"level", integer(master, "level")}};
    }
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply CardRoutes::inherit(const ConfigFiles& config, const FormParams& params, Json& state,
                                  int64_t now) {
    const std::string itemText = params.getOr("item_id", "0");
    int64_t item = 0;
    // "0", also the default, means no medicine; otherwise only the two medicines are accepted.
    if (itemText != "0") {
        const auto parsed = parseId(itemText);
        if (!parsed || (*parsed != highMedicine && *parsed != commonMedicine))
            return fail(Refusal::badParameters);
        item = *parsed;
    }
    const Pair pair = pairOf(params, state);
    if (pair.error) return fail(*pair.error);
    // Must be read before the medicine is taken: with the last one spent, rateOf() would find none
    // and fall back to the plain rate.
    const int64_t rate = item == 0 ? plainRate : rateOf(state, item);
    // A medicine that was named but is not held costs nothing and, by rateOf(), brings nothing
    // extra.
    if (item != 0 && heldCount(state, item) > 0) {
        Json& held = state["user_items"][std::to_string(item)];
        held["num"] = heldCount(state, item) - 1;
        held["updatedAt"] = now;
    }
    // The experience and both cids are copied out now, since erasing the slave makes the pointers
    // in pair unusable.
    const int64_t exp = contributed(*pair.slave, rate);
    const int64_t slaveCid = integer(*pair.slave, "cid");
    const int64_t masterCid = integer(*pair.master, "cid");
    // What the slave wore is free again.
    for (const char* list : {"skills_list", "equipments_list"}) {
        auto found = state.find(list);
        if (found == state.end() || (!found->is_array() && !found->is_object())) continue;
        for (auto& piece : *found)
            if (piece.is_object() && integer(piece, "belonging") == slaveCid)
                piece["belonging"] = 0;
    }
    // newCid() looks only at the cards still held, so the slave's number is kept in the counter;
    // otherwise a later card could be given it again.
    state["card_seq"] = std::max(integer(state, "card_seq"), slaveCid);
    Json& cards = state["user_cards"];
    for (auto it = cards.begin(); it != cards.end();) {
        if (it->is_object() && integer(*it, "cid") == slaveCid)
            it = cards.erase(it);
        else
            ++it;
    }
    // Looked up anew because the erase shifts the cards behind the slave. It is found: pairOf()
    // saw this card and made sure that its cid is not the slave's.
    Json* master = cardByCid(state, masterCid);
    BattleRewards::addCardExp(config, state, *master, exp);
    (*master)["updatedAt"] = now;

    Routes::Reply reply;
    reply.data["card_info"] = *master;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
