#pragma once

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace game::gameScene::battle {

// The battle background: the built-in picture at its own size from the top left corner.
class BattleBg : public engine::display::Sprite {
public:
    static constexpr const char* sceneBg = "battleBG_3_png";

    BattleBg();
    PLATFORM_CLASS_NAME("game.gameScene.battle::BattleBg")

    engine::display::Image* bgImg() const { return _bgImg.get(); }

private:
    platform::Ref<engine::display::Image> _bgImg;
};

}  // namespace game::gameScene::battle
