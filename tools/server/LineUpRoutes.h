#pragma once

#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>

namespace tools::server {

// Saving the line-up ("/deck/save": "card1" ... "cardN", template ids of owned cards) and the
// skills and equipment one card wears ("/card/save"). The server checks that the player owns
// everything named; a piece worn by another card moves over and that card is reported under
// "wareoff".
class LineUpRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int places = 8;

    static Routes::Reply saveDeck(const FormParams& params, Json& state, int64_t now);
    static Routes::Reply saveCard(const FormParams& params, Json& state, int64_t now);
};

}  // namespace tools::server
