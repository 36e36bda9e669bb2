#pragma once

#include <string>

#include "game/ui/button/SkinnedButton.h"

namespace game::ui::button {

// The game button with the "u_buttenH01" face (275 x 84) and the "u_buttenG03" grey face.
class BlueButton : public SkinnedButton {
public:
    explicit BlueButton(platform::Function click, const std::string& text = "");
    PLATFORM_CLASS_NAME("game.ui.button::BlueButton")

    // Shows the blue face (true) or the grey one (false) as normal and pressed texture; the
    // button stays tappable, and the screen reads `btnEnabel` in its callback. The engine
    // button's enabled state is reached through `BaseButton::setEnabled`.
    void setEnabled(bool value);
    bool btnEnabel() const { return mBtnEnabel; }

protected:
    BlueButton(const ButtonSkin& skin, platform::Function click, const std::string& text);
    static ButtonSkin setTexture();

private:
    bool mBtnEnabel = false;
};

}  // namespace game::ui::button
