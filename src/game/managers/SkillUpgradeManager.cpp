/*
 * Answers cost and rate questions by following nested keys through a copy of the config table, and
 * gives 0 when a key on the way is missing. The copy is taken when the instance is made, so the
 * config must be loaded before the first gi(), and later changes to it show only after a reset.
 */
#include "game/managers/SkillUpgradeManager.h"

#include <string>

#include "game/tools/Config.h"
#include "game/tools/Record.h"

namespace game::managers {
namespace {

using platform::Json;
using tools::Record;

platform::Ref<SkillUpgradeManager>& skillUpgradeManagerInstance() {
    static platform::Ref<SkillUpgradeManager> single;
    return single;
}

// The result points into the table passed in and lives no longer than it does.
const Json* path(const Json& table, std::initializer_list<std::string_view> keys) {
    const Json* at = &table;
    for (std::string_view key : keys) {
        at = Record::member(*at, key);
        if (!at) return nullptr;
    }
    return at;
}

}  // namespace

SkillUpgradeManager& SkillUpgradeManager::gi() {
    auto& single = skillUpgradeManagerInstance();
    if (!single) single = platform::Ref<SkillUpgradeManager>::adopt(new SkillUpgradeManager());
    return *single;
}

const RunState::Entry SkillUpgradeManager::runState{
    RunState::Part::Services, [] { skillUpgradeManagerInstance() = nullptr; }};

SkillUpgradeManager::SkillUpgradeManager() : _skillUpgrade(tools::Config::gi().skill_level) {}

int32_t SkillUpgradeManager::getSkillUpCost(std::string_view rarity, int32_t level) const {
    // Levels are text keys in the table: level 3 of rarity "A" is read at "type", "A", "3".
    const std::string levelKey = std::to_string(level);
    const Json* entry = path(_skillUpgrade, {"type", rarity, levelKey});
    return entry ? Record::intField(*entry, "cost") : 0;
}

int32_t SkillUpgradeManager::getSkillSuccPer(std::string_view rarity,
                                             std::string_view fedRarity) const {
    const Json* rate = path(_skillUpgrade, {"rate", rarity, fedRarity});
    return rate ? Record::intValue(*rate) : 0;
}

}  // namespace game::managers
