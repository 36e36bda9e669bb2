#pragma once

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace game::gameScene::battle {

// The battle background: the built-in picture at its own size from the top left corner, drawn
// flattened.
class BattleBg : public engine::display::Sprite {
public:
    static constexpr const char* sceneBg = "battleBG_3_png";

    BattleBg();
    PLATFORM_CLASS_NAME("game.gameScene.battle::BattleBg")

    engine::display::Image* bgImg() const { return _bgImg.get(); }
    // Lets the picture (640 x 960, 2.3 MiB) go while no battle shows, and makes it again (a
    // few milliseconds, while a battle loads).
    void releasePicture();
    void showPicture();

private:
    platform::Ref<engine::display::Image> _bgImg;
};

}  // namespace game::gameScene::battle
