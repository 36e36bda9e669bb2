#pragma once

#include <string>

#include "game/ui/button/SkinnedButton.h"

namespace game::ui::button {

// The game button with the "u_buttenA01" face (275 x 84) and the "u_buttenA03" grey face.
class GreenButton : public SkinnedButton {
public:
    explicit GreenButton(platform::Function click, const std::string& text = "");
    PLATFORM_CLASS_NAME("game.ui.button::GreenButton")

    // Adds the object to the button's contents and centres it there.
    void setTextObject(engine::display::DisplayObject* object);

protected:
    GreenButton(const ButtonSkin& skin, platform::Function click, const std::string& text);
    static ButtonSkin setTexture();
};

}  // namespace game::ui::button
