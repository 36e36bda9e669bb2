#pragma once

#include <string>

#include "game/ui/button/GreenButton.h"

namespace game::ui::button {

// The green button's behaviour with the "u_buttenG01" face (156 x 74) and the "u_buttenG03" grey
// face.
class OrangeButton : public GreenButton {
public:
    explicit OrangeButton(platform::Function click, const std::string& text = "");
    PLATFORM_CLASS_NAME("game.ui.button::OrangeButton")

protected:
    static ButtonSkin setTexture();
};

}  // namespace game::ui::button
