/*
 * Supplies the skin of one button kind and makes setting its width scale the height along with it.
 */
#include "game/ui/button/GreenBigButton.h"

namespace game::ui::button {

ButtonSkin GreenBigButton::setTexture() {
    return ButtonSkin::of("u_buttenB01", "u_buttenB03", 275, 84);
}

GreenBigButton::GreenBigButton(platform::Function click, const std::string& text)
    : GreenBigButton(setTexture(), std::move(click), text) {}

// A subclass can pass a skin of its own here and keep the proportional width.
GreenBigButton::GreenBigButton(const ButtonSkin& skin, platform::Function click,
                               const std::string& text)
    : SkinnedButton(skin, std::move(click), text) {}

void GreenBigButton::setWidth(double n) {
    ButtonSkin::fitWidth(this, n);
}

}  // namespace game::ui::button
