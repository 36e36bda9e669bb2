/*
 * Advances a list of animatables by a time step and creates the pooled tweens and delayed calls
 * that join it. Pointers and owning references sit in two vectors that share an index, so a change
 * to one has to be made to the other. Removal only empties a slot, which lets an animatable leave
 * while advanceTime is walking the list; that walk later closes the gaps. An object that
 * dispatches REMOVE_FROM_JUGGLER reaches onRemove through the listener set in add, and a completed
 * tween hands over to its next tween there.
 */
#include "engine/animation/Juggler.h"

#include <algorithm>

#include "platform/Error.h"

namespace engine::animation {

namespace {

// One static listener serves the pooled calls of all jugglers; it needs no juggler, since the
// event's target names the call to store.
const platform::Function& pooledDelayedCallListener() {
    static const platform::Function sListener(&Juggler::onPooledDelayedCallComplete);
    return sListener;
}

const platform::Function& pooledTweenListener() {
    static const platform::Function sListener(&Juggler::onPooledTweenComplete);
    return sListener;
}

}  // namespace

// The same function object is passed when listeners are added and when they are removed.
Juggler::Juggler() : mOnRemove(platform::Function::weak(this, &Juggler::onRemove)) {}

Juggler::~Juggler() {
    purge();
}

void Juggler::add(IAnimatable* object) {
    // A second add of the same object is ignored, so it is not advanced twice in one pass.
    if (!object || contains(object)) return;
    mObjects.push_back(object);
    // An entry is pushed even when the cast gives null, which keeps the indexes of both vectors in
    // step.
    mOwners.emplace_back(dynamic_cast<platform::Object*>(object));
    if (auto* dispatcher = dynamic_cast<events::EventDispatcher*>(object)) {
        dispatcher->addEventListener(events::Event::REMOVE_FROM_JUGGLER, mOnRemove);
    }
}

bool Juggler::contains(IAnimatable* object) const {
    return object && std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

// The listener is detached first, because emptying the slot may release the last reference to the
// object.
void Juggler::remove(IAnimatable* object) {
    if (!object) return;
    if (auto* dispatcher = dynamic_cast<events::EventDispatcher*>(object)) {
        dispatcher->removeEventListener(events::Event::REMOVE_FROM_JUGGLER, mOnRemove);
    }
    auto it = std::find(mObjects.begin(), mObjects.end(), object);
    if (it != mObjects.end()) clearSlot(it - mObjects.begin());
}

// The list keeps its length, so a pass under way goes on with valid indexes and finds null slots.
void Juggler::purge() {
    for (size_t i = mObjects.size(); i-- > 0;) {
        if (auto* dispatcher = dynamic_cast<events::EventDispatcher*>(mObjects[i])) {
            dispatcher->removeEventListener(events::Event::REMOVE_FROM_JUGGLER, mOnRemove);
        }
        clearSlot(i);
    }
}

void Juggler::clearSlot(size_t index) {
    mObjects[index] = nullptr;
    // The owner may be running its own step right now; the pass holds it until that returns.
    mOwners[index].reset();
}

platform::Ref<DelayedCall> Juggler::addPooledCall(platform::Function call, double delay,
                                                  int32_t repeatCount,
                                                  std::span<const platform::Value> args) {
    if (!call) return nullptr;
    platform::Ref<DelayedCall> delayedCall = DelayedCall::fromPool(std::move(call), delay, args);
    delayedCall->setRepeatCount(repeatCount);
    // Registered before the juggler's own listener: the call is back in the pool before it
    // leaves the list.
    delayedCall->addEventListener(events::Event::REMOVE_FROM_JUGGLER, pooledDelayedCallListener());
    add(delayedCall);
    return delayedCall;
}

platform::Ref<Tween> Juggler::tween(platform::Object* target, double time,
                                    std::initializer_list<TweenProperty> properties) {
    return tween(target, time,
                 std::span<const TweenProperty>(properties.begin(), properties.end()));
}

// The tween's own property names are looked up before the target's, so a name both have sets the
// tween. The tween joins the list after the loop, so an entry that throws leaves the juggler
// unchanged.
platform::Ref<Tween> Juggler::tween(platform::Object* target, double time,
                                    std::span<const TweenProperty> properties) {
    platform::Ref<Tween> tween = Tween::fromPool(target, time, Transitions::LINEAR);
    const platform::PropertyTable& own = Tween::propertyTable();
    for (const TweenProperty& entry : properties) {
        if (const platform::Property* property = own.find(entry.name)) {
            if (!property->writable()) {
                throw platform::ReferenceError("Error #1074: Illegal write to read-only property " +
                                                   entry.name + " on " + tween->className() + ".",
                                               1074);
            }
            property->set(*tween, entry.value);
        } else if (const platform::Property* accessor = tween->findTargetProperty(entry.name)) {
            const double end = entry.value.isNumber() ? entry.value.asNumber() : 0.0;
            tween->animateProperty(entry.name, accessor, end);
        } else {
            throw platform::ArgumentError("Invalid property: " + entry.name);
        }
    }
    tween->addEventListener(events::Event::REMOVE_FROM_JUGGLER, pooledTweenListener());
    add(tween);
    return tween;
}

void Juggler::removeTweens(platform::Object* target) {
    if (!target) return;
    for (size_t i = mObjects.size(); i-- > 0;) {
        auto* tween = dynamic_cast<Tween*>(mObjects[i]);
        if (tween && tween->target() == target) {
            // The pooling listener stays attached; nothing is dispatched here, so it does not run.
            tween->removeEventListener(events::Event::REMOVE_FROM_JUGGLER, mOnRemove);
            clearSlot(i);
        }
    }
}

bool Juggler::containsTweens(platform::Object* target) const {
    if (!target) return false;
    for (size_t i = mObjects.size(); i-- > 0;) {
        auto* tween = dynamic_cast<Tween*>(mObjects[i]);
        if (tween && tween->target() == target) return true;
    }
    return false;
}

// The tween's state is read after its removal. That works for a pooled tween because toPool leaves
// its times and next tween in place. A tween taken out before its end does not start its
// successor, and add ignores a null one.
void Juggler::onRemove(events::Event* event) {
    events::EventDispatcher* dispatcher = event ? event->target() : nullptr;
    remove(dynamic_cast<IAnimatable*>(dispatcher));
    auto* tween = dynamic_cast<Tween*>(dispatcher);
    if (tween && tween->isComplete()) add(tween->nextTween());
}

void Juggler::onPooledDelayedCallComplete(events::Event* event) {
    DelayedCall::toPool(dynamic_cast<DelayedCall*>(event ? event->target() : nullptr));
}

void Juggler::onPooledTweenComplete(events::Event* event) {
    Tween::toPool(dynamic_cast<Tween*>(event ? event->target() : nullptr));
}

// Slots below the starting size n are advanced and shifted down over gaps; what was added
// meanwhile lies from n on and is moved down afterwards. With A, empty, C and a D added during the
// pass, C moves to slot 1, cur ends at 2, D moves from slot 3 to 2, and the size becomes 3.
void Juggler::advanceTime(double time) {
    const size_t n = mObjects.size();
    size_t cur = 0;
    mElapsedTime += time;
    if (n == 0) return;

    // An animatable may drop the last reference to this juggler during its step.
    platform::Ref<Juggler> self(this);
    for (size_t i = 0; i < n; ++i) {
        IAnimatable* object = mObjects[i];
        if (!object) continue;
        // The move comes before the step, so that a removal made during the step finds the object
        // in its final slot.
        if (cur != i) {
            mObjects[cur] = object;
            mOwners[cur] = std::move(mOwners[i]);
            mObjects[i] = nullptr;
        }
        platform::Ref<platform::Object> keep = mOwners[cur];
        object->advanceTime(time);
        // The slot is counted even if the object left during its step; that gap is closed by the
        // next pass.
        ++cur;
    }
    if (cur == n) return;

    const size_t m = mObjects.size();
    for (size_t i = n; i < m; ++i, ++cur) {
        mObjects[cur] = mObjects[i];
        mOwners[cur] = std::move(mOwners[i]);
    }
    mObjects.resize(cur);
    mOwners.resize(cur);
}

}  // namespace engine::animation
