#include "game/ui/button/GreenButton.h"

#include "engine/display/Sprite.h"

namespace game::ui::button {

ButtonSkin GreenButton::setTexture() {
    return ButtonSkin::of("u_buttenA01", "u_buttenA03", 275, 84);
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
