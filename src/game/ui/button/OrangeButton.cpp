/*
 * Passes its own skin to the green button's protected constructor, so the green textures are not
 * looked up.
 */
#include "game/ui/button/OrangeButton.h"

namespace game::ui::button {

ButtonSkin OrangeButton::setTexture() {
    return ButtonSkin::of("u_buttenG01", "u_buttenG03", 156, 74);
}

OrangeButton::OrangeButton(platform::Function click, const std::string& text)
    : GreenButton(setTexture(), std::move(click), text) {}

}  // namespace game::ui::button
