#pragma once

#include <string>

#include "engine/display/DisplayObject.h"

namespace game::gameScene::campbattle {

// Traces where a control of the tourney stands on the stage ("target NAME X Y", its centre), so
// that a test driving the program in a window can click it. A control off the stage is not
// traced.
void traceCampTarget(const std::string& name, engine::display::DisplayObject* control);

}  // namespace game::gameScene::campbattle
