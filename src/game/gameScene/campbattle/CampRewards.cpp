/*
 * Turns the tourney's reward JSON into plain id and count pairs, checking first the list and then
 * each element, and dropping what does not fit without an error.
 */
#include "game/gameScene/campbattle/CampRewards.h"

#include "game/managers/ItemManager.h"
#include "game/tools/Record.h"

namespace game::gameScene::campbattle {

using platform::Json;
using tools::Record;

const Json& CampRewards::list(const Json& value) {
    // Static because the caller gets a reference to it: an array local to the call would be gone
    // by then.
    static const Json empty = Json::array();
    return value.is_array() ? value : empty;
}

std::optional<CampRewards::Entry> CampRewards::entry(const Json& reward) {
    const auto id = Record::idField(reward, "id");
    if (!id) return std::nullopt;
    return Entry{*id, Record::countField(reward, "num")};
}

std::vector<CampRewards::Entry> CampRewards::entries(const Json& rewards) {
    std::vector<Entry> result;
    for (const auto& reward : list(rewards))
        if (auto e = entry(reward)) result.push_back(*e);
    return result;
}

std::string CampRewards::itemName(int32_t id) {
    auto item = managers::ItemManager::gi().getItemConfigVO(id);
    return item ? item->name : std::string();
}

}  // namespace game::gameScene::campbattle
