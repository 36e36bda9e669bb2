/*
 * Sells equipment pieces and raises their levels directly in the player's JSON state. Both routes
 * find a piece by id, go through their refusals and only then change balances and pieces, so the
 * checks must stay ahead of the writes. wearerOf links the two: for a sale a wearer is a reason to
 * refuse, for a strengthening it is a card whose copies must be updated too. Two balances in
 * "user_info" are involved: a sale adds to "money", a strengthening spends "coin".
 */
#include "EquipmentRoutes.h"

#include "CardRoutes.h"
#include "CardValues.h"
#include "JsonFields.h"
#include "PlayerState.h"
#include "VipGates.h"

#include <algorithm>
#include <limits>
#include <set>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t maxEquipmentValue = std::numeric_limits<int32_t>::max();

// A stored number held to 0 .. 2^31 - 1.
int64_t bounded(const Json& object, const char* key) {
    // A stored -5 reads as 0 and 3000000000 as 2147483647. With both factors held to this range, a
    // product such as rowPrice * level still fits in int64_t.
    return std::clamp<int64_t>(JsonFields::integer(object, key), 0, maxEquipmentValue);
}

// Pieces are keyed by the decimal text of their id, and an entry that is not an object counts as
// absent. The pointer leads into state, so it must not be kept across an erase from the list.
Json* pieceById(Json& state, int64_t id) {
    auto found = state.find("equipments_list");
    if (found == state.end() || !found->is_object()) return nullptr;
    auto it = found->find(std::to_string(id));
    return it != found->end() && it->is_object() ? &*it : nullptr;
}

// The names are also keys of a card: upLevel appends to them, so type 2 leads to "armorLevel" and
// "armorMoney". Another type has no slot.
const char* slotOf(int64_t type) {
    return type == 1 ? "weapon" : type == 2 ? "armor" : type == 3 ? "adorn" : nullptr;
}

// The card that wears the piece, by its "belonging" or by any slot holding its id.
Json* wearerOf(Json& state, const Json& piece, int64_t id) {
    auto found = state.find("user_cards");
    // Without a card list the piece counts as worn by nobody, so a sale goes on.
    if (found == state.end() || !found->is_array()) return nullptr;
    const int64_t belonging = JsonFields::integer(piece, "belonging");
    for (auto& card : *found) {
        if (!card.is_object()) continue;
        // The test for > 0 keeps a piece with "belonging" 0 from matching a card whose "cid" reads
        // as 0. Such a piece can still be found through the slots below.
        if (belonging > 0 && JsonFields::integer(card, "cid") == belonging) return &card;
        for (const char* slot : {"weapon", "armor", "adorn"})
            if (JsonFields::integer(card, slot) == id) return &card;
    }
    return nullptr;
}

}  // namespace

