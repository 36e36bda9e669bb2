#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::animation {

// Maps the elapsed fraction of a tween (normally 0 to 1) to its progress.
using Transition = std::function<double(double)>;

// The named easing functions tweens are shaped by. Class-level only: the registry starts with the
// 17 built-in transitions the first time it is used, and more can be registered by name.
class Transitions {
public:
    static constexpr const char* LINEAR = "linear";
    static constexpr const char* EASE_IN = "easeIn";
    static constexpr const char* EASE_OUT = "easeOut";
    static constexpr const char* EASE_IN_OUT = "easeInOut";
    static constexpr const char* EASE_OUT_IN = "easeOutIn";
    static constexpr const char* EASE_IN_BACK = "easeInBack";
    static constexpr const char* EASE_OUT_BACK = "easeOutBack";
    static constexpr const char* EASE_IN_OUT_BACK = "easeInOutBack";
    static constexpr const char* EASE_OUT_IN_BACK = "easeOutInBack";
    static constexpr const char* EASE_IN_ELASTIC = "easeInElastic";
    static constexpr const char* EASE_OUT_ELASTIC = "easeOutElastic";
    static constexpr const char* EASE_IN_OUT_ELASTIC = "easeInOutElastic";
    static constexpr const char* EASE_OUT_IN_ELASTIC = "easeOutInElastic";
    static constexpr const char* EASE_IN_BOUNCE = "easeInBounce";
    static constexpr const char* EASE_OUT_BOUNCE = "easeOutBounce";
    static constexpr const char* EASE_IN_OUT_BOUNCE = "easeInOutBounce";
    static constexpr const char* EASE_OUT_IN_BOUNCE = "easeOutInBounce";

    // Throws AbstractClassError: the class only has class-level members.
    Transitions();

    // The function registered under the name, or an empty function.
    static Transition getTransition(std::string_view name);
    // Stores (or replaces) a function under the name.
    static void registerTransition(const std::string& name, Transition func);
    // Starts a new registry holding the built-in transitions only.
    static void registerDefaults();
};

}  // namespace engine::animation
