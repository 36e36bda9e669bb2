/*
 * Makes a new piece of equipment out of a forge map and two materials held in the player's bag.
 * forge asks recipeOf for the amounts, compares them with the bag, and only after the last refusal
 * takes the items and adds the piece. The helpers read and write "user_items", while the new piece
 * goes into "equipments_list" of the same state.
 */
#include "ForgeRoutes.h"

#include "BattleFighters.h"
#include "ChapterRoutes.h"
#include "JsonFields.h"
#include "NewPlayer.h"
#include "PlayerState.h"

#include <algorithm>
#include <string>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// A negative stored count is treated as 0, so callers can compare the result directly with a need.
int64_t forgeHeld(const Json& state, int64_t itemId) {
    const Json& items = JsonFields::member(state, "user_items");
    const Json& entry = JsonFields::member(items, std::to_string(itemId).c_str());
    return std::max<int64_t>(0, JsonFields::integer(entry, "num"));
}

// Takes num of an item (held: checked by the caller); an item used up leaves the bag.
void forgeTake(Json& state, int64_t itemId, int64_t num, int64_t now) {
    // A recipe may need 0 of a material. Without this return its entry would get a new
    // "updatedAt", or be erased if its count were 0.
    if (num <= 0) return;
    Json& items = state["user_items"];
    const std::string key = std::to_string(itemId);
    const int64_t left = forgeHeld(state, itemId) - num;
    // Taking 5 of 5 removes the entry, taking 3 of 5 leaves "num" 2.
    if (left <= 0) {
        items.erase(key);
        return;
    }
    items[key]["num"] = left;
    items[key]["updatedAt"] = now;
}

}  // namespace

// The equipment's row supplies two keys, and the recipe is looked up by rarity first and type
// second. The type is a number in the row but a text key in the recipe table, so 2 becomes "2".
std::optional<std::pair<int64_t, int64_t>> ForgeRoutes::recipeOf(const ConfigFiles& config,
                                                                 int64_t equipmentId) {
    const Json& row =
        JsonFields::member(config.table("equipments"), std::to_string(equipmentId).c_str());
    if (!row.is_object()) return std::nullopt;
    const Json& rarity = JsonFields::member(row, "rarity");
    if (!rarity.is_string()) return std::nullopt;
    const std::string type = std::to_string(JsonFields::integer(row, "type"));
    const Json& recipe = JsonFields::member(
        JsonFields::member(config.table("equipmentMerge"), rarity.get<std::string>().c_str()),
        type.c_str());
    if (!recipe.is_object()) return std::nullopt;
    const auto need = [&](const char* key) {
        // A negative need becomes 0, which the bag check passes and forgeTake ignores.
        return std::clamp<int64_t>(JsonFields::integer(recipe, key), 0, BattleFighters::maxValue);
    };
    return std::make_pair(need("1027"), need("1028"));
}

Routes::Reply ForgeRoutes::forge(const ConfigFiles& config, const FormParams& params, Json& state,
                                 int64_t now) {
    const auto equipmentId = ChapterRoutes::integerParam(params, "eqId");
    if (!equipmentId) return fail(Refusal::badParameters);
    // The limit is divided instead of multiplying the id, so an enormous id is refused before the
    // product below could overflow. Equipment 1203 needs map item 120300.
    if (*equipmentId <= 0 || *equipmentId > BattleFighters::maxValue / mapFactor)
        return fail(Refusal::cannotBeForged);
    const auto recipe = recipeOf(config, *equipmentId);
    if (!recipe) return fail(Refusal::cannotBeForged);
    const int64_t mapId = *equipmentId * mapFactor;
    if (forgeHeld(state, mapId) < 1) return fail(Refusal::noForgeMap);
    // Both materials are compared before anything is taken, so a shortage of the second cannot
    // cost the player the map or the first.
    if (forgeHeld(state, material1) < recipe->first || forgeHeld(state, material2) < recipe->second)
        return fail(Refusal::notEnoughForgeMaterials);
    forgeTake(state, mapId, 1, now);
    forgeTake(state, material1, recipe->first, now);
    forgeTake(state, material2, recipe->second, now);
    // No refusal follows from here on, so an id is drawn only for a piece that is really made.
    const int64_t id = NewPlayer::newPieceId(state, "equipments_list");
    Json& pieces = state["equipments_list"];
    // A list that is an array or another kind of value is replaced, because indexing it with a
    // text key would throw.
    if (!pieces.is_object()) pieces = Json::object();
    const int64_t userId = JsonFields::integer(JsonFields::member(state, "user_info"), "userid");
    Json piece =
        NewPlayer::equipmentPiece(config, id, userId, static_cast<int32_t>(*equipmentId), now);
    pieces[std::to_string(id)] = piece;
    Routes::Reply reply;
    reply.data["equipInfo"] = piece;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
