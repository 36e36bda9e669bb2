#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/TextureAtlas.h"
#include "game/gameScene/battle/BattleGeneration.h"
#include "platform/Function.h"

namespace game::gameScene::battle {

// The banner before each round: a line slides in from the left and the round's title from the
// right (0.5 s), the title waits (0.5 s) and fades (0.2 s), and the "fight" picture drops in
// large and settles (0.5 s); then the callback runs and the banner rests again (all hidden,
// line and title off the stage's edges, the title opaque).
//
// Only the last start reaches the callback: a start replaces the running banner's tweens and
// moves its generation on. `stop` ends a running banner without its callback (a skip).
class EnterField : public engine::display::Sprite {
public:
    static constexpr double LINE_WIDTH = 540;
    static constexpr double TITLE_WIDTH = 406;
    static constexpr double FIGHT_WIDTH = 442;

    explicit EnterField(engine::textures::TextureAtlas* atlas);
    PLATFORM_CLASS_NAME("game.gameScene.battle::EnterField")

    virtual void setActRound(int32_t round, platform::Function endFun);
    virtual void onEnd();
    // Shows or hides the line, the title and the "fight" picture, not the banner itself (whose
    // own visibility is the display object's).
    virtual void setPartsVisible(bool value);
    // Ends a running banner without its callback and puts it to rest.
    void stop();
    bool running() const { return static_cast<bool>(_endFun); }

    engine::display::Image* bottom() const { return _bottom.get(); }
    engine::display::Image* roundImg() const { return _roundImg.get(); }
    engine::display::Image* fightImg() const { return _fightImg.get(); }

    void dispose() override;

private:
    void onShow();
    void onNext();
    void rest();
    void killTweens();

    platform::Ref<engine::textures::TextureAtlas> _textur;
    platform::Ref<engine::display::Image> _bottom;
    platform::Ref<engine::display::Image> _roundImg;
    platform::Ref<engine::display::Image> _fightImg;
    platform::Function _endFun;
    BattleGeneration _generation;
};

}  // namespace game::gameScene::battle
