/*
 * One margin serves both edges, so the pair stays symmetric even when the buttons differ in width.
 */
#include "game/ui/windows/placeTwoButtons.h"

#include <algorithm>

namespace game::ui::windows {

void placeTwoButtons(engine::display::DisplayObject* left, engine::display::DisplayObject* right,
                     double width) {
    const double rightWidth = right->width();
    const double margin = twoButtonMargin(width, left->width(), rightWidth);
    left->setX(margin);
    right->setX(width - rightWidth - margin);
}

double twoButtonMargin(double width, double leftWidth, double rightWidth) {
    double margin = 100;
    // Width 400 with two 150 buttons leaves -100, so the margin becomes (400 - 300 - 20) / 2 = 40.
    if (width - 2 * margin - leftWidth - rightWidth < 20)
        margin = std::max(0.0, (width - leftWidth - rightWidth - 20) / 2);
    return margin;
}

}  // namespace game::ui::windows
