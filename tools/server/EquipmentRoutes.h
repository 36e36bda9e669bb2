#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

// The equipment office's routes: selling pieces that no card wears ("/equipment/sale") and
// strengthening a piece by one step or quickly by up to ten ("/equipment/upLevel"). A refusal
// changes nothing.
class EquipmentRoutes {
public:
    using Json = nlohmann::ordered_json;

    // At most this many pieces in one sale.
    static constexpr size_t maxSale = 200;
    // A piece is strengthened up to the player's level + this.
    static constexpr int64_t levelAbovePlayer = 10;
    // Steps of a quick strengthening at most.
    static constexpr int64_t quickSteps = 10;

    // The ids of a sale: decimal ids from 1 joined by "," ("12,57"), none empty or twice, at
    // most maxSale; anything else is none.
    static std::optional<std::vector<int64_t>> parseIdList(const std::string& text);

    // "id": the list. Every piece must be the player's and worn by no card; silver grows by
    // their "salePrice" and they go. Reply "salePrice" (the total) and the common part.
    static Routes::Reply sale(const FormParams& params, Json& state, int64_t now);
    // "id" and "type" (absent or "quick"). A step costs the piece's "upgradePrice" in gold.
    // Reply "equipment_info" (the piece after) and the common part.
    static Routes::Reply upLevel(const ConfigFiles& config, const FormParams& params, Json& state,
                                 int64_t now);
};

}  // namespace tools::server
