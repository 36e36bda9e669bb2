#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/animation/IAnimatable.h"
#include "engine/events/EventDispatcher.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace engine::animation {

// Calls a function after a delay, once, a given number of times, or endlessly (repeat count 0).
// After its last call is due it dispatches "removeFromJuggler" first, so that jugglers and the pool
// can take it back before the function runs.
class DelayedCall : public events::EventDispatcher, public IAnimatable {
public:
    DelayedCall(platform::Function call, double delay, std::span<const platform::Value> args = {});
    PLATFORM_CLASS_NAME("engine.animation::DelayedCall")

    // Starts over with repeat count 1; a delay below 0.0001 seconds counts as 0.0001.
    DelayedCall& reset(platform::Function call, double delay,
                       std::span<const platform::Value> args = {});

    // A step that spans several intervals makes one call for each of them.
    void advanceTime(double time) override;

    bool isComplete() const { return mRepeatCount == 1 && mCurrentTime >= mTotalTime; }
    double totalTime() const { return mTotalTime; }
    double currentTime() const { return mCurrentTime; }
    int32_t repeatCount() const { return mRepeatCount; }
    void setRepeatCount(int32_t value) { mRepeatCount = value; }

    // A pooled delayed call, reset with the arguments (a new one when the pool is empty).
    static platform::Ref<DelayedCall> fromPool(platform::Function call, double delay,
                                               std::span<const platform::Value> args = {});
    // Forgets the function, its arguments and every listener, and keeps the object for reuse.
    // Pooling an object that is already in the pool does nothing.
    static void toPool(DelayedCall* delayedCall);

private:
    void finish();

    int32_t mRepeatCount = 1;
    platform::Function mCall;
    std::vector<platform::Value> mArgs;
    double mCurrentTime = 0;
    double mTotalTime = 0;
    bool mInPool = false;
};

}  // namespace engine::animation
