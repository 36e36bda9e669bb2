#pragma once

#include "engine/display/Sprite.h"
#include "game/net/INewPlayerFlow.h"
#include "platform/Function.h"

namespace game::ui::login {

// The new player's two screens as the login sequence uses them: the camp and leader-card
// choice, which creates the player and then calls chooseFun, and the opening story, which
// calls endFun when the player has tapped through it. Both go on the given layer. The login
// uses these unless another flow is installed (tests).
class NewPlayerScreens : public net::INewPlayerFlow {
public:
    static NewPlayerScreens& gi();

    void chooseCamp(engine::display::Sprite* gameLayer, platform::Function chooseFun) override;
    void playStory(engine::display::Sprite* gameLayer, platform::Function endFun) override;
};

}  // namespace game::ui::login
