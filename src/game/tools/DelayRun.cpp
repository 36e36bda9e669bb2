/*
 * Counts ticks of the shared timer in static state and then calls one stored function, so a single
 * run can be pending.
 */
#include "game/tools/DelayRun.h"

#include <string>

#include "game/RunState.h"
#include "game/tools/TimerUtil.h"
#include "platform/Trace.h"

namespace game::tools {

const platform::Function& DelayRun::runFunction() {
    // One stored object serves both adding and removing, so both calls name the same callback.
    static const platform::Function fn(&DelayRun::runFun);
    return fn;
}

void DelayRun::run(const platform::Function& callBack, int32_t time, uint32_t /*delay*/) {
    _count = 0;
    _time = time;
    _callBack = callBack;
    TimerUtil::addCallback(runFunction());
}

void DelayRun::runFun() {
    // With _time 2, ticks one and two only count and the third calls back.
    if (_count < _time) {
        ++_count;
        platform::trace(std::to_string(_count));
        return;
    }
    const platform::Function callBack = _callBack;
    callBack();
    removeRun();
}

void DelayRun::removeRun() {
    TimerUtil::removeCallback(runFunction());
}

namespace {
const RunState::Entry delayRunRunState{RunState::Part::Services, &DelayRun::removeRun};
}  // namespace

}  // namespace game::tools
