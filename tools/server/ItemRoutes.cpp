/*
 * Serves the item shop, the purchase and use of items, and the rename that costs a card. handle()
 * picks the method by path; each one checks the request against the config tables and the player's
 * JSON state, answers a refusal without saving, and otherwise changes the state, saves it if it
 * bought, used or renamed something, and adds the common part to the reply. Grants can add members
 * to the state and so move its contents, which is why references into it are fetched anew after
 * them. The Routes members at the end tie these paths into the server's handler table.
 */
#include "ItemRoutes.h"

#include "BattleRewards.h"
#include "GrudgeRoutes.h"
#include "JsonFields.h"
#include "PlayerState.h"
#include "RewardGrant.h"
#include "VipGates.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>
#include <utility>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// Accepts a whole decimal number and nothing around it. At most 18 characters always fit into 64
// bits, so overflow cannot occur. A minus sign is accepted, so callers must check the range
// themselves.
std::optional<int64_t> itemInteger(const FormParams& params, const char* key) {
    const std::string text = params.getOr(key, "");
    int64_t value = 0;
    if (text.empty() || text.size() > 18) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The table is keyed by the id as text. Callers test the result with is_object() where the id
// comes from the client and may not exist.
const Json& itemRow(const ConfigFiles& config, int64_t id) {
    return JsonFields::member(config.table("items"), std::to_string(id).c_str());
}

// The player's held record of an item, or null.
Json* heldItem(Json& state, int64_t id) {
    if (!state.contains("user_items") || !state["user_items"].is_object()) return nullptr;
    Json& items = state["user_items"];
    auto it = items.find(std::to_string(id));
    return it != items.end() && it->is_object() ? &*it : nullptr;
}

// An item without a record counts as 0, so callers can compare it with the wanted number directly.
int64_t heldCount(Json& state, int64_t id) {
    Json* item = heldItem(state, id);
    return item ? JsonFields::integer(*item, "num") : 0;
}

// Takes count of a held item (the caller checked it is held); the record stays with 0.
void takeItem(Json& state, int64_t id, int64_t count, int64_t now) {
    Json* item = heldItem(state, id);
    if (!item) return;
    (*item)["num"] = std::max<int64_t>(0, JsonFields::integer(*item, "num") - count);
    (*item)["updatedAt"] = now;
}

// Makes the list on first use and replaces a value that is not an array. The reference holds only
// until members are added to the state.
Json& ownList(Json& state, const char* key) {
    Json& value = state[key];
    if (!value.is_array()) value = Json::array();
    return value;
}

// Only integers match: an id stored as the text "1009" is passed over.
bool holdsNumber(const Json& list, int64_t value) {
    for (const auto& element : list)
        if (element.is_number_integer() && element.get<int64_t>() == value) return true;
    return false;
}

// The type in the player's own record goes before the one in the items table, which is read only
// when the record is missing or has no type.
int64_t typeOf(const ConfigFiles& config, Json& state, int64_t id) {
    if (Json* item = heldItem(state, id); item && item->contains("type"))
        return JsonFields::integer(*item, "type");
    return JsonFields::integer(itemRow(config, id), "type");
}

// The shop's record of an item row.
Json shopRecord(const Json& row, int64_t id, bool pack) {
    Json record{{"id", id},
                {"itemId", id},
                {"type", JsonFields::integer(row, "type")},
                {"name", row.value("name", "")},
                {"comment", row.value("comment", "")},
                {"money", JsonFields::integer(row, "money")}};
    // Only packs carry the extra price; what buyItem() charges is money in both cases.
    if (pack) record["price"] = JsonFields::integer(row, "price");
    return record;
}

// Gold per box of each kind (lowest, highest), by the box's rank: gold, silver, bronze, wood.
std::pair<int32_t, int32_t> goldOf(int64_t boxId) {
    // The default covers the wooden box 1004 as well as other items that useItem() passes to
    // open().
    switch (boxId) {
        case 1001:
            return {20, 40};
        case 1002:
            return {10, 20};
        case 1003:
            return {5, 10};
        default:
            return {1, 5};
    }
}

// The items an opening may give.
constexpr int64_t kOpenPool[] = {1009, 1025, 1026, 1029, 1010, 1011};

}  // namespace

