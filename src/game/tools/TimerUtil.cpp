/*
 * Passes callbacks on to the shared AppTimer and empties its list on reset.
 */
#include "game/tools/TimerUtil.h"

#include "game/RunState.h"
#include "game/tools/AppTimer.h"

namespace game::tools {

void TimerUtil::addCallback(const platform::Function& fn) {
    AppTimer& appTimer = AppTimer::getInstance();
    // Without the removal, fn could be listed twice.
    appTimer.removeCallBack(fn);
    appTimer.addCallBack(fn);
}

void TimerUtil::removeCallback(const platform::Function& fn) {
    AppTimer::getInstance().removeCallBack(fn);
}

void TimerUtil::removeAllCallback() {
    AppTimer::getInstance().removeAllCallBack();
}

namespace {
// Clears every callback of the shared timer, whoever added it.
const RunState::Entry timerUtilRunState{RunState::Part::Services, &TimerUtil::removeAllCallback};
}  // namespace

}  // namespace game::tools
