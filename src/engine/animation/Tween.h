#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/IAnimatable.h"
#include "engine/animation/Transitions.h"
#include "engine/events/EventDispatcher.h"
#include "platform/Function.h"
#include "platform/PropertyTable.h"
#include "platform/Value.h"

namespace engine::animation {

class Juggler;

// Moves numeric properties of one object from their values at the start to end values over a
// time, shaped by a transition. Properties are reached through the target's property table,
// looked up once when they are animated; start values are read at the first step after the
// delay. After its last cycle the tween dispatches "removeFromJuggler", then calls onComplete.
class Tween : public events::EventDispatcher, public IAnimatable {
public:
    Tween(platform::Object* target, double time, std::string_view transition = Transitions::LINEAR);
    Tween(platform::Object* target, double time, Transition transition);
    PLATFORM_CLASS_NAME("engine.animation::Tween")

    // Everything but the next tween starts over; a time below 0.0001 seconds counts as 0.0001.
    Tween& reset(platform::Object* target, double time,
                 std::string_view transition = Transitions::LINEAR);
    Tween& reset(platform::Object* target, double time, Transition transition);

    // Animates a writable property of the target to `endValue` (ArgumentError "Invalid property: "
    // for one the target does not have). Nothing when there is no target.
    void animate(std::string_view property, double endValue);
    void scaleTo(double factor);
    void moveTo(double x, double y);
    void fadeTo(double alpha);

    void advanceTime(double time) override;

    // The end value of the first entry of that name.
    double getEndValue(std::string_view property) const;
    bool isComplete() const { return mCurrentTime >= mTotalTime && mRepeatCount == 1; }
    platform::Object* target() const { return mTarget.get(); }

    const std::string& transition() const { return mTransitionName; }
    // ArgumentError "Invalid transiton: " for a name that is not registered.
    void setTransition(std::string_view name);
    const Transition& transitionFunc() const { return mTransitionFunc; }
    // Stores the function under the name "custom".
    void setTransitionFunc(Transition func);

    double totalTime() const { return mTotalTime; }
    double currentTime() const { return mCurrentTime; }
    double progress() const { return mProgress; }
    double delay() const { return mDelay; }
    void setDelay(double value);
    int32_t repeatCount() const { return mRepeatCount; }
    void setRepeatCount(int32_t value) { mRepeatCount = value; }
    double repeatDelay() const { return mRepeatDelay; }
    void setRepeatDelay(double value) { mRepeatDelay = value; }
    bool reverse() const { return mReverse; }
    void setReverse(bool value) { mReverse = value; }
    bool roundToInt() const { return mRoundToInt; }
    void setRoundToInt(bool value) { mRoundToInt = value; }

    const platform::Function& onStart() const { return mOnStart; }
    void setOnStart(platform::Function value) { mOnStart = std::move(value); }
    const platform::Function& onUpdate() const { return mOnUpdate; }
    void setOnUpdate(platform::Function value) { mOnUpdate = std::move(value); }
    const platform::Function& onRepeat() const { return mOnRepeat; }
    void setOnRepeat(platform::Function value) { mOnRepeat = std::move(value); }
    const platform::Function& onComplete() const { return mOnComplete; }
    void setOnComplete(platform::Function value) { mOnComplete = std::move(value); }
    const std::vector<platform::Value>& onStartArgs() const { return mOnStartArgs; }
    void setOnStartArgs(std::vector<platform::Value> value) { mOnStartArgs = std::move(value); }
    const std::vector<platform::Value>& onUpdateArgs() const { return mOnUpdateArgs; }
    void setOnUpdateArgs(std::vector<platform::Value> value) { mOnUpdateArgs = std::move(value); }
    const std::vector<platform::Value>& onRepeatArgs() const { return mOnRepeatArgs; }
    void setOnRepeatArgs(std::vector<platform::Value> value) { mOnRepeatArgs = std::move(value); }
    const std::vector<platform::Value>& onCompleteArgs() const { return mOnCompleteArgs; }
    void setOnCompleteArgs(std::vector<platform::Value> value) {
        mOnCompleteArgs = std::move(value);
    }

    Tween* nextTween() const { return mNextTween.get(); }
    void setNextTween(Tween* value) { mNextTween = value; }

    // A pooled tween, reset with the arguments and without a next tween (a new one when the pool
    // is empty).
    static platform::Ref<Tween> fromPool(platform::Object* target, double time,
                                         std::string_view transition = Transitions::LINEAR);
    // Forgets the target, transition function, callbacks and every listener, and keeps the tween
    // for reuse; its times and next tween stay. Pooling a tween already in the pool does nothing.
    static void toPool(Tween* tween);

    // The tween's own properties by name, as the juggler's option records set them.
    static const platform::PropertyTable& propertyTable();
    const platform::PropertyTable* properties() const override { return &propertyTable(); }

private:
    friend class Juggler;

    void resetTimes(platform::Object* target, double time);
    void animateProperty(std::string_view name, const platform::Property* property,
                         double endValue);
    // The property of the target that can be animated, or nullptr.
    const platform::Property* findTargetProperty(std::string_view name) const;
    void update(double ratio);
    double startValue(size_t index) const;
    void complete();

    platform::Ref<platform::Object> mTarget;
    Transition mTransitionFunc;
    std::string mTransitionName;
    std::vector<std::string> mProperties;
    std::vector<const platform::Property*> mAccessors;
    std::vector<double> mStartValues;
    std::vector<double> mEndValues;
    platform::Function mOnStart, mOnUpdate, mOnRepeat, mOnComplete;
    std::vector<platform::Value> mOnStartArgs, mOnUpdateArgs, mOnRepeatArgs, mOnCompleteArgs;
    double mTotalTime = 0;
    double mCurrentTime = 0;
    double mProgress = 0;
    double mDelay = 0;
    bool mRoundToInt = false;
    platform::Ref<Tween> mNextTween;
    int32_t mRepeatCount = 1;
    double mRepeatDelay = 0;
    bool mReverse = false;
    int32_t mCurrentCycle = -1;
    bool mInPool = false;
};

}  // namespace engine::animation
