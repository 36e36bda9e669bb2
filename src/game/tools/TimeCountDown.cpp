/*
 * Turns seconds into time texts and runs a countdown that writes them to a text field. start()
 * sets the interval, intervalHandler() shows and lowers _timeLeft at each tick, and stop() ends
 * it; the formatters keep no state and can be used alone.
 */
#include "game/tools/TimeCountDown.h"

#include <cmath>

#include "platform/Convert.h"
#include "platform/utils/timers.h"

namespace game::tools {

namespace {

// Pads but never cuts: 7 gives "07", 100 gives "100".
std::string twoDigits(int32_t n) {
    return std::string(n <= 9 ? "0" : "") + std::to_string(n);
}

}  // namespace

TimeCountDown::TimeCountDown(engine::text::TextField* updateText, std::string type,
                             std::string txtColor)
    : _updateText(updateText),
      _changeEvt(platform::make<engine::events::Event>("change")),
      _showType(std::move(type)),
      _txtColor(std::move(txtColor)) {}

TimeCountDown::~TimeCountDown() {
    // The interval calls back into this object, so it may not outlive it.
    stop();
}

int32_t TimeCountDown::wholeSeconds(double t) {
    if (!std::isfinite(t)) return 0;
    // 2.5 gives 3, 2.4 gives 2 and -1.5 gives -1.
    return platform::toInt32(std::floor(t + 0.5));
}

std::string TimeCountDown::foramtNumberToTimeString(double t, bool hasLang, bool /*showAll*/) {
    const int32_t s = wholeSeconds(t);
    if (s < 1) return "00:00:00";
    // 3725 gives h 1, m 125 / 60 = 2 and sec 5: "01:02:05".
    const int32_t h = s / 3600, m = s % 3600 / 60, sec = s % 60;
    const std::string ss = std::to_string(sec), ms = std::to_string(m);
    if (s < 60) return hasLang ? std::to_string(s) + "秒" : "00:00:" + twoDigits(s);
    if (s < 3600)
        return hasLang ? ms + "分" + ss + "秒" : "00:" + twoDigits(m) + ":" + twoDigits(sec);
    return hasLang ? std::to_string(h) + "小时" + ms + "分" + ss + "秒"
                   : twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(sec);
}

std::string TimeCountDown::foramtNumberToDayTimeString(double t) {
    const int32_t s = wholeSeconds(t);
    if (s <= 0) return "0天0小时0分0秒";
    const std::string m = std::to_string(s % 3600 / 60), sec = std::to_string(s % 60);
    if (s < 60) return "0分" + sec + "秒";
    if (s < 3600) return m + "分" + sec + "秒";
    // From an hour up the days show even when 0: 3600 gives "0天1小时0分0秒".
    return std::to_string(s / 86400) + "天" + std::to_string(s % 86400 / 3600) + "小时" + m + "分" +
           sec + "秒";
}

std::string TimeCountDown::foramtNumberToHourTimeString(double t) {
    const int32_t s = wholeSeconds(t);
    if (s <= 0) return "0小时0分";
    const std::string m = std::to_string(s % 3600 / 60);
    // Seconds are cut, not rounded: 119 gives "1分", 45 gives "0分".
    if (s < 3600) return m + "分";
    return std::to_string(s / 3600) + "小时" + m + "分";
}

void TimeCountDown::start(int32_t seconds) {
    // Without this a second start() would leave the earlier interval running with its id lost.
    stop();
    _timeLeft = seconds;
    _invid = platform::utils::setInterval(
        platform::Function::bind(this, &TimeCountDown::intervalHandler), INTERVAL_MS);
}

void TimeCountDown::stop() {
    // 0 means that no interval runs, so repeated calls do nothing; _timeLeft is kept.
    if (_invid != 0) {
        platform::utils::clearInterval(_invid);
        _invid = 0;
    }
}

void TimeCountDown::intervalHandler() {
    if (_updateText) {
        if (_showType == type_1) {
            _updateText->setText(foramtNumberToTimeString(_timeLeft));
        } else if (_showType == type_2) {
            _updateText->setText(foramtNumberToDayTimeString(_timeLeft));
        }
    }
    // Lowered after the text is set: start(3) shows 3, 2, 1 and ends on the third tick, with 0 not
    // shown.
    --_timeLeft;
    if (_timeLeft <= 0) {
        // Stopped before the event, so a listener may call start() again without losing its new
        // interval.
        stop();
        dispatchEventWith(TIME_OVER);
    }
}

}  // namespace game::tools
