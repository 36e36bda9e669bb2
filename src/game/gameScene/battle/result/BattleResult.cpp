/*
 * Turns a battle's outcome into the visible result screen. `create` connects the caller's
 * handlers, `setData` writes the values and chooses the panel by `DuplicateManager::battleType`,
 * and `addResultPan` puts the screen on the window layer. The stage colour is shared with the rest
 * of the game, so both button handlers set it back before raising their event.
 */
#include "game/gameScene/battle/result/BattleResult.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/display/Stage.h"
#include "game/Global.h"
#include "game/gameScene/activity/dash/DashBattleResult.h"
#include "game/gameScene/battle/result/DupBattleResult.h"
#include "game/managers/DuplicateManager.h"
#include "platform/Trace.h"

namespace game::gameScene::battle::result {

namespace {

// Does nothing while there is no engine or no stage.
void setStageColor(uint32_t color) {
    if (auto* engine = engine::core::Engine::current(); engine && engine->stage())
        engine->stage()->setColor(color);
}

}  // namespace

BattleResult::BattleResult() = default;
BattleResult::~BattleResult() = default;

platform::Ref<BattleResult> BattleResult::create(platform::Function onRepeat,
                                                 platform::Function onClose) {
    auto screen = platform::make<BattleResult>();
    if (onRepeat) screen->addEventListener(REPEAT, std::move(onRepeat));
    if (onClose) screen->addEventListener(BATTLE_CLOSE, std::move(onClose));
    return screen;
}

void BattleResult::setData(int32_t rounds, int32_t exp, int32_t coin, int32_t star, bool win,
                           bool firstThr) {
    setStageColor(win ? WIN_COLOR : LOSE_COLOR);
    _top->setTop(win);
    _roundItem->setText(std::to_string(rounds));
    _expItem->setText(std::to_string(exp));
    _coinItem->setText(std::to_string(coin));
    // Star i shows from i + 1 stars on: with `star` 2 the first two are visible and the third is
    // hidden, uncovering the empty star under it.
    for (int32_t i = 0; i < int32_t(_starArr.size()); ++i) _starArr[i]->setVisible(star >= i + 1);

    const int32_t type = managers::DuplicateManager::battleType;
    if (type == managers::DuplicateManager::DASH) {
        // Made on first need and then kept, so later replays refill the same panel.
        if (!_dashResult) _dashResult = platform::make<activity::dash::DashBattleResult>();
        _dashResult->setData(rounds, exp, coin, star, win);
        addChild(_dashResult.get());
    } else {
        if (!_batResult) _batResult = platform::make<DupBattleResult>();
        // The bonus flag counts only for a `DUPLICATE` battle; every other type passes false.
        _batResult->setData(rounds, exp, coin, star, win,
                            type == managers::DuplicateManager::DUPLICATE && firstThr);
        addChild(_batResult.get());
    }
}

void BattleResult::addResultPan() {
    // Without a window layer the screen is left unattached and the problem is only traced.
    if (!Global::windowLayer) {
        platform::trace(
            "BattleResult: no window layer to show the result on (Global::windowLayer)");
        return;
    }
    Global::windowLayer->addChild(this);
}

void BattleResult::onRepClick() {
    // Reset before the event, since a handler may take the screen down.
    setStageColor(0x000000);
    dispatchEventWith(REPEAT);
}

void BattleResult::onCloseClick() {
    setStageColor(0x000000);
    dispatchEventWith(BATTLE_CLOSE);
}

// Children go first, then the two panels through their own references, and last the base class,
// which empties the layout's nested sprites.
void BattleResult::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    // A panel not shown at the moment is disposed too.
    if (_dashResult) _dashResult->dispose();
    if (_batResult) _batResult->dispose();
    BattleResultUI::dispose();
}

}  // namespace game::gameScene::battle::result
