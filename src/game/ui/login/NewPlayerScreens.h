#pragma once

#include "engine/display/Sprite.h"
#include "platform/Function.h"

namespace game::ui::login {

// The new player's two screens as the login sequence uses them: the camp and leader-card
// choice, which creates the player and then calls chooseFun, and the opening story, which
// calls endFun when the player has tapped through it. Both go on the given layer.
class NewPlayerScreens {
public:
    NewPlayerScreens() = delete;

    static void chooseCamp(engine::display::Sprite* gameLayer, platform::Function chooseFun);
    static void playStory(engine::display::Sprite* gameLayer, platform::Function endFun);
};

}  // namespace game::ui::login