std::optional<std::vector<int64_t>> EquipmentRoutes::parseIdList(const std::string& text) {
    std::vector<int64_t> ids;
    std::set<int64_t> seen;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto id = CardRoutes::parseId(part);
        // The size is tested before the push, so 200 ids pass and the 201st refuses the whole
        // list. A repeated id must fail here because sale would add its price twice.
        if (!id || !seen.insert(*id).second || ids.size() == maxSale) return std::nullopt;
        ids.push_back(*id);
        // The loop ends only after the last part is handled, so "12," still hands an empty part to
        // parseId.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

Routes::Reply EquipmentRoutes::sale(const FormParams& params, Json& state, int64_t now) {
    const auto ids = parseIdList(params.getOr("id", ""));
    if (!ids) return fail(Refusal::badParameters);
    int64_t total = 0;
    // This pass only reads: a refusal on the third id must not find the first two already gone.
    for (int64_t id : *ids) {
        Json* piece = pieceById(state, id);
        if (!piece) return fail(Refusal::pieceNotYours);
        if (wearerOf(state, *piece, id)) return fail(Refusal::pieceWorn);
        total = JsonFields::addClamped(total, bounded(*piece, "salePrice"));
    }
    // The pieces are erased by key, since pointers from the first pass may not survive an earlier
    // erase.
    for (int64_t id : *ids) state["equipments_list"].erase(std::to_string(id));
    Json& info = state["user_info"];
    // Negative silver counts as 0: -50 and a total of 30 give 30, not -20.
    info["money"] =
        JsonFields::addClamped(std::max<int64_t>(0, JsonFields::integer(info, "money")), total);
    Routes::Reply reply;
    reply.data["salePrice"] = total;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply EquipmentRoutes::upLevel(const ConfigFiles& config, const FormParams& params,
                                       Json& state, int64_t now) {
    const auto id = CardRoutes::parseId(params.getOr("id", ""));
    Json* piece = id ? pieceById(state, *id) : nullptr;
    if (!piece) return fail(Refusal::pieceNotYours);
    const auto type = params.get("type");
    if (type && *type != "quick") return fail(Refusal::badParameters);
    // The quick strengthening is a VIP's, as the strengthening screen offers it.
    if (type)
        if (auto refused = VipGates::refusal(config, "quick_strengthen", state)) return *refused;
    const Json& row =
        JsonFields::member(config.table("equipments"),
                           std::to_string(JsonFields::integer(*piece, "eqTypeId")).c_str());
    if (!row.is_object()) return fail(Refusal::serverData);
    Json& info = state["user_info"];
    // A player of level 30 can bring a piece to level 40.
    const int64_t cap = JsonFields::addClamped(bounded(info, "level"), levelAbovePlayer);
    // The gain of one step comes from the table row, not the piece: "improve" 100 and
    // "nextImprove" 112 give 12. A falling row gives 0.
    const int64_t step =
        std::max<int64_t>(0, bounded(row, "nextImprove") - bounded(row, "improve"));
    const int64_t rowPrice = bounded(row, "upgradePrice");
    const int64_t rowMoney = bounded(row, "money");
    int64_t gold = std::max<int64_t>(0, JsonFields::integer(info, "coin"));
    int64_t level = bounded(*piece, "level");
    int64_t improve = bounded(*piece, "improve");
    int64_t nextImprove = bounded(*piece, "nextImprove");
    int64_t price = bounded(*piece, "upgradePrice");
    int64_t salePrice = bounded(*piece, "salePrice");
    // These two checks ensure that the loop below takes at least one step. A quick strengthening
    // that later meets the cap or runs short of gold simply stops there and keeps its steps.
    if (level >= cap) return fail(Refusal::pieceAtHighestLevel);
    if (gold < price) return fail(Refusal::notEnoughGold);
    const int64_t steps = type ? quickSteps : 1;
    // With a row price of 100, level 1, price 100 and 350 gold, the first step leaves 250 gold,
    // level 2 and price 200. The second leaves 50 gold, level 3 and price 300, and the loop ends.
    for (int64_t done = 0; done < steps && level < cap && gold >= price; ++done) {
        gold -= price;
        // Half of the price paid, rounded down, goes into the sale value: 75 adds 37. This must
        // come before price is replaced below.
        salePrice = std::min(maxEquipmentValue, salePrice + price / 2);
        level += 1;
        // The stored next value is taken over first, then the one after it is derived: 100 and 112
        // with a step of 12 become 112 and 124.
        improve = nextImprove;
        nextImprove = std::min(maxEquipmentValue, improve + step);
        price = std::min(maxEquipmentValue, rowPrice * level);
    }
    Json& p = *piece;
    p["level"] = level;
    p["improve"] = improve;
    p["nextImprove"] = nextImprove;
    p["upgradePrice"] = price;
    p["money"] = std::min(maxEquipmentValue, rowMoney * level);
    p["salePrice"] = salePrice;
    p["updatedAt"] = now;
    info["coin"] = gold;
    Routes::Reply reply;
    // A worn piece has its level and money copied on the card. They are written before refreshCard
    // so that it works on the new numbers.
    if (const char* slot = slotOf(JsonFields::integer(p, "type")))
        if (Json* card = wearerOf(state, p, *id)) {
            (*card)[std::string(slot) + "Level"] = level;
            (*card)[std::string(slot) + "Money"] = p["money"];
            // The piece's strength is in the wearer's values.
            CardValues::refreshCard(config, state, *card);
            // The wearer's copies changed with the piece: the card goes back with it.
            reply.data["card_info"] = *card;
        }
    reply.data["equipment_info"] = p;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
