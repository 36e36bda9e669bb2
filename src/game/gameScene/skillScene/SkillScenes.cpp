/*
 * Small helpers that give the skill screens their stage width, list values and list position.
 */
#include "game/gameScene/skillScene/SkillScenes.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/skillScene/list/CardList.h"

namespace game::gameScene::skillScene {

double SkillScenes::stageWidth() {
    return Global::stageWidth;
}

std::vector<platform::Value> SkillScenes::values(
    const std::vector<managers::SkillManager::SkillRef>& skills) {
    std::vector<platform::Value> result;
    result.reserve(skills.size());
    for (const auto& skill : skills) result.emplace_back(skill);
    return result;
}

double SkillScenes::officeListTop(const engine::display::DisplayObject* above) {
    if (!above) return list::CardList::DEFAULT_TOP;
    // Rounds the bottom edge up to a whole pixel before adding the gap: a part ending at 180.2
    // gives 181 + 4 = 185.
    return std::ceil(above->y() + above->height()) + 4;
}

}  // namespace game::gameScene::skillScene
