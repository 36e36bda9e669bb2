/*
 * Holds the effects fighters share: the hit-point text, the defeat mark, the floating loss and the
 * knock-back. onHurt applies the loss at once, then an interval drives hurtTick until endKnockBack
 * restores the position and runs the caller's callback. Only `_content` is shifted, so the
 * fighter's own position stays untouched. The text fields may be null and are checked before use.
 */
#include "game/gameScene/battle/item/CardEffect.h"

#include <algorithm>
#include <string>

#include "game/gameScene/battle/BattleMainUI.h"
#include "motion/core/Vars.h"
#include "platform/Trace.h"
#include "platform/utils/timers.h"

namespace game::gameScene::battle::item {

CardEffect::CardEffect(bool hasSelf) : _hasSelf(hasSelf) {
    _content = platform::make<engine::display::Sprite>();
    addChild(_content.get());
}

CardEffect::~CardEffect() {
    if (_defInter) platform::utils::clearInterval(_defInter);
}

// Values below 1 become 0 and set the defeat mark. A positive value does not take the mark off;
// that needs setFail(false).
void CardEffect::setBlood(int32_t value) {
    _blood = value;
    if (value < 1) {
        _blood = 0;
        setFail(true);
    }
    if (_hpTxt) _hpTxt->setText(std::to_string(_blood));
}

void CardEffect::setFail(bool value) {
    _fail = value;
    // The mark is taken off first and added again last, which puts it above the other content.
    // While its texture is missing, each call looks it up again.
    if (_failImg) {
        _failImg->removeFromParent();
    } else {
        auto mark = BattleMainUI::getBattleTexture("image88");
        if (mark) {
            _failImg = platform::make<engine::display::Image>(mark.get());
        } else {
            platform::trace("CardEffect: the battle atlas has no defeat mark \"image88\"");
        }
    }
    if (value && _failImg) _content->addChild(_failImg.get());
}

void CardEffect::onHurt(platform::Function onDone, int32_t hurt) {
    hurt = std::max(hurt, 0);
    // One timer per fighter: a knock-back still running ends before the next begins.
    if (_defInter) endKnockBack();
    // With 30 points and a hurt of 50 this is -20; cutHpEffect stores 0 but still shows "-50".
    const int32_t newBlood = _blood - hurt;
    cutHpEffect(hurt, newBlood, nullptr);
    _hurtDone = std::move(onDone);
    _btTime1 = 0;
    // Read once any earlier knock-back has ended, so it is the resting height and not a shifted
    // one.
    _contentHomeY = _content->y();
    _defInter = platform::utils::setInterval(platform::Function::weak(this, &CardEffect::hurtTick),
                                             HURT_TICK_MS);
}

void CardEffect::cutHpEffect(int32_t hurt, int32_t newBlood, platform::Function) {
    setBlood(std::max(newBlood, 0));
    if (!_cutHpTf) return;
    _cutHpTf->setText("-" + std::to_string(hurt));
    _cutHpTf->setY(30);
    _content->addChild(_cutHpTf.get());
    // Successive losses reuse one text field, so the old float must stop before the new one moves
    // it.
    if (auto running = _cutTw.lock()) running->kill();
    // The tween's callback holds its own reference, so the text outlives the fighter if need be.
    platform::Ref<engine::text::TextField> text = _cutHpTf;
    _cutTw = motion::MotionTween::to(
        _cutHpTf.get(), 1,
        motion::core::Vars::of({{"y", -20}, {"onComplete", [text] { text->removeFromParent(); }}}));
}

void CardEffect::hurtTick() {
    // The callback run by endKnockBack may release the fighter, so it is held until the tick is
    // over.
    platform::Ref<CardEffect> self(this);
    _btTime1 += 1;
    // The own side jumps 20 down and the rival 20 up on tick 1, and tick 2 undoes it. The ticks
    // after that only wait for HURT_END_TICK.
    const double away = _hasSelf ? 20 : -20;
    if (_btTime1 == 1) {
        _content->setY(_content->y() + away);
    } else if (_btTime1 == 2) {
        _content->setY(_content->y() - away);
    } else if (_btTime1 >= HURT_END_TICK) {
        endKnockBack();
    }
}

void CardEffect::endKnockBack() {
    platform::utils::clearInterval(_defInter);
    _defInter = 0;
    _btTime1 = 0;
    _content->setY(_contentHomeY);
    // The timer and the callback field are cleared before the call, so the callback can start
    // another onHurt. When a new hurt cuts this one short, its callback still runs here.
    auto done = std::move(_hurtDone);
    _hurtDone = nullptr;
    if (done) done.call({});
}

void CardEffect::dispose() {
    if (_defInter) platform::utils::clearInterval(_defInter);
    _defInter = 0;
    // A knock-back cut off by disposal does not run its callback.
    _hurtDone = nullptr;
    if (auto running = _cutTw.lock()) running->kill();
    Sprite::dispose();
}

}  // namespace game::gameScene::battle::item
