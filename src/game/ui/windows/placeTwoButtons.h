#pragma once

#include "engine/display/DisplayObject.h"

namespace game::ui::windows {

// Places two buttons side by side on a window `width` wide by their drawn widths: 100 from the
// edges, or, where that would make them meet (a narrow window or wide buttons), moved out
// symmetrically until 20 lie between them. Their y is left alone.
void placeTwoButtons(engine::display::DisplayObject* left, engine::display::DisplayObject* right,
                     double width);
// The distance of each button from its edge when two buttons of these widths are placed.
double twoButtonMargin(double width, double leftWidth, double rightWidth);

}  // namespace game::ui::windows
