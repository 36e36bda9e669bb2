#include "game/tools/ServerDay.h"

#include <cmath>

#include "game/Global.h"

namespace game::tools {

int64_t ServerDay::today() {
    const double time = Global::serverTime;
    // Times past the 64-bit range are no moment of a server either.
    if (!std::isfinite(time) || std::abs(time) > 9.0e15) return -1;
    return static_cast<int64_t>(std::floor(time / double(DAY_SECONDS)));
}

double ServerDay::now() {
    return today() < 0 ? Global::NaN : Global::serverTime;
}

bool ServerDay::within(const Period& period) {
    const int64_t day = today();
    if (day < 0) return false;
    const double second = Global::serverTime - double(day * DAY_SECONDS);
    return second >= period.begins && second < period.ends;
}

double ServerDay::nextChange(std::initializer_list<Period> periods) {
    const int64_t day = today();
    if (day < 0) return Global::NaN;
    const double start = double(day * DAY_SECONDS);
    const double second = Global::serverTime - start;
    double next = double(DAY_SECONDS);
    for (const Period& period : periods)
        for (const int32_t edge : {period.begins, period.ends})
            if (edge > second && edge < next) next = edge;
    return start + next;
}

void ServerDay::note() {
    _day = today();
    _end = 0;
}

void ServerDay::noteUntil(double end) {
    note();
    if (_day < 0) return;
    // An end that is over (or not a moment) holds the data no longer than now.
    _end = std::isfinite(end) && end > Global::serverTime ? end : Global::serverTime;
}

bool ServerDay::turned() const {
    if (_day < 0 || today() != _day) return true;
    return _end > 0 && Global::serverTime >= _end;
}

}  // namespace game::tools
