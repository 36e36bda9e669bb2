#pragma once

#include <vector>

#include "engine/display/DisplayObject.h"
#include "game/managers/SkillManager.h"
#include "platform/Value.h"

namespace game::gameScene::skillScene {

// What the skill screens share: the stage width before the stage is known, skill records as
// list items, and where a screen's shared list starts below its own header parts.
class SkillScenes {
public:
    SkillScenes() = delete;

    // Global::stageWidth, or 640 before the stage is measured.
    static double stageWidth();
    static std::vector<platform::Value> values(
        const std::vector<managers::SkillManager::SkillRef>& skills);
    // The top of the shared list: a little below above's bottom edge (above may be null: the
    // list's usual top).
    static double officeListTop(const engine::display::DisplayObject* above);
};

}  // namespace game::gameScene::skillScene
