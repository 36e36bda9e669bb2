#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/animation/TransitionFunction.h"
#include "platform/Function.h"
#include "platform/FunctionObject.h"
#include "platform/Value.h"

namespace engine::animation {

// One entry of the option record handed to `Juggler::tween`: a name of the tween's own
// properties (delay, transition, onComplete...) or of the target's, with its value. Callbacks
// (lambdas or platform::Function) are carried as function values, and a transition under
// "transitionFunc" (any callable from a number to a number) as a TransitionFunction:
//     juggler->tween(sprite, 0.5, {{"x", 100}, {"transition", "easeOut"}, {"onComplete", done}});
struct TweenProperty {
    template <class V>
    TweenProperty(std::string name, V&& value)
        : name(std::move(name)), value(toValue(this->name, std::forward<V>(value))) {}

    std::string name;
    platform::Value value;

private:
    template <class V>
    static platform::Value toValue(const std::string& name, V&& value) {
        if constexpr (std::is_invocable_r_v<double, std::remove_cvref_t<V>&, double> &&
                      !std::is_constructible_v<platform::Value, V&&>) {
            // A transition answers a number, which a callback cannot carry.
            if (name == "transitionFunc") {
                return platform::Value(
                    platform::make<TransitionFunction>(Transition(std::forward<V>(value))));
            }
        }
        if constexpr (std::is_constructible_v<platform::Value, V&&>) {
            return platform::Value(std::forward<V>(value));
        } else {
            return platform::functionValue(platform::Function(std::forward<V>(value)));
        }
    }
};

}  // namespace engine::animation
