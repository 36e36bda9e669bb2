#pragma once

#include <string>

#include "game/tools/BaseButton.h"
#include "game/ui/button/ButtonSkin.h"

namespace game::ui::button {

// The game button with the "u_buttenH01" face (275 x 84) and the "u_buttenG03" grey face.
class BlueButton : public tools::BaseButton {
public:
    explicit BlueButton(platform::Function click, const std::string& text = "");
    PLATFORM_CLASS_NAME("game.ui.button::BlueButton")

    // Shows the blue face (true) or the grey one (false) as normal and pressed texture; the
    // button stays tappable, and the screen reads `btnEnabel` in its callback. The engine
    // button's enabled state is reached through `BaseButton::setEnabled`.
    void setEnabled(bool value);
    bool btnEnabel() const { return mBtnEnabel; }

    double btnWidth = 0;
    double btnHeight = 0;
    double superHeight = 84;
    platform::Ref<engine::textures::Texture> up;
    platform::Ref<engine::textures::Texture> down;

protected:
    BlueButton(const ButtonSkin& skin, platform::Function click, const std::string& text);
    static ButtonSkin setTexture();

private:
    bool mBtnEnabel = false;
};

}  // namespace game::ui::button
