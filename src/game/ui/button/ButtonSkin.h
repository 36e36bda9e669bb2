#pragma once

#include "engine/textures/Texture.h"

namespace game::ui::button {

// The textures and design size a skin hands to the game button.
struct ButtonSkin {
    platform::Ref<engine::textures::Texture> up;
    platform::Ref<engine::textures::Texture> down;
    platform::Ref<engine::textures::Texture> grayedBtn;
    double btnWidth = 0;
    double btnHeight = 0;
};

}  // namespace game::ui::button
