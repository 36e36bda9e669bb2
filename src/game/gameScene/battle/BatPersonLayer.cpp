/*
 * Loads one side's fighters in sequence and plays their entry onto the field. `setData` starts the
 * first fighter, and each finished load starts the next until `loadOver` is called. The entry is a
 * separate chain: `moveCard` flies the fighters in, a timer leads to `showComplete`, and
 * `enterCenterEffect` closes them in until `onReady` reports. Both chains work on `_useCards`, the
 * fighters in play, which are drawn from a pool that is kept between battles.
 */
#include "game/gameScene/battle/BatPersonLayer.h"

#include "game/Global.h"
#include "game/gameScene/battle/manager/BattleCardPosition.h"
#include "motion/core/Vars.h"
#include "motion/easing/Back.h"
#include "platform/Trace.h"
#include "platform/utils/timers.h"

namespace game::gameScene::battle {

using manager::BattleCardPosition;
using motion::core::Vars;

BatPersonLayer::BatPersonLayer(bool hasSelf) : _hasSelf(hasSelf) {
    _personSpr = platform::make<engine::display::Sprite>();
    addChild(_personSpr.get());
    _personSpr->setX(62);
    _personSpr->setY(45);
}

BatPersonLayer::~BatPersonLayer() {
    if (_intervalId) platform::utils::clearInterval(_intervalId);
}

void BatPersonLayer::setData(const std::vector<Record>& data, int32_t round, int32_t maxNum) {
    _useCards.clear();
    _maxNum = maxNum;
    _numLeng = static_cast<int32_t>(data.size());
    _i = 0;
    _data = data;
    _round = round;
    if (data.empty()) {
        platform::trace(std::string("BatPersonLayer: a side without fighters (") +
                        (_hasSelf ? "player" : "rival") + ") is not shown");
        return;
    }
    // The pool grows but does not shrink. With three pooled fighters, a side of five adds two; a
    // later side of two uses the first two.
    while (static_cast<int32_t>(_cardItems.size()) < _numLeng) {
        auto fighter = platform::make<Fighter>(_hasSelf);
        fighter->setPivotX(36);
        fighter->setPivotY(45);
        fighter->setVisible(false);
        _personSpr->addChild(fighter.get());
        _cardItems.push_back(fighter);
    }
    // Starts the first fighter alone; `loadOverFun` starts the others.
    addItemData(_data[0].get());
}

void BatPersonLayer::addItemData(model::BattleCardVO* vo) {
    _cItem = _cardItems[static_cast<size_t>(_i)];
    _cItem->setVisible(false);
    vo->index = _i;
    _useCards.push_back(_cItem);
    BattleCardPosition::setBattleSceneCardPos(_cItem.get(), _i, _maxNum, _numLeng, _hasSelf);
    // Set before `setCardInfo`, so that a fighter which finishes loading within that call is still
    // heard.
    _cItem->loadOverFun = platform::Function::weak(this, &BatPersonLayer::loadOverFun);
    _cItem->setCardInfo(vo, _round);
}

void BatPersonLayer::loadOverFun() {
    // Keeps the layer alive while `loadOver` runs, in case its receiver lets go of the layer.
    platform::Ref<BatPersonLayer> self(this);
    // Cleared so that a second report from this fighter cannot advance the index again.
    if (_cItem) _cItem->loadOverFun = nullptr;
    _i += 1;
    // With three fighters, the first two reports start fighters 1 and 2, and the third brings `_i`
    // to 3 and ends the load.
    if (_i < _numLeng) {
        addItemData(_data[static_cast<size_t>(_i)].get());
    } else if (loadOver) {
        loadOver.call({});
    }
}

void BatPersonLayer::layoutBattleCard(const std::vector<platform::Ref<Fighter>>& cards,
                                      int32_t maxNum) {
    _useCards = cards;
    _maxNum = maxNum;
    _numLeng = static_cast<int32_t>(cards.size());
    for (int32_t i = 0; i < _numLeng; ++i) {
        auto& fighter = _useCards[static_cast<size_t>(i)];
        fighter->setVisible(false);
        // Fighters are numbered anew from 0 in the order given, closing the gaps left by those who
        // fell. Their cards are not loaded again.
        fighter->setIndex(i);
        BattleCardPosition::setBattleSceneCardPos(fighter.get(), i, maxNum, _numLeng, _hasSelf);
    }
}

void BatPersonLayer::moveCard() {
    // Stops an entry still running, so that its timer and tweens do not act on the new one.
    clearEntry();
    const double stageH = Global::stageHeight;
    for (size_t i = 0; i < _useCards.size(); ++i) {
        auto& fighter = _useCards[i];
        // The player's side starts below the stage and the rival's above it.
        fighter->setY(_hasSelf ? stageH + 10 : -168);
        fighter->setVisible(true);
        const int32_t moveY =
            BattleCardPosition::getBatCardMoveY(_hasSelf, _maxNum, static_cast<int32_t>(i));
        // Each fighter starts 0.1 s after the one before. With five, the last starts at 0.4 s and
        // arrives at 1.4 s, before the timer fires at 1.5 s.
        _tws.push_back(
            motion::MotionTween::to(fighter.get(), 1.0,
                                    Vars::of({{"y", moveY},
                                              {"delay", 0.1 * static_cast<double>(i)},
                                              {"ease", &motion::easing::Back::easeInOut}})));
    }
    // A repeating timer used for a single call: `showComplete` clears it on its first run.
    _intervalId = platform::utils::setInterval(
        platform::Function::weak(this, &BatPersonLayer::showComplete), SHOW_COMPLETE_MS);
}

void BatPersonLayer::showComplete() {
    _tws.clear();
    if (_intervalId) platform::utils::clearInterval(_intervalId);
    _intervalId = 0;
    enterCenterEffect();
}

void BatPersonLayer::enterCenterEffect() {
    // Arms the report for this entry; `onReady` disarms it.
    _disp = true;
    for (auto& fighter : _useCards) {
        _tws.push_back(motion::MotionTween::to(
            fighter.get(), 0.3,
            Vars::of({{"y", fighter->posY},
                      {"onComplete", platform::Function::weak(this, &BatPersonLayer::onReady)}})));
    }
}

void BatPersonLayer::onReady() {
    // Every fighter's tween calls this when it ends, so the first call reports and the rest stop
    // here.
    if (!_disp) return;
    _tws.clear();
    // Cleared before the event goes out, so a listener that causes another call cannot make the
    // entry report twice.
    _disp = false;
    dispatchEventWith(LAY_OVER, false);
}

void BatPersonLayer::clearEntry() {
    if (_intervalId) platform::utils::clearInterval(_intervalId);
    _intervalId = 0;
    // Killing the tweens stops their movement and their completion calls, which dropping the
    // references alone might not.
    for (auto& tween : _tws)
        if (tween) tween->kill();
    _tws.clear();
}

void BatPersonLayer::destory() {
    if (_intervalId) platform::utils::clearInterval(_intervalId);
    _intervalId = 0;
    const double stageW = Global::stageWidth;
    for (auto& fighter : _useCards) {
        fighter->setX(stageW + 100);
        fighter->setVisible(false);
        // Works by fighter rather than through `_tws`, so it also stops tweens started elsewhere
        // on the same fighter.
        motion::MotionTween::killTweensOf(fighter.get());
    }
    _tws.clear();
    // A close-in cut short must not report the entry.
    _disp = false;
}

void BatPersonLayer::dispose() {
    // The timer and tweens are stopped first, while the fighters they move are still usable.
    clearEntry();
    Sprite::dispose();
}

}  // namespace game::gameScene::battle
