/*
 * Measures a control in stage coordinates and traces its centre in whole numbers.
 */
#include "game/gameScene/campbattle/CampTarget.h"

#include <cmath>

#include "platform/Trace.h"

namespace game::gameScene::campbattle {

void traceCampTarget(const std::string& name, engine::display::DisplayObject* control) {
    if (!control || !control->stage()) return;
    const auto bounds = control->getBounds(control->stage());
    // A control at x 100 with width 51 has its centre at 125.5, which lround traces as 126.
    platform::testTrace("target " + name + " " +
                        std::to_string(std::lround(bounds.x + bounds.width / 2)) + " " +
                        std::to_string(std::lround(bounds.y + bounds.height / 2)));
}

}  // namespace game::gameScene::campbattle
