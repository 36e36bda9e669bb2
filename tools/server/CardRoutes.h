#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tools::server {

// The card office's routes: summoning a card from its fragments ("/card/shadow_recruit"), the
// preview of an inheritance ("/card/checkLevel") and the inheritance itself ("/card/inherit"),
// where one card (the slave) is fed into another (the master). Ids are strict decimal integers
// checked against the player's state; a refusal changes nothing.
class CardRoutes {
public:
    using Json = nlohmann::ordered_json;

    // The two inheritance medicines: the slave's whole experience, or 70 percent of it; without
    // a medicine held the master gets half.
    static constexpr int64_t highMedicine = 1010;
    static constexpr int64_t commonMedicine = 1011;
    static constexpr int64_t highRate = 100;
    static constexpr int64_t commonRate = 70;
    static constexpr int64_t plainRate = 50;

    static Routes::Reply shadowRecruit(const ConfigFiles& config, const FormParams& params,
                                       Json& state, int64_t now);
    static Routes::Reply checkLevel(const ConfigFiles& config, const FormParams& params,
                                    const Json& state, int64_t now);
    static Routes::Reply inherit(const ConfigFiles& config, const FormParams& params, Json& state,
                                 int64_t now);

    // A whole number from 1 up written in plain decimal digits (no sign, no spaces), else none.
    static std::optional<int64_t> parseId(const std::string& text);
    // The fragments a card of the template needs to be summoned ("card_merge" "recruit" of its
    // rarity), or 0 when the table has no such need.
    static int64_t recruitNeed(const ConfigFiles& config, int64_t cardId);
    // A card number that no card of the player has had: cards leave by inheritance, and the
    // highest number handed out is kept in the state.
    static int64_t newCid(Json& state);
};

}  // namespace tools::server
