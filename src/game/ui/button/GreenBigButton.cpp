#include "game/ui/button/GreenBigButton.h"

#include "game/ui/WidgetAssets.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::ui::button {

ButtonSkin GreenBigButton::setTexture() {
    ButtonSkin skin;
    skin.up = WidgetAssets::getButtonUI("u_buttenB01");
    skin.down = skin.up;
    skin.grayedBtn = WidgetAssets::getButtonUI("u_buttenB03");
    skin.btnWidth = 275;
    skin.btnHeight = 84;
    return skin;
}

GreenBigButton::GreenBigButton(platform::Function click, const std::string& text)
    : GreenBigButton(setTexture(), std::move(click), text) {}

GreenBigButton::GreenBigButton(const ButtonSkin& skin, platform::Function click,
                               const std::string& text)
    : tools::BaseButton(skin.up.get(), std::move(click), text, skin.down.get()),
      btnWidth(skin.btnWidth),
      btnHeight(skin.btnHeight),
      up(skin.up),
      down(skin.down) {
    grayedBtn = skin.grayedBtn;
}

void GreenBigButton::setWidth(double n) {
    const double ratio = n / width();
    setScaleX(scaleX() * ratio);
    setScaleY(scaleY() * ratio);
    platform::trace("w:" + platform::numberToString(width()));
    platform::trace("H:" + platform::numberToString(height()));
}

}  // namespace game::ui::button
