#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "platform/Function.h"

namespace motion {
class MotionTween;
}

namespace game::gameScene::activity::gow {

// One digit strip of the money roller: two columns of digits (0 to 4 and 5 to 9) scroll upward
// through a 60 x 60 window, one after the other, so the window shows 0, 1, ..., 9, 0, ...
// without a gap. Told a target digit, the strip turns fast for its revolution count, then every
// pass slows to a quarter of the speed and the strip stops at the first update at which the
// target digit has reached the window, and calls its stop callback.
class RollItem : public engine::display::Sprite {
public:
    static constexpr int32_t oneH = 60;
    // Seconds of one column pass while turning fast, and while stopping.
    static constexpr double FAST_PASS = 0.5;
    static constexpr double SLOW_PASS = 2.0;

    // rollOver may be empty: the strip then stops silently.
    RollItem(int32_t rollNum, platform::Function rollOver);
    ~RollItem() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.gow::RollItem")

    // Starts a roll that ends on the digit num (0 to 9; another value is taken modulo 10).
    // A later roll goes on from where the strip stopped.
    void startRoll(int32_t num);
    void onRoll();
    void updataMove1();
    void updataMove2();
    void moveOver1();
    void moveOver2();
    void stopRoll(int32_t y, bool isTarget);
    void resetItem();
    // Kills the strip's tweens as well.
    void dispose() override;

    engine::display::Sprite* numSpr1() const { return _numSpr1.get(); }
    engine::display::Sprite* numSpr2() const { return _numSpr2.get(); }
    motion::MotionTween* tw1() const { return _tw1.get(); }
    motion::MotionTween* tw2() const { return _tw2.get(); }
    int32_t resultNum() const { return _resultNum; }
    bool rolling() const { return _rolling; }

private:
    // A new pass of a column from where it stands to _mtop; the tween it replaces is killed.
    platform::Ref<motion::MotionTween> pass(engine::display::Sprite* column,
                                            platform::Ref<motion::MotionTween>& replaced,
                                            void (RollItem::*update)(), void (RollItem::*over)());

    platform::Ref<engine::display::Sprite> _numSpr1;
    platform::Ref<engine::display::Sprite> _numSpr2;
    int32_t _rollNum;
    int32_t _resultNum = 0;
    double _rollSpeed = SLOW_PASS;
    int32_t _stopIdx = 0;
    int32_t _sprY = 0;
    int32_t _mtop = 0;
    int32_t _stopY = 0;
    platform::Function _rollOver;
    int32_t _befNum = 0;
    bool _showResult = false;
    int32_t _round = 0;
    platform::Ref<motion::MotionTween> _tw1;
    platform::Ref<motion::MotionTween> _tw2;
    bool _open1 = true;
    bool _open2 = true;
    bool _updataDur = true;
    // From startRoll until the stop: the stop callback is called once a roll.
    bool _rolling = false;
};

}  // namespace game::gameScene::activity::gow
