#pragma once

#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace platform::utils {

class TimerEvent : public events::Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";
    using Event::Event;
    PLATFORM_CLASS_NAME("platform.events::TimerEvent")
};

// A timer that dispatches "timer" every `delay` milliseconds, `repeatCount` times (0: forever),
// then "timerComplete".
class Timer : public events::EventDispatcher {
public:
    explicit Timer(double delay, int32_t repeatCount = 0);
    ~Timer() override;
    PLATFORM_CLASS_NAME("platform.utils::Timer")

    double delay() const { return mDelay; }
    // A delay below 0 or not finite throws RangeError; a running timer restarts its wait.
    void setDelay(double delay);
    int32_t repeatCount() const { return mRepeatCount; }
    void setRepeatCount(int32_t n);
    int32_t currentCount() const { return mCurrentCount; }
    bool running() const { return mId != 0; }

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();

private:
    void tick();
    double mDelay;
    int32_t mRepeatCount;
    int32_t mCurrentCount = 0;
    uint32_t mId = 0;
};

}  // namespace platform::utils