ItemRoutes::ItemRoutes(PlayerStore& store, const ConfigFiles& config, uint64_t seed)
    : _store(store), _config(config), _seed(seed) {}

// The position in this list is the route's number: addItemRoutes() binds itemRoute<I> to entry I,
// and Routes::item() turns the number back into the path. A new path also needs a branch in
// handle() and a higher count in addItemRoutes().
const std::vector<std::string>& ItemRoutes::routes() {
    static const std::vector<std::string> list{"/item/getShopItems", "/item/buyItem",
                                               "/item/useItem", "/user/changeName"};
    return list;
}

// Pairs each box with its key, in both directions: 1001 gives 1005 and 1005 gives 1001, up to 1004
// and 1008. Other items have no partner and give 0.
int64_t ItemRoutes::linkOf(int64_t itemId) {
    if (itemId >= 1001 && itemId <= 1004) return itemId + 4;
    if (itemId >= 1005 && itemId <= 1008) return itemId - 4;
    return 0;
}

std::optional<Routes::Reply> ItemRoutes::handle(const std::string& route, const FormParams& params,
                                                int64_t userId, Json& state, int64_t now) {
    if (route == "/item/getShopItems") return shopItems(state, now);
    if (route == "/item/buyItem") return buyItem(params, userId, state, now);
    if (route == "/item/useItem") return useItem(params, userId, state, now);
    if (route == "/user/changeName") return changeName(params, userId, state, now);
    // Routes::item() turns the empty result into a refusal.
    return std::nullopt;
}

// Needs both an entry in the shop list and a row in the items table, so an id configured in only
// one of them is neither shown nor sold.
bool ItemRoutes::listed(int64_t itemId) const {
    const Json& shop = JsonFields::member(_config.table("baseConfig"), "shop");
    return shop.is_array() && holdsNumber(shop, itemId) && itemRow(_config, itemId).is_object();
}

bool ItemRoutes::sold(int64_t itemId) const {
    return itemId != notSold && listed(itemId);
}

