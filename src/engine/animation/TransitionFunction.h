#pragma once

#include <utility>

#include "engine/animation/Transitions.h"
#include "platform/Object.h"

namespace engine::animation {

// A transition carried as a value: what the option "transitionFunc" of the juggler's tween records
// holds. A callback cannot serve, since a transition answers a number.
class TransitionFunction final : public platform::Object {
public:
    explicit TransitionFunction(Transition fn) : mFn(std::move(fn)) {}
    PLATFORM_CLASS_NAME("Function")

    const Transition& function() const { return mFn; }

private:
    Transition mFn;
};

}  // namespace engine::animation
