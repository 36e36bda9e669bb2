#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/animation/IAnimatable.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenProperty.h"
#include "engine/events/Event.h"
#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace engine::animation {

// The list of animatables the engine moves on once per frame, advanced in the order in which they
// were added. Removal only empties a slot; each pass closes the gaps in place, so keeping the list
// allocates nothing per frame. An animatable added during a pass is first advanced in the next
// one; one removed before it is reached in a pass is not advanced in it. An animatable that is an
// event dispatcher leaves every juggler that holds it by dispatching "removeFromJuggler".
class Juggler : public platform::Object, public IAnimatable {
public:
    Juggler();
    ~Juggler() override;
    PLATFORM_CLASS_NAME("engine.animation::Juggler")

    // Appends an animatable that is not null and not yet in the list.
    void add(IAnimatable* object);
    bool contains(IAnimatable* object) const;
    void remove(IAnimatable* object);
    // Empties every slot; no further animatable is advanced in a pass under way.
    void purge();

    // A pooled delayed call of `call` with `args` after `delay` seconds; null for a null call.
    template <class... A>
    platform::Ref<DelayedCall> delayCall(platform::Function call, double delay, A&&... args) {
        const std::array<platform::Value, sizeof...(A)> values{
            platform::Value(std::forward<A>(args))...};
        return addPooledCall(std::move(call), delay, 1, values);
    }
    // A pooled delayed call made every `interval` seconds, `repeatCount` times (0: endless).
    template <class... A>
    platform::Ref<DelayedCall> repeatCall(platform::Function call, double interval,
                                          int32_t repeatCount = 0, A&&... args) {
        const std::array<platform::Value, sizeof...(A)> values{
            platform::Value(std::forward<A>(args))...};
        return addPooledCall(std::move(call), interval, repeatCount, values);
    }

    // A pooled tween of `target` set up from an option record, in its order: names of the tween's
    // own properties set them, names of the target's properties are animated to the value (a
    // value that is not a number counts as 0); any other name is refused with ArgumentError
    // "Invalid property: " and the name, and nothing is added.
    platform::Ref<Tween> tween(platform::Object* target, double time,
                               std::initializer_list<TweenProperty> properties);
    platform::Ref<Tween> tween(platform::Object* target, double time,
                               std::span<const TweenProperty> properties);
    // Takes every tween of the target out (they are not pooled).
    void removeTweens(platform::Object* target);
    bool containsTweens(platform::Object* target) const;

    void advanceTime(double time) override;

    double elapsedTime() const { return mElapsedTime; }
    // The list itself, with the empty slots that the next pass closes.
    const std::vector<IAnimatable*>& objects() const { return mObjects; }

    // Takes the dispatching animatable out; a finished tween's next tween is added in its place.
    void onRemove(events::Event* event);
    static void onPooledDelayedCallComplete(events::Event* event);
    static void onPooledTweenComplete(events::Event* event);

private:
    platform::Ref<DelayedCall> addPooledCall(platform::Function call, double delay,
                                             int32_t repeatCount,
                                             std::span<const platform::Value> args);
    void clearSlot(size_t index);

    std::vector<IAnimatable*> mObjects;
    // Keeps each animatable that is a platform object alive while it stands in the list.
    std::vector<platform::Ref<platform::Object>> mOwners;
    double mElapsedTime = 0;
    // Bound weakly: an animatable's listener does not keep its juggler alive.
    platform::Function mOnRemove;
};

}  // namespace engine::animation
