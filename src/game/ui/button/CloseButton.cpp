#include "game/ui/button/CloseButton.h"

namespace game::ui::button {

ButtonSkin CloseButton::setTexture() {
    return ButtonSkin::of("u_buttenF01", "u_buttenF03", 275, 84);
}

CloseButton::CloseButton(platform::Function click, const std::string& text)
    : CloseButton(setTexture(), std::move(click), text) {}

CloseButton::CloseButton(const ButtonSkin& skin, platform::Function click, const std::string& text)
    : tools::BaseButton(skin.up.get(), std::move(click), text, skin.down.get()),
      btnWidth(skin.btnWidth),
      btnHeight(skin.btnHeight),
      up(skin.up),
      down(skin.down) {
    grayedBtn = skin.grayedBtn;
}

void CloseButton::setWidth(double n) {
    ButtonSkin::fitWidth(this, n);
}

}  // namespace game::ui::button
