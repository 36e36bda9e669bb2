/*
 * Runs timers as repeating entries of the main loop. A nonzero mId marks a timer as running: start
 * schedules tick, tick counts and dispatches the events, and stop cancels the entry.
 */
#include "platform/utils/Timer.h"

#include <cmath>
#include <utility>

#include "platform/Error.h"
#include "platform/MainLoop.h"

namespace platform::utils {

namespace {
void checkDelay(double delay) {
    // Written as a negation so that NaN, which fails the comparison, is refused too.
    if (!(delay >= 0) || !std::isfinite(delay))
        throw RangeError("Error #2066: The Timer delay specified is out of range.", 2066);
}
}  // namespace

Timer::Timer(double delay, int32_t repeatCount) : mDelay(delay), mRepeatCount(repeatCount) {
    checkDelay(delay);
}

Timer::~Timer() { stop(); }

void Timer::setDelay(double delay) {
    checkDelay(delay);
    mDelay = delay;
    if (running()) {
        stop();
        start();
    }
}

void Timer::setRepeatCount(int32_t n) {
    mRepeatCount = n;
    if (running() && n > 0 && mCurrentCount >= n) stop();
}

void Timer::start() {
    if (running()) return;
    double every = mDelay > 1 ? mDelay : 1;
    // A running timer is kept alive by the loop, as the runtime keeps it, until it stops.
    Ref<Timer> self(this);
    mId = MainLoop::current().schedule(every, every, [self] { self->tick(); });
}

void Timer::stop() {
    // mId is cleared before the cancel, which may drop the last reference and enter stop again
    // through the destructor.
    uint32_t id = std::exchange(mId, 0);
    if (id) MainLoop::current().cancel(id);
}

void Timer::reset() {
    stop();
    mCurrentCount = 0;
}

void Timer::tick() {
    ++mCurrentCount;
    bool done = mRepeatCount > 0 && mCurrentCount >= mRepeatCount;
    // Stopping first lets a listener see running() as false and start the timer again.
    if (done) stop();
    dispatchEvent(make<TimerEvent>(TimerEvent::TIMER));
    if (done) dispatchEvent(make<TimerEvent>(TimerEvent::TIMER_COMPLETE));
}

}  // namespace platform::utils
