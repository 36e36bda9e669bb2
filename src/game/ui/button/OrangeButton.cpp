#include "game/ui/button/OrangeButton.h"

#include "game/ui/WidgetAssets.h"

namespace game::ui::button {

ButtonSkin OrangeButton::setTexture() {
    ButtonSkin skin;
    skin.up = WidgetAssets::getButtonUI("u_buttenG01");
    skin.down = skin.up;
    skin.grayedBtn = WidgetAssets::getButtonUI("u_buttenG03");
    skin.btnWidth = 156;
    skin.btnHeight = 74;
    return skin;
}

OrangeButton::OrangeButton(platform::Function click, const std::string& text)
    : GreenButton(setTexture(), std::move(click), text) {}

}  // namespace game::ui::button
