#pragma once

#include <cstdint>
#include <string>

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/text/TextField.h"

namespace game::tools {

// The three time formats of the countdowns, and a countdown of its own that counts down one
// step a second on a platform interval and dispatches TIME_OVER at the end.
class TimeCountDown : public engine::events::EventDispatcher {
public:
    static constexpr const char* type_1 = "00:00:00";
    static constexpr const char* type_2 = "0天0小时0分";
    static constexpr const char* TIME_OVER = "TIME_OVER";
    static constexpr double INTERVAL_MS = 1000;

    explicit TimeCountDown(engine::text::TextField* updateText, std::string type = type_1,
                           std::string txtColor = "ffffff");
    ~TimeCountDown() override;
    PLATFORM_CLASS_NAME("game.tools::TimeCountDown")

    // Whole seconds of t (half a second counts as a whole one); NaN and infinities give 0.
    static int32_t wholeSeconds(double t);
    // "00:00:00" (hours without bound), or with hasLang the unit form "1小时0分0秒".
    static std::string foramtNumberToTimeString(double t, bool hasLang = false,
                                                bool showAll = false);
    // "1天2小时3分4秒"; below an hour "2分5秒" / "0分45秒".
    static std::string foramtNumberToDayTimeString(double t);
    // "26小时3分"; whole minutes only.
    static std::string foramtNumberToHourTimeString(double t);

    // Counts down from seconds, one step every INTERVAL_MS, the first a period from now.
    void start(int32_t seconds);
    // Clears the interval when one runs.
    void stop();
    // One step: shows the time left, counts one down, stops and dispatches TIME_OVER at 0.
    void intervalHandler();
    int32_t getLeftTimeInSec() const { return _timeLeft; }

private:
    int32_t _timeLeft = 0;
    uint32_t _invid = 0;
    platform::Ref<engine::text::TextField> _updateText;
    platform::Ref<engine::events::Event> _changeEvt;
    std::string _showType;
    std::string _txtColor;
};

}  // namespace game::tools
