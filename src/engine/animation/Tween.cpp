/*
 * Drives numeric properties of a target from start to end values and recycles finished tweens
 * through a shared pool. Animated properties are kept in four parallel vectors, filled by
 * animateProperty and read by index in update. advanceTime moves the clock, which is negative
 * while a delay runs, then calls update and the callbacks and handles repeats. The last cycle ends
 * in complete, whose event lets a juggler remove the tween and a pooling listener store it.
 * fromPool and the constructors both set a tween up through reset.
 */
#include "engine/animation/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/ObjectPool.h"
#include "engine/events/Event.h"
#include "platform/Error.h"
#include "platform/FunctionObject.h"

namespace engine::animation {

namespace {

// The pool is never deleted, so its tweens are not destroyed while the program exits.
ObjectPool<Tween>& tweenPool() {
    static auto* sTweenPool = new ObjectPool<Tween>();
    return *sTweenPool;
}

void runCallback(const platform::Function& callback, const std::vector<platform::Value>& args) {
    if (!callback) return;
    // A copy, so that the callback survives a reset of the tween made by the callback itself.
    const platform::Function keep = callback;
    keep.call(args);
}

}  // namespace

Tween::Tween(platform::Object* target, double time, std::string_view transition) {
    reset(target, time, transition);
}

Tween::Tween(platform::Object* target, double time, Transition transition) {
    reset(target, time, std::move(transition));
}

Tween& Tween::reset(platform::Object* target, double time, std::string_view transition) {
    resetTimes(target, time);
    setTransition(transition);
    return *this;
}

Tween& Tween::reset(platform::Object* target, double time, Transition transition) {
    resetTimes(target, time);
    setTransitionFunc(std::move(transition));
    return *this;
}

// The lower bound on the time keeps the division in advanceTime away from zero. A cycle of -1
// means that onStart has not run yet. Listeners and the next tween are left alone.
void Tween::resetTimes(platform::Object* target, double time) {
    mTarget = target;
    mCurrentTime = 0;
    mTotalTime = std::max(0.0001, time);
    mProgress = 0;
    mDelay = 0;
    mRepeatDelay = 0;
    mOnStart = mOnUpdate = mOnRepeat = mOnComplete = nullptr;
    mOnStartArgs.clear();
    mOnUpdateArgs.clear();
    mOnRepeatArgs.clear();
    mOnCompleteArgs.clear();
    mRoundToInt = false;
    mReverse = false;
    mRepeatCount = 1;
    mCurrentCycle = -1;
    mProperties.clear();
    mAccessors.clear();
    mStartValues.clear();
    mEndValues.clear();
}

const platform::Property* Tween::findTargetProperty(std::string_view name) const {
    const platform::PropertyTable* table = mTarget ? mTarget->properties() : nullptr;
    const platform::Property* property = table ? table->find(name) : nullptr;
    return property && property->writable() ? property : nullptr;
}

void Tween::animate(std::string_view property, double endValue) {
    if (!mTarget) return;
    const platform::Property* accessor = findTargetProperty(property);
    if (!accessor) throw platform::ArgumentError("Invalid property: " + std::string(property));
    animateProperty(property, accessor, endValue);
}

// NaN marks a start value that has not been read; update fills it in at the first step past the
// delay. A name animated twice gets two entries, and the later one is written last.
void Tween::animateProperty(std::string_view name, const platform::Property* property,
                            double endValue) {
    mProperties.emplace_back(name);
    mAccessors.push_back(property);
    mStartValues.push_back(std::numeric_limits<double>::quiet_NaN());
    mEndValues.push_back(endValue);
}

void Tween::scaleTo(double factor) {
    animate("scaleX", factor);
    animate("scaleY", factor);
}

void Tween::moveTo(double x, double y) {
    animate("x", x);
    animate("y", y);
}

void Tween::fadeTo(double alpha) {
    animate("alpha", alpha);
}

void Tween::advanceTime(double time) {
    // Each pass of the loop is one step; the time that runs past the end of a cycle is stepped
    // again, into the next cycle of a repeating tween.
    for (;;) {
        if (time == 0 || (mRepeatCount == 1 && mCurrentTime == mTotalTime)) return;

        const double previousTime = mCurrentTime;
        const double restTime = mTotalTime - mCurrentTime;
        const double carryOverTime = time > restTime ? time - restTime : 0.0;

        mCurrentTime += time;
        // Still within the delay or the pause between cycles, so no value is written.
        if (mCurrentTime <= 0) return;
        if (mCurrentTime > mTotalTime) mCurrentTime = mTotalTime;

        // The clock also crosses zero when later cycles begin; the cycle check keeps onStart to
        // the first.
        if (mCurrentCycle < 0 && previousTime <= 0 && mCurrentTime > 0) {
            mCurrentCycle = 0;
            runCallback(mOnStart, mOnStartArgs);
        }
        update(mCurrentTime / mTotalTime);
        runCallback(mOnUpdate, mOnUpdateArgs);

        if (previousTime < mTotalTime && mCurrentTime >= mTotalTime) {
            if (mRepeatCount == 0 || mRepeatCount > 1) {
                // Starting below zero makes the next cycle wait out the repeat delay. The count
                // runs down to 1 for the last cycle, while 0 stays 0 and repeats endlessly.
                mCurrentTime = -mRepeatDelay;
                ++mCurrentCycle;
                if (mRepeatCount > 1) --mRepeatCount;
                runCallback(mOnRepeat, mOnRepeatArgs);
            } else {
                complete();
            }
        }
        // An endless tween given an infinite step would never leave the loop.
        if (carryOverTime == 0 || !std::isfinite(carryOverTime)) return;
        // After the last cycle the leftover ends at the check at the top of the loop, unless a
        // callback has reset the tween.
        time = carryOverTime;
    }
}

void Tween::update(double ratio) {
    // Cycles count from 0, so the odd ones run back: a ratio of 0.25 is passed to the transition
    // as 0.75.
    const bool backwards = mReverse && mCurrentCycle % 2 == 1;
    mProgress = mTransitionFunc(backwards ? 1.0 - ratio : ratio);

    // A setter may reset this tween: the size is read again and the target held.
    const platform::Ref<platform::Object> target = mTarget;
    if (!target) return;
    for (size_t i = 0; i < mStartValues.size(); ++i) {
        if (std::isnan(mStartValues[i])) mStartValues[i] = startValue(i);
        double value = mStartValues[i] + mProgress * (mEndValues[i] - mStartValues[i]);
        // Halves round up: 12.5 becomes 13 and -2.5 becomes -2.
        if (mRoundToInt) value = std::floor(value + 0.5);
        const platform::Property& property = *mAccessors[i];
        if (property.setNumber) {
            property.setNumber(*target, value);
        } else {
            property.set(*target, platform::Value(value));
        }
    }
}

// A property that cannot be read, or whose value is not a number, starts from 0.
double Tween::startValue(size_t index) const {
    const platform::Property& property = *mAccessors[index];
    if (property.getNumber) return property.getNumber(*mTarget);
    if (!property.get) return 0;
    const platform::Value value = property.get(*mTarget);
    return value.isNumber() ? value.asNumber() : 0;
}

void Tween::complete() {
    // The listeners may tweenPool this tween or drop the last reference to it, and the callback may
    // reset it: the callback that was set for this run is kept.
    const platform::Ref<Tween> self(this);
    const platform::Function onComplete = mOnComplete;
    const std::vector<platform::Value> args = mOnCompleteArgs;
    // The event goes out before the callback, so a juggler has already removed the tween and added
    // its successor when onComplete runs. The callback can then reset this tween and add it again.
    dispatchEventWith(events::Event::REMOVE_FROM_JUGGLER);
    if (onComplete) onComplete.call(args);
}

double Tween::getEndValue(std::string_view property) const {
    auto it = std::find(mProperties.begin(), mProperties.end(), property);
    if (it == mProperties.end()) {
        throw platform::ArgumentError("The property '" + std::string(property) +
                                      "' is not animated");
    }
    return mEndValues[it - mProperties.begin()];
}

// The name is checked before anything is stored, so a refused one leaves the current transition in
// place.
void Tween::setTransition(std::string_view name) {
    Transition func = Transitions::getTransition(name);
    if (!func) throw platform::ArgumentError("Invalid transiton: " + std::string(name));
    mTransitionName = name;
    mTransitionFunc = std::move(func);
}

void Tween::setTransitionFunc(Transition func) {
    mTransitionName = "custom";
    mTransitionFunc = std::move(func);
}

// Replaces the old delay within the clock and keeps the time already elapsed. With a delay of 2
// and the clock at -1.7, a new delay of 0.5 gives -0.2.
void Tween::setDelay(double value) {
    mCurrentTime = mCurrentTime + mDelay - value;
    mDelay = value;
}

platform::Ref<Tween> Tween::fromPool(platform::Object* target, double time,
                                     std::string_view transition) {
    platform::Ref<Tween> tween = tweenPool().take();
    if (!tween) return platform::make<Tween>(target, time, transition);
    tween->mInPool = false;
    // The former user's follow-up must not start after this tween.
    tween->mNextTween = nullptr;
    tween->reset(target, time, transition);
    return tween;
}

// Clearing the references keeps pooled tweens from holding their target and callback arguments
// alive. The mInPool flag stops one tween from being stored twice and then handed to two users.
void Tween::toPool(Tween* tween) {
    if (!tween || tween->mInPool) return;
    tween->mOnStart = tween->mOnUpdate = tween->mOnRepeat = tween->mOnComplete = nullptr;
    tween->mOnStartArgs.clear();
    tween->mOnUpdateArgs.clear();
    tween->mOnRepeatArgs.clear();
    tween->mOnCompleteArgs.clear();
    tween->mTarget = nullptr;
    tween->mTransitionFunc = nullptr;
    tween->removeEventListeners();
    tween->mInPool = true;
    tweenPool().put(tween);
}

}  // namespace engine::animation
