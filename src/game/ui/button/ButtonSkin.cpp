/*
 * Builds button skins from atlas names and rescales finished buttons to a wanted width.
 */
#include "game/ui/button/ButtonSkin.h"

#include "game/ui/WidgetAssets.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::ui::button {

ButtonSkin ButtonSkin::of(const char* face, const char* grey, double width, double height) {
    ButtonSkin skin;
    skin.up = WidgetAssets::getButtonUI(face);
    skin.down = skin.up;
    skin.grayedBtn = WidgetAssets::getButtonUI(grey);
    skin.btnWidth = width;
    skin.btnHeight = height;
    return skin;
}

void ButtonSkin::fitWidth(engine::display::DisplayObject* button, double width) {
    // Measured before either scale changes and multiplied into the present scales, so repeated
    // fits do not pile up: 275 wide fitted to 550 doubles both scales, fitted back to 275 halves
    // them. The button needs a non-zero width.
    const double ratio = width / button->width();
    button->setScaleX(button->scaleX() * ratio);
    button->setScaleY(button->scaleY() * ratio);
    platform::trace("w:" + platform::numberToString(button->width()));
    platform::trace("H:" + platform::numberToString(button->height()));
}

}  // namespace game::ui::button
