#pragma once

#include "engine/display/Sprite.h"
#include "platform/Function.h"

namespace game::net {

// The new player's screens as the login sees them: the camp and leader-card choice, which
// creates the player and then calls chooseFun, and the opening story, which calls endFun at its
// end. Both are shown on the game layer. With none installed the login uses the game's own
// (ui::login::NewPlayerScreens); tests install doubles.
class INewPlayerFlow {
public:
    virtual ~INewPlayerFlow() = default;

    virtual void chooseCamp(engine::display::Sprite* gameLayer, platform::Function chooseFun) = 0;
    virtual void playStory(engine::display::Sprite* gameLayer, platform::Function endFun) = 0;

    static INewPlayerFlow* current() { return sCurrent; }
    static void install(INewPlayerFlow* flow) { sCurrent = flow; }

private:
    static inline INewPlayerFlow* sCurrent = nullptr;
};

}  // namespace game::net
