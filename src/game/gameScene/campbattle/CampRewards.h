#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace game::gameScene::campbattle {

// The tourney's reward data as the list reply hands it over ("rank_reward" groups and the
// "camp_reward" list): a list that is no array counts as empty, and an entry counts only when
// its "id" is an integer (a numeric text included).
class CampRewards {
public:
    struct Entry {
        int32_t id = 0;
        int32_t num = 0;
    };

    // The value when it is an array, else an empty one.
    static const platform::Json& list(const platform::Json& value);
    static std::optional<Entry> entry(const platform::Json& reward);
    // The entries of a list with an integer id, in order.
    static std::vector<Entry> entries(const platform::Json& rewards);
    // The item's name in the item table, empty when the table lacks it.
    static std::string itemName(int32_t id);
};

}  // namespace game::gameScene::campbattle
