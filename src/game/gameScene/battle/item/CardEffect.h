#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "motion/MotionTween.h"
#include "platform/Function.h"

namespace game::gameScene::battle::item {

// What every fighter on the battle field has: the hit points and their text, a hit (damage
// text and knock-back) and the defeat mark. Everything of the fighter is drawn in `_content`,
// so a knock-back moves the whole fighter. One knock-back timer per fighter: a hit during a
// running knock-back ends that one first (its callback is called).
class CardEffect : public engine::display::Sprite {
public:
    // The knock-back's ticks and the tick that ends it.
    static constexpr double HURT_TICK_MS = 50;
    static constexpr int32_t HURT_END_TICK = 6;

    explicit CardEffect(bool hasSelf = true);
    ~CardEffect() override;
    PLATFORM_CLASS_NAME("game.gameScene.battle.item::CardEffect")

    // Plays one hit: the hit points drop by hurt (never below 0), "-hurt" floats up for 1 s and
    // the fighter is knocked back; onDone (may be null) runs when the knock-back has ended. A
    // damage below 0 counts as 0.
    virtual void onHurt(platform::Function onDone, int32_t hurt);
    virtual void cutHpEffect(int32_t hurt, int32_t newBlood, platform::Function onEnd = nullptr);
    int32_t blood() const { return _blood; }
    virtual void setBlood(int32_t value);
    bool fail() const { return _fail; }
    virtual void setFail(bool value);

    engine::display::Sprite* content() const { return _content.get(); }
    engine::text::TextField* hpTxt() const { return _hpTxt.get(); }
    engine::text::TextField* cutHpTf() const { return _cutHpTf.get(); }
    engine::display::Image* failImg() const { return _failImg.get(); }
    bool hasSelf() const { return _hasSelf; }
    bool knockingBack() const { return _defInter != 0; }

    void dispose() override;

protected:
    platform::Ref<engine::display::Sprite> _content;
    int32_t _blood = 0;
    bool _fail = false;
    bool _hasSelf = true;
    platform::Ref<engine::text::TextField> _hpTxt;
    platform::Ref<engine::text::TextField> _cutHpTf;
    platform::Ref<engine::display::Image> _failImg;
    uint32_t _defInter = 0;
    int32_t _btTime1 = 0;

private:
    void hurtTick();
    // Ends the running knock-back: the content back home, the timer cleared, the callback run.
    void endKnockBack();

    platform::Function _hurtDone;
    double _contentHomeY = 0;
    // Held weakly: a finished tween stays linked to the tweens started after it, some of them
    // on this fighter, so a strong hold here would keep the fighter alive through them.
    platform::WeakRef<motion::MotionTween> _cutTw;
};

}  // namespace game::gameScene::battle::item
