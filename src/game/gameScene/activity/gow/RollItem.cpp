/*
 * Turns one digit strip by two tweens that start each other. When a column's last digit fills the
 * window, its update callback starts the other column from below, and when a pass completes, the
 * column goes back below the window. The second column's completions count the revolutions; after
 * the last one the update callbacks slow the tweens and pause them at the target digit. The flags
 * _open1 and _open2 let each pass start the other column only once.
 */
#include "game/gameScene/activity/gow/RollItem.h"

#include <string>

#include "engine/text/TextField.h"
#include "game/Global.h"
#include "motion/MotionTween.h"
#include "motion/easing/Linear.h"
#include "platform/geom/Rectangle.h"

namespace game::gameScene::activity::gow {

namespace {

// A column of five digits from first, one cell a digit, standing below the window.
platform::Ref<engine::display::Sprite> digitColumn(int32_t first) {
    auto column = platform::make<engine::display::Sprite>();
    for (int32_t k = 0; k < 5; ++k) {
        auto tf = platform::make<engine::text::TextField>(RollItem::oneH, RollItem::oneH,
                                                          std::to_string(first + k), Global::BUTTON,
                                                          50, 0xFFFFFF, true);
        tf->setHAlign("center");
        tf->setVAlign("center");
        tf->setY(RollItem::oneH * k);
        column->addChild(tf.get());
    }
    column->setY(RollItem::oneH);
    return column;
}

}  // namespace

RollItem::RollItem(int32_t rollNum, platform::Function rollOver)
    : _rollNum(rollNum), _rollOver(std::move(rollOver)) {
    // Both columns start at y 60, just below the clip, so the window is empty until the first
    // roll.
    auto window = platform::make<engine::display::Sprite>();
    const platform::geom::Rectangle clip(0, 0, oneH, oneH);
    window->setClipRect(&clip);
    addChild(window.get());
    _numSpr1 = digitColumn(0);
    window->addChild(_numSpr1.get());
    _numSpr2 = digitColumn(5);
    window->addChild(_numSpr2.get());
}

RollItem::~RollItem() {
    if (_tw1) _tw1->kill();
    if (_tw2) _tw2->kill();
}

void RollItem::dispose() {
    if (_tw1) _tw1->kill();
    if (_tw2) _tw2->kill();
    _tw1 = nullptr;
    _tw2 = nullptr;
    _rolling = false;
    Sprite::dispose();
}

void RollItem::startRoll(int32_t num) {
    // Brings negative numbers into 0 to 9 too: -3 gives -3 + 10 = 7, and 13 gives 3.
    num = ((num % 10) + 10) % 10;
    _befNum = _resultNum;
    _resultNum = num;
    _showResult = false;
    _updataDur = true;
    _open1 = _open2 = true;
    _round = 0;
    _rollSpeed = FAST_PASS;
    _rolling = true;
    _stopIdx = num > 4 ? num - 5 : num;
    // The stop position is known before a tween can report an update.
    if (!_tw1 && !_tw2) {
        // With the columns at 60, _mtop is 60 - 360 = -300, where all five digits have left the
        // window at the top.
        _sprY = int32_t(_numSpr1->y());
        _mtop = _sprY - 360;
    }
    // For 7, _stopIdx is 2 and _stopY is 60 - 3 * 60 = -120, which puts the third digit of the
    // second column in the window.
    _stopY = _sprY - (_stopIdx + 1) * oneH;
    if (!_tw1 && !_tw2) {
        onRoll();
        return;
    }
    // The tweens kept from the last roll still have the slow duration of its end.
    if (_tw1) _tw1->setDuration(_rollSpeed);
    if (_tw2) _tw2->setDuration(_rollSpeed);
    // The column that shows the previous digit goes on; the other waits to be replaced.
    motion::MotionTween* resumed = _befNum < 5 ? _tw1.get() : _tw2.get();
    if (resumed)
        resumed->play();
    else
        onRoll();
}

platform::Ref<motion::MotionTween> RollItem::pass(engine::display::Sprite* column,
                                                  platform::Ref<motion::MotionTween>& replaced,
                                                  void (RollItem::*update)(),
                                                  void (RollItem::*over)()) {
    // Nothing of the replaced tween may stay in the tween engine.
    if (replaced) replaced->kill();
    return motion::MotionTween::to(
        column, _rollSpeed,
        motion::MotionTween::Vars::of({{"y", _mtop},
                                       {"ease", motion::easing::Linear::easeNone},
                                       {"onUpdate", platform::Function::weak(this, update)},
                                       {"onComplete", platform::Function::weak(this, over)}}));
}

void RollItem::onRoll() {
    _tw1 = pass(_numSpr1.get(), _tw1, &RollItem::updataMove1, &RollItem::moveOver1);
}

void RollItem::updataMove1() {
    const int32_t y = int32_t(_numSpr1->y());
    if (_open1 && y <= _mtop + oneH) {
        // The digit 4 fills the window: the second column enters from below.
        _open1 = false;
        _tw2 = pass(_numSpr2.get(), _tw2, &RollItem::updataMove2, &RollItem::moveOver2);
    }
    if (_showResult) stopRoll(y, _resultNum < 5);
}

void RollItem::updataMove2() {
    const int32_t y = int32_t(_numSpr2->y());
    if (_open2 && y <= _mtop + oneH) {
        _open2 = false;
        onRoll();
    }
    if (_showResult) stopRoll(y, _resultNum > 4);
}

void RollItem::moveOver1() {
    // Only now may the second column start the first one again: it has to stand below the window
    // first.
    _open2 = true;
    _numSpr1->setY(_sprY);
}

void RollItem::moveOver2() {
    _open1 = true;
    _numSpr2->setY(_sprY);
    // The test comes before the count, so the second column completes _rollNum + 1 passes before
    // the stop begins: two for 1, ten for 9. At that moment the first column has just brought 0
    // into the window.
    if (_round < _rollNum)
        ++_round;
    else
        _showResult = true;
}

void RollItem::stopRoll(int32_t y, bool isTarget) {
    // Further updates may arrive after the stop; they must not call back again.
    if (!_rolling) return;
    if (_updataDur) {
        _updataDur = false;
        _rollSpeed = SLOW_PASS;
        if (_tw1) _tw1->setDuration(SLOW_PASS);
        if (_tw2) _tw2->setDuration(SLOW_PASS);
    }
    // The other column's updates only help to slow down. A slow pass covers 360 in 2 s, so with 60
    // updates a second the digit rests at most about 3 past its exact place.
    if (!isTarget || y > _stopY) return;
    if (_tw1) _tw1->pause();
    if (_tw2) _tw2->pause();
    // Cleared before the callback, which may ask rolling() or start the next roll.
    _rolling = false;
    if (_rollOver) _rollOver();
}

void RollItem::resetItem() {
    _numSpr1->setY(oneH);
    _numSpr2->setY(oneH);
}

}  // namespace game::gameScene::activity::gow
