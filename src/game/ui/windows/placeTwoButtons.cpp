#include "game/ui/windows/placeTwoButtons.h"

#include <algorithm>

namespace game::ui::windows {

void placeTwoButtons(engine::display::DisplayObject* left, engine::display::DisplayObject* right,
                     double width) {
    const double leftWidth = left->width(), rightWidth = right->width();
    double margin = 100;
    if (width - 2 * margin - leftWidth - rightWidth < 20)
        margin = std::max(0.0, (width - leftWidth - rightWidth - 20) / 2);
    left->setX(margin);
    right->setX(width - rightWidth - margin);
}

}  // namespace game::ui::windows
