#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/textures/Texture.h"

namespace game::ui::button {

// The textures and design size a skin hands to the game button.
struct ButtonSkin {
    platform::Ref<engine::textures::Texture> up;
    platform::Ref<engine::textures::Texture> down;
    platform::Ref<engine::textures::Texture> grayedBtn;
    double btnWidth = 0;
    double btnHeight = 0;

    // The button atlas's face (as normal and pressed texture) and grey face, and the size.
    static ButtonSkin of(const char* face, const char* grey, double width, double height);
    // Scales the button to that width, keeping its proportions, and traces its new size.
    static void fitWidth(engine::display::DisplayObject* button, double width);
};

}  // namespace game::ui::button
