#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace game::gameScene::store::recruit {

// The two recruitment replies read into checked values. Numbers are whole and never negative;
// card ids must be known to the card table (`known`), else the entry is left out.
struct RecruitReply {
    using Known = std::function<bool(int32_t cardId)>;

    // One tier of "/card/getRecruitData"; a record that is no object counts as empty.
    struct Tier {
        int32_t freeTimes = 0;
        int32_t cooldown = 0;
        // The tier's gift card, when it names a known card.
        std::optional<int32_t> activity;
        int32_t first = 0;
    };
    struct Tiers {
        Tier tiers[3];
    };

    // One entry of "new_cards".
    struct Drawn {
        int32_t cardId = 0;
        int32_t amount = 0;
        std::string type;  // "card", "shadow" or what the reply says
    };
    // The bonus of a paid draw: the ring's card ids and the won card.
    struct Gift {
        std::vector<int32_t> ids;
        int32_t cardId = 0;
        int32_t amount = 0;
    };
    // "/card/recruit".
    struct Draw {
        std::vector<Drawn> cards;
        // "card_info" when it is an object of a known card.
        std::optional<platform::Json> cardInfo;
        std::optional<Gift> gift;
        std::optional<int32_t> cooldown;
        std::optional<int32_t> costMoney;
    };

    // A number as a whole, non-negative int32 (texts of numbers read as numbers); 0 otherwise.
    static int32_t count(const platform::Json& value);
    static Tiers readTiers(const platform::Json& data, const Known& known);
    static Draw readDraw(const platform::Json& data, const Known& known);
    // Known to the card manager's table.
    static bool knownCard(int32_t cardId);
};

}  // namespace game::gameScene::store::recruit
