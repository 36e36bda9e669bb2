/*
 * Supplies the skin of one button kind and turns its width setter into a proportional scaling.
 */
#include "game/ui/button/CloseButton.h"

namespace game::ui::button {

ButtonSkin CloseButton::setTexture() {
    return ButtonSkin::of("u_buttenF01", "u_buttenF03", 275, 84);
}

// The static setTexture can run here because it needs no constructed button.
CloseButton::CloseButton(platform::Function click, const std::string& text)
    : CloseButton(setTexture(), std::move(click), text) {}

CloseButton::CloseButton(const ButtonSkin& skin, platform::Function click, const std::string& text)
    : SkinnedButton(skin, std::move(click), text) {}

void CloseButton::setWidth(double n) {
    ButtonSkin::fitWidth(this, n);
}

}  // namespace game::ui::button
