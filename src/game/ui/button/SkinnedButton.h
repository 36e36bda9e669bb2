#pragma once

#include <string>

#include "game/tools/BaseButton.h"
#include "game/ui/button/ButtonSkin.h"

namespace game::ui::button {

// A game button dressed in a skin: its faces and design size are kept for the subclasses.
class SkinnedButton : public tools::BaseButton {
public:
    PLATFORM_CLASS_NAME("game.ui.button::SkinnedButton")

    double btnWidth = 0;
    double btnHeight = 0;
    double superHeight = 84;
    platform::Ref<engine::textures::Texture> up;
    platform::Ref<engine::textures::Texture> down;

protected:
    SkinnedButton(const ButtonSkin& skin, platform::Function click, const std::string& text);
};

}  // namespace game::ui::button
