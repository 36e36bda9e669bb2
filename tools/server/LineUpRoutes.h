#pragma once

#include "ConfigFiles.h"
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

    // The places a player of the level may fill, as the line-up screens open them: the "num" of
    // the last row of baseConfig "addCardLv" whose "lv" the level reaches (1 .. places; all of
    // them when the table has no row).
    static int placesAt(const ConfigFiles& config, int64_t level);

    // extraPlaces: places beyond the level's (the tutorial puts the card it draws in one).
    static Routes::Reply saveDeck(const ConfigFiles& config, const FormParams& params, Json& state,
                                  int64_t now, int extraPlaces = 0);
    static Routes::Reply saveCard(const ConfigFiles& config, const FormParams& params, Json& state,
                                  int64_t now);
};

}  // namespace tools::server
