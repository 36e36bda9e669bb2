#include "game/ui/button/GreenButton.h"

#include "engine/display/Sprite.h"
#include "game/ui/WidgetAssets.h"

namespace game::ui::button {

ButtonSkin GreenButton::setTexture() {
    ButtonSkin skin;
    skin.up = WidgetAssets::getButtonUI("u_buttenA01");
    skin.down = skin.up;
    skin.grayedBtn = WidgetAssets::getButtonUI("u_buttenA03");
    skin.btnWidth = 275;
    skin.btnHeight = 84;
    return skin;
}

GreenButton::GreenButton(platform::Function click, const std::string& text)
    : GreenButton(setTexture(), std::move(click), text) {}

GreenButton::GreenButton(const ButtonSkin& skin, platform::Function click, const std::string& text)
    : tools::BaseButton(skin.up.get(), std::move(click), text, skin.down.get()),
      btnWidth(skin.btnWidth),
      btnHeight(skin.btnHeight),
      up(skin.up),
      down(skin.down) {
    grayedBtn = skin.grayedBtn;
}

void GreenButton::setTextObject(engine::display::DisplayObject* object) {
    mContents->addChild(object);
    object->setX((mContents->width() - object->width()) / 2);
    object->setY((mContents->height() - object->height()) / 2);
}

}  // namespace game::ui::button
