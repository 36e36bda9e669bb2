/*
 * Hands out the two screens of the new player flow, placing each on the caller's layer and storing
 * the callback it runs at its end.
 */
#include "game/ui/login/NewPlayerScreens.h"

#include "game/gameScene/novice/StorylinePan.h"
#include "game/ui/login/ChooseCampPan.h"

namespace game::ui::login {

NewPlayerScreens& NewPlayerScreens::gi() {
    static NewPlayerScreens screens;
    return screens;
}

void NewPlayerScreens::chooseCamp(engine::display::Sprite* gameLayer,
                                  platform::Function chooseFun) {
    // A screen already held is reused, and its chooseFun replaced.
    auto* pan = ChooseCampPan::gi();
    if (gameLayer) gameLayer->addChild(pan);
    pan->chooseFun = std::move(chooseFun);
}

void NewPlayerScreens::playStory(engine::display::Sprite* gameLayer, platform::Function endFun) {
    auto* story = gameScene::novice::StorylinePan::gi();
    if (gameLayer) gameLayer->addChild(story);
    story->endFun = std::move(endFun);
}

}  // namespace game::ui::login
