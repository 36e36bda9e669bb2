#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>

namespace tools::server {

// Potential training ("/card/train", "/card/train_confirm"), breakthrough with fragments
// ("/card/shadow_breach"), the handbook ("/user/handbook") and the line-up another player is
// shown. A training run spends one potential medicine (item 1029), a thorough one also one
// silver; its result waits under "card_train" "pending" until it is kept. The handbook is kept
// under "handbook": every card, equipment and skill template the player has held, noted before
// each request is handled.
class CardTrainRoutes {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int64_t medicineId = 1029;

    static Routes::Reply train(uint64_t seed, const FormParams& params, Json& state, int64_t now);
    static Routes::Reply confirm(const ConfigFiles& config, Json& state, int64_t now);
    static Routes::Reply breach(const ConfigFiles& config, const FormParams& params, Json& state,
                                int64_t now);
    static Routes::Reply handbook(const Json& state, int64_t now);

    // Adds the templates the player holds now to the handbook; true when it grew.
    static bool noteHoldings(Json& state);
    // The records of the line-up's cards, in place order.
    static Json lineUpCards(const Json& state);
};

}  // namespace tools::server
