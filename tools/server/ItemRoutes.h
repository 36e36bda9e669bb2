#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "PlayerStore.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

// The shop, the bag and renaming, on the player's stored items ("user_items"). The shop lists
// the items baseConfig "shop" lists and sells them (1012 never: the client's row says it is not
// open) for their "money" in silver, and each gift pack
// (items of type 12, their contents in "data") once ("bought_packs"). A box opens with one of its
// keys and a key with one of its boxes, both taken; opening gives gold ("mustcoin") and items
// drawn from the seed, the player, the item and the player's count of uses of it
// ("item_uses"), granted through RewardGrant. 1009, 1025 and 1026 add experience, energy and
// power; the items used in other screens (1010, 1011, 1013, 1029, type 9) are refused here.
// Renaming takes one 1013 and a name valid as at creation that no other player holds. Every
// refusal changes nothing.
class ItemRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t maxCount = 999;
    // The boxes (or keys) one use may open at a VIP level: the VIP gate "open_items" (10 from
    // VIP 3, 100 from VIP 5 in the generated table), at least 1.
    static int64_t openAtOnce(const ConfigFiles& config, int64_t vipLevel);
    static constexpr int64_t notSold = 1012;
    static constexpr int64_t renameCard = 1013;
    static constexpr size_t maxNameUnits = 7;
    static constexpr int64_t expPerBook = 100;
    static constexpr int64_t energyPerPotion = 10;
    static constexpr int64_t powerPerPotion = 4;

    ItemRoutes(PlayerStore& store, const ConfigFiles& config, uint64_t seed);

    // One route for the player userId whose stored state is state; nothing for a route not
    // served here. A reply with errno 0 has saved the state.
    std::optional<Routes::Reply> handle(const std::string& route, const FormParams& params,
                                        int64_t userId, Json& state, int64_t now);
    static const std::vector<std::string>& routes();
    // The other item of a box pair (a box's key, a key's box); 0 for an id in none.
    static int64_t linkOf(int64_t itemId);

private:
    Routes::Reply shopItems(Json& state, int64_t now);
    Routes::Reply buyItem(const FormParams& params, int64_t userId, Json& state, int64_t now);
    Routes::Reply useItem(const FormParams& params, int64_t userId, Json& state, int64_t now);
    Routes::Reply changeName(const FormParams& params, int64_t userId, Json& state, int64_t now);
    // The rewards of opening count of an item: "award_info" and "mustcoin", granted.
    Json open(Json& state, int64_t itemId, int64_t count, int64_t now);
    // In baseConfig "shop" with a row of the items table; sold when listed and not 1012.
    bool listed(int64_t itemId) const;
    bool sold(int64_t itemId) const;

    PlayerStore& _store;
    const ConfigFiles& _config;
    uint64_t _seed;
};

}  // namespace tools::server
