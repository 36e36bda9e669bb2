/*
 * Repeats a page's data request on timer ticks while its noted day or period is over, doubling the
 * wait between requests up to a limit.
 */
#include "game/tools/ServerDayWatch.h"

#include <algorithm>

#include "game/tools/TimerUtil.h"

namespace game::tools {

ServerDayWatch::ServerDayWatch(const ServerDay& day, platform::Function ask)
    : _day(day), _ask(std::move(ask)) {}

ServerDayWatch::~ServerDayWatch() {
    if (_started) TimerUtil::removeCallback(tick());
}

platform::Function ServerDayWatch::tick() {
    return platform::Function::weak(this, &ServerDayWatch::onTick);
}

void ServerDayWatch::start() {
    if (!_started) {
        _started = true;
        TimerUtil::addCallback(tick());
    }
    _wait = 0;
    _backOff = 1;
    if (_day.turned()) ask();
}

void ServerDayWatch::stop() {
    if (!_started) return;
    _started = false;
    TimerUtil::removeCallback(tick());
}

void ServerDayWatch::onTick() {
    if (!_started) return;
    if (!_day.turned()) {
        _wait = 0;
        _backOff = 1;
        return;
    }
    if (!_day.noted() || ServerDay::today() < 0) return;
    // With _wait at 1, this tick only counts down and the next one asks.
    if (_wait > 0) {
        --_wait;
        return;
    }
    ask();
}

void ServerDayWatch::ask() {
    // Both counters are set before the callback runs, so a restart made inside it is not
    // overwritten.
    _wait = _backOff;
    _backOff = std::min(_backOff * 2, LONGEST_WAIT);
    // Keeps this object alive if the callback releases the watch.
    platform::Ref<ServerDayWatch> keep(this);
    if (_ask) _ask();
}

}  // namespace game::tools
