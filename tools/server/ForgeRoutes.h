#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <utility>

namespace tools::server {

// The equipment forge: a forge map (the item of id equipment id x 100) and the recipe's forge
// materials (items 1027 and 1028, by "equipmentMerge" under the equipment's rarity and type)
// make a new piece of that equipment. A refused forge changes nothing.
class ForgeRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t material1 = 1027;
    static constexpr int64_t material2 = 1028;
    static constexpr int64_t mapFactor = 100;

    // "/equipment/mergeEquipment" ("eqId"): "equipInfo", the new piece.
    static Routes::Reply forge(const ConfigFiles& config, const FormParams& params, Json& state,
                               int64_t now);
    // The counts of 1027 and 1028 the recipe of an equipment needs (a missing material
    // needs 0); nothing without a row or a recipe.
    static std::optional<std::pair<int64_t, int64_t>> recipeOf(const ConfigFiles& config,
                                                               int64_t equipmentId);
};

}  // namespace tools::server
