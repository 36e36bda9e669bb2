#pragma once

#include "engine/display/Sprite.h"
#include "platform/Function.h"
#include "vex/anim/display/AnimMovieClip.h"

namespace game::gameScene::battle::result {

// The finale's clash: two balls of the animation assets ("selfBall", "rivalBall") looping from
// their label "first" while the stage runs at 24 frames a second. A ball the assets lack is
// traced and left out; the frame rate still drops and comes back.
class ResultDuiAnim : public engine::display::Sprite {
public:
    using Clip = vex::anim::display::AnimMovieClip;
    static constexpr double CLASH_FRAME_RATE = 24;
    static constexpr double FRAME_RATE = 60;

    explicit ResultDuiAnim(platform::Function callFun = nullptr);
    PLATFORM_CLASS_NAME("game.gameScene.battle.result::ResultDuiAnim")

    virtual void playDuiAnim();
    // Stops the balls, takes them off and brings the frame rate back; safe to call twice.
    virtual void destory();
    void dispose() override;

    Clip* selfBall() const { return _selfBall.get(); }
    Clip* rivalBall() const { return _rivalBalll.get(); }
    bool playing() const { return _playing; }

private:
    static void setStageFrameRate(double rate);

    platform::Ref<Clip> _selfBall;
    platform::Ref<Clip> _rivalBalll;
    platform::Function _callFun;
    bool _playing = false;
};

}  // namespace game::gameScene::battle::result
