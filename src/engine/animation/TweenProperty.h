#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "platform/Function.h"
#include "platform/FunctionObject.h"
#include "platform/Value.h"

namespace engine::animation {

// One entry of the option record handed to `Juggler::tween`: a name of the tween's own
// properties (delay, transition, onComplete...) or of the target's, with its value. Callbacks
// (lambdas or platform::Function) are carried as function values:
//     juggler->tween(sprite, 0.5, {{"x", 100}, {"transition", "easeOut"}, {"onComplete", done}});
struct TweenProperty {
    template <class V>
    TweenProperty(std::string name, V&& value)
        : name(std::move(name)), value(toValue(std::forward<V>(value))) {}

    std::string name;
    platform::Value value;

private:
    template <class V>
    static platform::Value toValue(V&& value) {
        if constexpr (std::is_constructible_v<platform::Value, V&&>) {
            return platform::Value(std::forward<V>(value));
        } else {
            return platform::functionValue(platform::Function(std::forward<V>(value)));
        }
    }
};

}  // namespace engine::animation
