#include "engine/animation/DelayedCall.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ObjectPool.h"
#include "engine/events/Event.h"

namespace engine::animation {

namespace {
ObjectPool<DelayedCall>& delayedCallPool() {
    static auto* sPool = new ObjectPool<DelayedCall>();
    return *sPool;
}
}  // namespace

DelayedCall::DelayedCall(platform::Function call, double delay,
                         std::span<const platform::Value> args) {
    reset(std::move(call), delay, args);
}

DelayedCall& DelayedCall::reset(platform::Function call, double delay,
                                std::span<const platform::Value> args) {
    mCurrentTime = 0;
    mTotalTime = std::max(delay, 0.0001);
    mCall = std::move(call);
    mArgs.assign(args.begin(), args.end());
    mRepeatCount = 1;
    return *this;
}

void DelayedCall::advanceTime(double time) {
    // Each interval that ends within the step makes its call, then the rest of the step goes on.
    for (;;) {
        const double previousTime = mCurrentTime;
        mCurrentTime = std::min(mTotalTime, mCurrentTime + time);
        if (!(previousTime < mTotalTime && mCurrentTime >= mTotalTime)) return;
        if (mRepeatCount != 0 && mRepeatCount <= 1) {
            finish();
            return;
        }
        // A copy, so that the function survives a reset made by the call itself.
        const platform::Function call = mCall;
        call.call(mArgs);
        if (mRepeatCount > 0) --mRepeatCount;
        mCurrentTime = 0;
        time = previousTime + time - mTotalTime;
        if (!std::isfinite(time)) return;
    }
}

void DelayedCall::finish() {
    // The listeners may delayedCallPool this object and hand it out again before the last call
    // runs: the call goes to what was set up for this run.
    platform::Ref<DelayedCall> self(this);
    const platform::Function call = mCall;
    std::vector<platform::Value> args = std::move(mArgs);
    dispatchEventWith(events::Event::REMOVE_FROM_JUGGLER);
    call.call(args);
    if (mArgs.capacity() == 0) {
        // Nobody reused the object meanwhile: give the buffer back for its next run.
        args.clear();
        mArgs = std::move(args);
    }
}

platform::Ref<DelayedCall> DelayedCall::fromPool(platform::Function call, double delay,
                                                 std::span<const platform::Value> args) {
    platform::Ref<DelayedCall> delayedCall = delayedCallPool().take();
    if (!delayedCall) return platform::make<DelayedCall>(std::move(call), delay, args);
    delayedCall->mInPool = false;
    delayedCall->reset(std::move(call), delay, args);
    return delayedCall;
}

void DelayedCall::toPool(DelayedCall* delayedCall) {
    if (!delayedCall || delayedCall->mInPool) return;
    delayedCall->mCall = nullptr;
    delayedCall->mArgs.clear();
    delayedCall->removeEventListeners();
    delayedCall->mInPool = true;
    delayedCallPool().put(delayedCall);
}

}  // namespace engine::animation
