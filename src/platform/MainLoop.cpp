#include "platform/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <utility>

#include "platform/Trace.h"
#include "platform/system/FramePhases.h"

namespace platform {

MainLoop& MainLoop::current() {
    // Never destroyed: objects still scheduled at exit call back into the loop as they go.
    static MainLoop* loop = new MainLoop;
    return *loop;
}

MainLoop::MainLoop() {
    reset();
}

void MainLoop::reset(std::shared_ptr<Clock> clock) {
    // What was scheduled is released only once the loop is consistent again: releasing a
    // callback can destroy an object that cancels its own timer or listener.
    auto posted = std::exchange(mPosted, {});
    auto timers = std::exchange(mTimers, {});
    auto listeners = std::exchange(mFrameListeners, {});
    auto pump = std::exchange(mPump, nullptr);
    auto handler = std::exchange(mErrorHandler, nullptr);
    mClock = std::move(clock);
    mManual = dynamic_cast<ManualClock*>(mClock.get());
    mStart = mClock->now();
    mFrameRate = 60;
    mFrameRateLimit = 0;
    mNextFrame = 1000.0 / mFrameRate;
    mFrameStart = -1;
    mQuit = false;
}

void MainLoop::post(std::function<void()> task) {
    mPosted.push_back(std::move(task));
}

uint32_t MainLoop::schedule(double delayMs, double intervalMs, std::function<void()> task) {
    uint32_t id = mNextId++;
    if (!(delayMs >= 0)) delayMs = 0;
    if (!(intervalMs >= 0)) intervalMs = 0;
    mTimers.push_back(TimerEntry{id, now() + delayMs, intervalMs,
                                 std::make_shared<std::function<void()>>(std::move(task))});
    return id;
}

void MainLoop::cancel(uint32_t id) {
    auto it = std::find_if(mTimers.begin(), mTimers.end(),
                           [id](const TimerEntry& t) { return t.id == id; });
    if (it == mTimers.end()) return;
    // Released after the erase, as the task may own an object that cancels another timer.
    auto task = std::move(it->task);
    mTimers.erase(it);
}

bool MainLoop::isScheduled(uint32_t id) const {
    return std::any_of(mTimers.begin(), mTimers.end(),
                       [id](const TimerEntry& t) { return t.id == id; });
}

void MainLoop::setFrameRate(double fps) {
    if (!(fps > 0)) return;
    fps = std::min(fps, 1000.0);
    if (mFrameRateLimit > 0) fps = std::min(fps, mFrameRateLimit);
    mFrameRate = fps;
    // A frame that changes the rate (a clip stepping at its own rate begins or ends) keeps its
    // start: counted from the call, the frame after it came late by the time the frame had run.
    const double from = mFrameStart >= 0 ? mFrameStart : now();
    mNextFrame = std::max(from + 1000.0 / fps, now());
}

void MainLoop::limitFrameRate(double fps) {
    mFrameRateLimit = fps > 0 ? std::min(fps, 1000.0) : 0;
    if (mFrameRateLimit > 0 && mFrameRate > mFrameRateLimit) setFrameRate(mFrameRateLimit);
}

void MainLoop::addFrameListener(const Function& listener) {
    if (std::find(mFrameListeners.begin(), mFrameListeners.end(), listener) ==
        mFrameListeners.end())
        mFrameListeners.push_back(listener);
}

void MainLoop::removeFrameListener(const Function& listener) {
    auto it = std::find(mFrameListeners.begin(), mFrameListeners.end(), listener);
    if (it == mFrameListeners.end()) return;
    Function removed = std::move(*it);
    mFrameListeners.erase(it);
}

void MainLoop::guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        if (mErrorHandler) {
            mErrorHandler(e);
        } else if (auto* err = dynamic_cast<const Error*>(&e)) {
            reportLine(err->toString());
        } else {
            reportLine(std::string("Error: ") + e.what());
        }
    }
}

void MainLoop::runPosted() {
    // Only what was posted before this point runs now; work posted meanwhile waits a turn.
    std::vector<std::function<void()>> tasks;
    tasks.swap(mPosted);
    for (auto& t : tasks) guarded(t);
}

double MainLoop::nextDeadline() const {
    double next = mNextFrame;
    for (const TimerEntry& t : mTimers) next = std::min(next, t.due);
    return next;
}

bool MainLoop::fireNextTimer(double upTo) {
    auto best = mTimers.end();
    for (auto it = mTimers.begin(); it != mTimers.end(); ++it) {
        if (it->due <= upTo && (best == mTimers.end() || it->due < best->due)) best = it;
    }
    if (best == mTimers.end()) return false;
    auto task = best->task;
    if (best->interval > 0) {
        best->due = std::max(best->due + best->interval, now());
        if (best->due <= now() && mManual == nullptr) best->due = now() + best->interval;
    } else {
        mTimers.erase(best);
    }
    guarded(*task);
    return true;
}

void MainLoop::fireFrame() {
    using system::FramePhases;
    if (FramePhases::on()) FramePhases::frameStarts(now(), mNextFrame);
    FramePhases::Scope timed(FramePhases::Frame);
    double interval = 1000.0 / mFrameRate;
    mNextFrame += interval;
    if (mNextFrame <= now()) mNextFrame = now() + interval;
    const double outerStart = std::exchange(mFrameStart, now());
    // The snapshot's buffer is reused from frame to frame; a nested frame gets its own.
    std::vector<Function> snapshot = std::exchange(mFrameSnapshot, {});
    snapshot.assign(mFrameListeners.begin(), mFrameListeners.end());
    for (const Function& f : snapshot) guarded([&] { f(); });
    snapshot.clear();
    if (mFrameSnapshot.capacity() < snapshot.capacity()) mFrameSnapshot.swap(snapshot);
    mFrameStart = outerStart;
}

double MainLoop::turn() {
    using system::FramePhases;
    {
        FramePhases::Scope timed(FramePhases::Posted);
        runPosted();
    }
    double t = now();
    // Timers due now fire in time order; ones they schedule for now wait for the next turn.
    size_t budget = mTimers.size();
    {
        FramePhases::Scope timed(FramePhases::Timers);
        while (budget-- > 0 && fireNextTimer(t)) {
        }
    }
    if (now() >= mNextFrame) fireFrame();
    if (!mPosted.empty()) return 0;
    return std::max(0.0, nextDeadline() - now());
}

void MainLoop::run() {
    mQuit = false;
    while (!mQuit) {
        double wait = turn();
        if (mQuit) break;
        if (mPump) {
            system::FramePhases::Scope timed(system::FramePhases::Pump);
            guarded([&] { mPump(wait); });
        } else if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
        }
    }
}

void MainLoop::advance(double ms) {
    if (!mManual) throw IllegalOperationError("advance needs a manual clock");
    double target = now() + ms;
    for (;;) {
        runPosted();
        double next = nextDeadline();
        if (next > target) break;
        if (next > now()) mManual->advance(next - now());
        if (!fireNextTimer(now()) && now() >= mNextFrame) fireFrame();
    }
    if (target > now()) mManual->advance(target - now());
    runPosted();
}

void MainLoop::runFrames(int n) {
    for (int i = 0; i < n; ++i) advance(std::max(0.0, mNextFrame - now()));
}

}  // namespace platform
