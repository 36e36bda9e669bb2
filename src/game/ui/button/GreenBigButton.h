#pragma once

#include <string>

#include "game/ui/button/SkinnedButton.h"

namespace game::ui::button {

// The game button with the "u_buttenB01" face (275 x 84) and the "u_buttenB03" grey face.
class GreenBigButton : public SkinnedButton {
public:
    explicit GreenBigButton(platform::Function click, const std::string& text = "");
    PLATFORM_CLASS_NAME("game.ui.button::GreenBigButton")

    // Scales the whole button to width n, keeping its proportions, and traces the new size.
    void setWidth(double n) override;

protected:
    GreenBigButton(const ButtonSkin& skin, platform::Function click, const std::string& text);
    static ButtonSkin setTexture();
};

}  // namespace game::ui::button
