#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Function.h"

namespace platform {

// The one loop of the program. Everything runs on its thread: posted work, timers and interval
// callbacks, native frame events at the frame rate, and (through the pump) native input. Work is
// never run inside the call that schedules it. An exception that escapes a callback goes to the
// error handler (by default traced) and the loop goes on.
class MainLoop {
public:
    static MainLoop& current();

    // Puts the loop back to its initial state with the given clock: no timers, no posted work,
    // no frame listeners, time 0. Tests call this with a ManualClock.
    void reset(std::shared_ptr<Clock> clock = std::make_shared<SystemClock>());
    // The manual clock, when the loop runs on one (nullptr otherwise).
    ManualClock* manualClock() const { return mManual; }

    // Milliseconds since the loop's start.
    double now() const { return mClock->now() - mStart; }

    // Work for a later turn of the loop.
    void post(std::function<void()> task);

    // A timer that fires after delayMs and then every intervalMs (0: once). Returns its id (> 0).
    uint32_t schedule(double delayMs, double intervalMs, std::function<void()> task);
    void cancel(uint32_t id);
    bool isScheduled(uint32_t id) const;

    double frameRate() const { return mFrameRate; }
    // Above the limit (when one is set) the rate is the limit. The next frame comes one new
    // interval after the frame that changes the rate started (or now, when that is past), and
    // one new interval from now when no frame is running.
    void setFrameRate(double fps);
    // The highest frame rate the loop runs at (0: none); lowers the current rate to it. The
    // window tests run their programs at a low one: they wait on the clock, and every frame no
    // test looks at costs a software renderer processor time another test could use.
    void limitFrameRate(double fps);
    // Native frame listeners, called once a frame in the order they were added.
    void addFrameListener(const Function& listener);
    void removeFrameListener(const Function& listener);

    // Waits for native input up to the given milliseconds and delivers it (the window installs it).
    using Pump = std::function<void(double maxWaitMs)>;
    void setPump(Pump pump) { mPump = std::move(pump); }

    using ErrorHandler = std::function<void(const std::exception&)>;
    void setErrorHandler(ErrorHandler handler) { mErrorHandler = std::move(handler); }
    // Runs a callback under the loop's error handling.
    void guarded(const std::function<void()>& fn);

    // One turn: posted work, due timers, then the frame if it is due. Returns the milliseconds
    // until the next timer or frame.
    double turn();
    // Real time: turns and pumps native input until quit().
    void run();
    void quit() { mQuit = true; }
    bool quitting() const { return mQuit; }

    // Manual time: moves the clock forward by ms, firing every timer and frame due on the way
    // at its own time, in time order.
    void advance(double ms);
    // Manual time: advances to the next n frames.
    void runFrames(int n);
    // Runs posted work only (what the next turn would run before timers).
    void runPosted();

private:
    MainLoop();
    struct TimerEntry {
        uint32_t id;
        double due;
        double interval;
        std::shared_ptr<std::function<void()>> task;
    };
    double nextDeadline() const;
    bool fireNextTimer(double upTo);
    void fireFrame();

    std::shared_ptr<Clock> mClock;
    ManualClock* mManual = nullptr;
    double mStart = 0;
    std::vector<std::function<void()>> mPosted;
    std::vector<TimerEntry> mTimers;
    uint32_t mNextId = 1;
    double mFrameRate = 60;
    double mFrameRateLimit = 0;
    double mNextFrame = 0;
    // The start of the frame whose listeners run now; negative between frames.
    double mFrameStart = -1;
    std::vector<Function> mFrameListeners;
    std::vector<Function> mFrameSnapshot;
    Pump mPump;
    ErrorHandler mErrorHandler;
    bool mQuit = false;
};

}  // namespace platform