Routes::Reply ItemRoutes::shopItems(Json& state, int64_t now) {
    Routes::Reply reply;
    Json shop = Json::object();
    const Json& list = JsonFields::member(_config.table("baseConfig"), "shop");
    if (list.is_array())
        for (const auto& id : list)
            // Listed also when not sold: its buy button tells the player so.
            if (id.is_number_integer() && listed(id.get<int64_t>()))
                shop[id.dump()] = shopRecord(itemRow(_config, id.get<int64_t>()), id, false);
    Json packs = Json::object();
    const Json& bought = ownList(state, "bought_packs");
    for (const auto& [key, row] : _config.table("items").items()) {
        // Type 12 marks a pack. Packs come from the whole items table and need no entry in the
        // shop list.
        if (!row.is_object() || JsonFields::integer(row, "type") != 12) continue;
        const int64_t id = JsonFields::integer(row, "id");
        // A pack can be bought once, so those already bought vanish from the offer; buyItem()
        // refuses them as well.
        if (id <= 0 || holdsNumber(bought, id)) continue;
        packs[key] = shopRecord(row, id, true);
    }
    reply.data["shopItems"] = std::move(shop);
    reply.data["packItems"] = std::move(packs);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// All refusals come before the first change to money or items, so a refused purchase costs
// nothing. A pack is recognised by its type and skips the shop list; other items must pass sold().
Routes::Reply ItemRoutes::buyItem(const FormParams& params, int64_t userId, Json& state,
                                  int64_t now) {
    const auto itemId = itemInteger(params, "itemId");
    const auto num = itemInteger(params, "num");
    if (!itemId || !num) return fail(Refusal::badParameters);
    if (*itemId == notSold) return fail(Refusal::itemNotSold);
    const Json& row = itemRow(_config, *itemId);
    const bool pack = row.is_object() && JsonFields::integer(row, "type") == 12;
    if (!pack && !sold(*itemId)) return fail(Refusal::itemNotSold);
    // The upper bound also keeps the product of price and number small.
    if (*num < 1 || *num > maxCount) return fail(Refusal::badParameters);
    if (pack && *num != 1) return fail(Refusal::packOneAtATime);
    if (pack && holdsNumber(ownList(state, "bought_packs"), *itemId))
        return fail(Refusal::packBought);
    // A negative price in the table counts as 0; otherwise buying would pay the player.
    const int64_t price = std::max<int64_t>(0, JsonFields::integer(row, "money"));
    const int64_t cost = price * *num;
    Json& info = state["user_info"];
    const int64_t money = JsonFields::integer(info, "money");
    if (money < cost) return fail(Refusal::notEnoughSilver);
    // info is not used after this line, because the grants below may move the members of the
    // state.
    info["money"] = money - cost;
    Routes::Reply reply;
    if (pack) {
        Json given = Json::array();
        const Json& contents = JsonFields::member(row, "data");
        if (contents.is_array())
            for (const auto& entry : contents) {
                // Entries without a textual type are skipped, and the rest of the pack is still
                // given.
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                    continue;
                Json one = RewardGrant::grant(_config, state, entry["type"].get<std::string>(),
                                              JsonFields::integer(entry, "id"),
                                              JsonFields::integer(entry, "num"), now);
                if (!one.is_null()) given.push_back(std::move(one));
            }
        // Looked up again: the grants may have added members to the state, which moves them.
        ownList(state, "bought_packs").push_back(*itemId);
        reply.data["itemInfo"] = std::move(given);
    } else {
        BattleRewards::addItem(_config, state, *itemId, *num, now);
        // The whole record as the player now holds it: a first purchase makes it, and the
        // client books it with its name, kind and price.
        reply.data["itemInfo"] = state["user_items"][std::to_string(*itemId)];
    }
    // Saved once, after payment and goods are both in the state, so the stored player does not
    // show one without the other.
    _store.savePlayer(userId, state);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// Draws and books the rewards of count boxes; the caller has already taken the boxes and keys.
// Gold and items are drawn for each box, while a gold box adds its piece of equipment once per
// call. The reply lists what was granted, with the gold as mustcoin.
Json ItemRoutes::open(Json& state, int64_t itemId, int64_t count, int64_t now) {
    Json& uses = state["item_uses"];
    if (!uses.is_object()) uses = Json::object();
    const std::string key = std::to_string(itemId);
    // Counts calls for this item id, not boxes: opening five at once raises it by 1. A box and its
    // key have separate counters, because the id is the one the player used.
    const int64_t used = JsonFields::integer(uses, key.c_str());
    uses[key] = used + 1;
    const int64_t player = JsonFields::integer(JsonFields::member(state, "user_info"), "userid");
    // The seed depends only on the server's seed, the player, the item and the number of the
    // opening. The same opening therefore always draws the same, while the counter makes the next
    // one differ.
    tools::gamedata::Rng rng(_seed ^ (static_cast<uint64_t>(player) * 0x9E3779B97F4A7C15ull) ^
                             (static_cast<uint64_t>(itemId) << 32) ^
                             (static_cast<uint64_t>(used + 1) * 0xD6E8FEB86659FD93ull));
    // The box of a key names the rewards.
    const int64_t box = itemId >= 1005 && itemId <= 1008 ? linkOf(itemId) : itemId;
    const auto [low, high] = goldOf(box);
    // The draws share one generator, so their order is part of the result: changing it, or the
    // order of kOpenPool, changes what a given opening yields. Three gold boxes add up to between
    // 60 and 120 gold.
    int64_t gold = 0;
    std::map<int64_t, int64_t> drawn;
    for (int64_t i = 0; i < count; ++i) {
        gold += rng.range(low, high);
        // Equal items are added up, so draws of 1009, 1025 and 1009 become two grants: two of 1009
        // and one of 1025.
        drawn[kOpenPool[rng.range(0, static_cast<int32_t>(std::size(kOpenPool)) - 1)]] += 1;
    }
    Json awards = Json::array();
    for (const auto& [id, num] : drawn) {
        Json one = RewardGrant::grant(_config, state, "item", id, num, now);
        if (!one.is_null()) awards.push_back(std::move(one));
    }
    // A gold box gives a piece of equipment with every opening.
    if (box == 1001) {
        const Json& equipments = _config.table("equipments");
        // Collects the ids of usable rows first, so the draw cannot land on a malformed one; with
        // none the opening simply gives no equipment.
        std::vector<int64_t> ids;
        for (const auto& [k, row] : equipments.items())
            if (row.is_object() && JsonFields::integer(row, "id") > 0)
                ids.push_back(JsonFields::integer(row, "id"));
        if (!ids.empty()) {
            const int64_t id =
                ids[static_cast<size_t>(rng.range(0, static_cast<int32_t>(ids.size()) - 1))];
            Json one = RewardGrant::grant(_config, state, "equipment", id, 1, now);
            if (!one.is_null()) {
                // The bag reads equipment as kind 2 with its pieces in a list.
                one["type"] = 2;
                if (!one["info"].is_array()) one["info"] = Json::array({one["info"]});
                awards.push_back(std::move(one));
            }
        }
    }
    // Fetched only now, since the grants above may have moved it. Gold goes into "coin", whereas
    // shop purchases are paid from "money".
    Json& info = state["user_info"];
    info["coin"] = JsonFields::addClamped(JsonFields::integer(info, "coin"), gold);
    return Json{{"award_info", std::move(awards)}, {"mustcoin", gold}};
}

// At least one box can be opened whatever the VIP table says.
int64_t ItemRoutes::openAtOnce(const ConfigFiles& config, int64_t vipLevel) {
    return std::max<int64_t>(1, VipGates::count(config, "open_items", vipLevel));
}

// Checks the number held first, then chooses by id or type: books and potions raise a player
// value, boxes and keys are spent in pairs, and packs give their contents. Each successful branch
// takes the items itself and goes on to the common save at the end.
Routes::Reply ItemRoutes::useItem(const FormParams& params, int64_t userId, Json& state,
                                  int64_t now) {
    const auto itemId = itemInteger(params, "itemId");
    const auto num = itemInteger(params, "num");
    if (!itemId || !num) return fail(Refusal::badParameters);
    if (*num < 1 || *num > maxCount) return fail(Refusal::badParameters);
    if (heldCount(state, *itemId) < *num) return fail(Refusal::notEnoughItems);
    const int64_t type = typeOf(_config, state, *itemId);
    // These items are spent by other routes, such as the rename card by changeName(), so using
    // them from the bag must not consume them.
    if (*itemId == 1010 || *itemId == 1011 || *itemId == renameCard || *itemId == 1029 ||
        type == 9)
        return fail(Refusal::itemUsedElsewhere);
    // Comes before energy or power is raised, so that a potion adds to the recovered value, and
    // before info is fetched.
    PlayerState::recover(state, now);
    Json& info = state["user_info"];
    Routes::Reply reply;
    if (*itemId == 1009 || *itemId == 1025 || *itemId == 1026) {
        // Book 1009 raises exp, potion 1025 energy and potion 1026 power; the amount per piece
        // below follows the same order.
        const char* field = *itemId == 1009 ? "exp" : *itemId == 1025 ? "energy" : "power";
        const int64_t per = *itemId == 1009   ? expPerBook
                            : *itemId == 1025 ? energyPerPotion
                                              : powerPerPotion;
        info[field] = JsonFields::addClamped(JsonFields::integer(info, field), per * *num);
        takeItem(state, *itemId, *num, now);
    } else if (type == 3 || type == 4) {
        // Many boxes at once are a VIP convenience, as the bag offers them.
        if (*num > openAtOnce(_config, integer(info, "vipLevel")))
            return fail(Refusal::vipOpensFewer);
        // The player may start from either side, so the partner is looked up and must be held in
        // the same number. Using two of 1001 takes two of 1001 and two of 1005. The type decides
        // which of the two the refusal names as short: type 3 is a box, type 4 a key.
        const int64_t link = linkOf(*itemId);
        if (link == 0 || heldCount(state, link) < *num)
            return fail(type == 3 ? Refusal::keysShort : Refusal::boxesShort);
        takeItem(state, *itemId, *num, now);
        takeItem(state, link, *num, now);
        reply.data["use_result"] = open(state, *itemId, *num, now);
    } else if (type == 12 || *itemId == notSold) {
        takeItem(state, *itemId, *num, now);
        const Json& contents = JsonFields::member(itemRow(_config, *itemId), "data");
        // Contents in the table are given as they stand; an item of this branch without any is
        // opened like a box, with random rewards.
        if (contents.is_array() && !contents.empty()) {
            Json awards = Json::array();
            // The contents are granted once per piece and each grant is listed separately: two
            // packs of three items can give six awards.
            for (int64_t i = 0; i < *num; ++i)
                for (const auto& entry : contents) {
                    // Only entries of type "item" are given here, unlike in buyItem(), which
                    // grants other types too.
                    if (!entry.is_object() || !entry.contains("type") || entry["type"] != "item")
                        continue;
                    Json one =
                        RewardGrant::grant(_config, state, "item", JsonFields::integer(entry, "id"),
                                           JsonFields::integer(entry, "num"), now);
                    if (!one.is_null()) awards.push_back(std::move(one));
                }
            reply.data["use_result"] = Json{{"award_info", std::move(awards)}, {"mustcoin", 0}};
        } else {
            reply.data["use_result"] = open(state, *itemId, *num, now);
        }
    } else {
        return fail(Refusal::itemCannotBeUsed);
    }
    _store.savePlayer(userId, state);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// The card is spent only after the name has passed all checks, so a refused name leaves it with
// the player.
Routes::Reply ItemRoutes::changeName(const FormParams& params, int64_t userId, Json& state,
                                     int64_t now) {
    if (heldCount(state, renameCard) < 1) return fail(Refusal::renameCardNeeded);
    const std::string name = params.getOr("name", "");
    const auto units = GrudgeRoutes::plainTextUnits(name);
    // No value means a character that is not allowed, while 0 means an empty name; the two get
    // different refusals.
    if (!units) return fail(Refusal::nameBadCharacters);
    if (*units == 0) return fail(Refusal::nameEmpty);
    if (*units > maxNameUnits) return fail(Refusal::nameTooLong, std::to_string(maxNameUnits));
    if (_store.nameTaken(name)) return fail(Refusal::nameTaken);
    takeItem(state, renameCard, 1, now);
    state["user_info"]["name"] = name;
    // The store is told of the new name separately from saving the state, which holds its own copy
    // in user_info. Both calls are needed to keep the two in step.
    _store.renamePlayer(userId, name);
    _store.savePlayer(userId, state);
    Routes::Reply reply;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server

// The hooks of the routes table (members of Routes, kept beside the routes they serve).
namespace tools::server {

// A fresh ItemRoutes serves each request; what lasts is in the session's state and the store.
Routes::Reply Routes::item(size_t route, const FormParams& params, int64_t now, Session& session) {
    ItemRoutes items(_store, _config, _seed);
    auto reply =
        items.handle(ItemRoutes::routes().at(route), params, session.userId, session.state, now);
    return reply ? *reply : fail(Refusal::routeNotServed);
}

void Routes::addItemRoutes() {
    // The index sequence below needs the number at compile time, while the list exists only at run
    // time. The check catches a path added to one without the other, which would leave it without
    // a handler or read past the list's end.
    constexpr size_t count = 4;
    if (ItemRoutes::routes().size() != count)
        throw std::logic_error("the item routes and their handlers differ in number");
    [this]<size_t... I>(std::index_sequence<I...>) {
        ((_handlers[ItemRoutes::routes()[I]] = {&Routes::itemRoute<I>, true}), ...);
    }
    (std::make_index_sequence<count>());
}

}  // namespace tools::server
