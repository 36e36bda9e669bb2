#pragma once

#include <string>

#include "game/ui/button/SkinnedButton.h"

namespace game::ui::button {

// The game button with the "u_buttenF01" face (275 x 84) and the "u_buttenF03" grey face.
class CloseButton : public SkinnedButton {
public:
    explicit CloseButton(platform::Function click, const std::string& text = "");
    PLATFORM_CLASS_NAME("game.ui.button::CloseButton")

    // Scales the whole button to width n, keeping its proportions, and traces the new size.
    void setWidth(double n) override;

protected:
    CloseButton(const ButtonSkin& skin, platform::Function click, const std::string& text);
    static ButtonSkin setTexture();
};

}  // namespace game::ui::button
