#pragma once

#include <cstdint>
#include <string_view>

#include "game/RunState.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// The cost and success rate of a skill upgrade, from the "skill_level" table as it was when the
// instance was made.
class SkillUpgradeManager : public platform::Object {
public:
    static SkillUpgradeManager& gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("managers::SkillUpgradeManager")

    // "cost" of "type"[rarity][level].
    int32_t getSkillUpCost(std::string_view rarity, int32_t level) const;
    // "rate"[rarity][fedRarity], in percent.
    int32_t getSkillSuccPer(std::string_view rarity, std::string_view fedRarity) const;

private:
    SkillUpgradeManager();
    platform::Json _skillUpgrade;
};

}  // namespace game::managers
