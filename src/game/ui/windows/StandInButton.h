#pragma once

#include <string>

#include "engine/display/Button.h"
#include "platform/Function.h"

namespace game::ui::windows {

// The popups' big green button and close cross until the game's skinned buttons are in: the
// engine's button on the button atlas's face (a plain 275 x 84 or 54 x 54 face when the atlas has
// none), calling one callback without arguments on a tap.
class StandInButton : public engine::display::Button {
public:
    static constexpr const char* BIG_FACE = "u_buttenB01";
    static constexpr const char* CLOSE_FACE = "u_buttenF01";

    StandInButton(const char* face, platform::Function click, const std::string& text = "");
    PLATFORM_CLASS_NAME("game.ui.windows::StandInButton")

    double btnWidth = 0;
    double btnHeight = 0;

private:
    void onTriggered();

    platform::Function mClick;
};

}  // namespace game::ui::windows
