#include "game/tools/CDTime.h"

#include <limits>

#include "game/Global.h"
#include "game/tools/TimeCountDown.h"
#include "game/tools/TimerUtil.h"
#include "platform/Convert.h"

namespace game::tools {

CDTime::CDTime(engine::text::TextField* timeTf, platform::Function timeOver, bool showLang)
    : _timeTf(timeTf),
      _timeOver(std::move(timeOver)),
      _showLang(showLang),
      _lastTm(std::numeric_limits<double>::quiet_NaN()) {}

CDTime::~CDTime() = default;

platform::Function CDTime::tick() {
    return platform::Function::bind(this, &CDTime::callFun);
}

void CDTime::setCostTime(double lastTm, bool isStart) {
    if (!(lastTm > 0)) return;
    _lastTm = lastTm;
    _saveTime = Global::serverTime + lastTm;
    _endCalled = false;
    // A countdown that runs (or was shown running, and stopped at its end) shows the new end at
    // once and counts toward it.
    if (isStart || _running) goonCDTime();
}

void CDTime::goonCDTime() {
    _running = true;
    _cutTime = _saveTime - Global::serverTime;
    setTimeTf();
    if (_saveTime > Global::serverTime) {
        TimerUtil::addCallback(tick());
        return;
    }
    // Past the end moment: a tick still registered from before must not end it a second time.
    TimerUtil::removeCallback(tick());
    if (_endCalled) return;
    _endCalled = true;
    onTimerOver();
}

void CDTime::callFun() {
    _cutTime = _saveTime - Global::serverTime;
    setTimeTf();
    if (_cutTime <= 0 && !_endCalled) {
        _endCalled = true;
        onTimerOver();
    }
}

void CDTime::setTimeTf() {
    if (!_timeTf) return;
    _timeTf->setText(_showLang ? TimeCountDown::foramtNumberToDayTimeString(_cutTime)
                               : TimeCountDown::foramtNumberToTimeString(_cutTime));
}

void CDTime::stopCDTime() {
    _running = false;
    TimerUtil::removeCallback(tick());
    if (_cutTime > 0) _saveTime = _cutTime + Global::serverTime;
}

int32_t CDTime::saveTime() const {
    return platform::toInt32(_saveTime);
}

void CDTime::onTimerOver() {
    if (_timeOver) _timeOver();
}

}  // namespace game::tools
