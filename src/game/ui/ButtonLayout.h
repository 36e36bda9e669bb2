#pragma once

#include <cstdint>

#include "engine/display/DisplayObject.h"

namespace game::ui {

// Places action buttons on a panel: one, two or three along its bottom, or one at its top right
// corner, by fixed offsets.
class ButtonLayout {
public:
    ButtonLayout() = delete;

    static constexpr int32_t sceneCY = -60;
    static constexpr int32_t popCY = 130;
    static constexpr int32_t popCDY = 50;

    using DisplayObject = engine::display::DisplayObject;

    static void layoutOneButton(DisplayObject* oneBtn, DisplayObject* content, int32_t offsetY = 0);
    static void layoutTowButton(DisplayObject* oneBtn, DisplayObject* twoBtn,
                                DisplayObject* content, int32_t offsetY = 0);
    static void layoutThreeButton(DisplayObject* oneBtn, DisplayObject* twoBtn,
                                  DisplayObject* threeBtn, DisplayObject* content,
                                  int32_t offsetY = 0);
    // twoBtn is not moved.
    static void layoutRightUpButton(DisplayObject* oneBtn, DisplayObject* twoBtn, int32_t contentW,
                                    int32_t offsetY = 0);
};

}  // namespace game::ui
