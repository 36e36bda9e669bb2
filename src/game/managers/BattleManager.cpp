#include "game/managers/BattleManager.h"

#include <algorithm>
#include <string>

#include "game/RunState.h"
#include "platform/Trace.h"

namespace game::managers {

void BattleManager::setBattleCardData(const Json& units, bool isSelf) {
    Fighters fighters;
    if (units.is_array()) {
        fighters.reserve(units.size());
        for (const auto& entry : units)
            fighters.push_back(platform::make<model::BattleCardVO>(entry));
    }
    (isSelf ? selfCards : rivalCards) = std::move(fighters);
}

void BattleManager::saveFailCardIdx(int32_t index, bool isSelf) {
    platform::trace((isSelf ? "====self====>" : "====rival====>") + std::to_string(index));
    auto& list = isSelf ? sfailCardIdxs : rfailCardIdxs;
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}

void BattleManager::reset() {
    selfCards.clear();
    rivalCards.clear();
    sfailCardIdxs.clear();
    rfailCardIdxs.clear();
}

namespace {
const RunState::Entry battleManagerRunState{RunState::Part::Services, &BattleManager::reset};
}  // namespace

}  // namespace game::managers
