/*
 * Splits a skin between the engine-facing base button and the fields kept for subclasses.
 */
#include "game/ui/button/SkinnedButton.h"

namespace game::ui::button {

SkinnedButton::SkinnedButton(const ButtonSkin& skin, platform::Function click,
                             const std::string& text)
    : tools::BaseButton(skin.up.get(), std::move(click), text, skin.down.get()),
      btnWidth(skin.btnWidth),
      btnHeight(skin.btnHeight),
      up(skin.up),
      down(skin.down) {
    // An inherited member, so it can't stand in the initialiser list above.
    grayedBtn = skin.grayedBtn;
}

}  // namespace game::ui::button
