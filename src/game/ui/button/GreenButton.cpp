/*
 * Supplies a skin and lets a display object be placed in the middle of the button's contents.
 */
#include "game/ui/button/GreenButton.h"

#include "engine/display/Sprite.h"

namespace game::ui::button {

ButtonSkin GreenButton::setTexture() {
    return ButtonSkin::of("u_buttenA01", "u_buttenA03", 275, 84);
}

GreenButton::GreenButton(platform::Function click, const std::string& text)
    : GreenButton(setTexture(), std::move(click), text) {}

GreenButton::GreenButton(const ButtonSkin& skin, platform::Function click, const std::string& text)
    : SkinnedButton(skin, std::move(click), text) {}

void GreenButton::setTextObject(engine::display::DisplayObject* object) {
    // The object must not be null. It is added first, so the contents' size read below already
    // includes it; 275 wide contents and a 75 wide object give x = 100.
    mContents->addChild(object);
    object->setX((mContents->width() - object->width()) / 2);
    object->setY((mContents->height() - object->height()) / 2);
}

}  // namespace game::ui::button
