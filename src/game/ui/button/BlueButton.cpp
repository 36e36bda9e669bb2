/*
 * Supplies SkinnedButton with a pair of pictures and swaps between them as the button is enabled
 * or disabled.
 */
#include "game/ui/button/BlueButton.h"

#include "game/ui/WidgetAssets.h"

namespace game::ui::button {

ButtonSkin BlueButton::setTexture() {
    return ButtonSkin::of("u_buttenH01", "u_buttenG03", 275, 84);
}

BlueButton::BlueButton(platform::Function click, const std::string& text)
    : BlueButton(setTexture(), std::move(click), text) {}

BlueButton::BlueButton(const ButtonSkin& skin, platform::Function click, const std::string& text)
    : SkinnedButton(skin, std::move(click), text) {}

void BlueButton::setEnabled(bool value) {
    mBtnEnabel = value;
    // One picture serves both the up and the down state, so pressing the button does not change
    // its picture.
    const auto texture = WidgetAssets::getButtonUI(value ? "u_buttenH01" : "u_buttenG03");
    setUpState(texture.get());
    setDownState(texture.get());
}

}  // namespace game::ui::button
