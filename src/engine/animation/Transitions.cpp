/*
 * Keeps the easing functions in a registry by name and hands out copies of them. The registry is
 * created at first use: lookups and registrations both go through defaultsFirst, which fills it
 * with the built-in functions if it does not exist yet. The in-out and out-in variants are joined
 * from two simpler curves by combined.
 */
#include "engine/animation/Transitions.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/errors/AbstractClassError.h"

namespace engine::animation {

namespace {

// The transparent hash lets find take a string_view without building a std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Registry = std::unordered_map<std::string, Transition, NameHash, std::equal_to<>>;

std::unique_ptr<Registry>& transitionsRegistry() {
    static std::unique_ptr<Registry> sTransitions;
    return sTransitions;
}

// registerDefaults must set the pointer itself and not come back through here, or the two would
// call each other without end.
Registry& defaultsFirst() {
    if (!transitionsRegistry()) Transitions::registerDefaults();
    return *transitionsRegistry();
}

constexpr double kTwoPi = 6.283185307179586;
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticShift = kElasticPeriod / 4;

// Runs f at double speed over the first half and g over the second, each scaled to half the
// height. With easeIn and easeOut, 0.25 gives 0.5 * 0.125 = 0.0625 and 0.75 gives 0.5 * 0.875 +
// 0.5 = 0.9375.
double combined(double (*f)(double), double (*g)(double), double r) {
    if (r < 0.5) return 0.5 * f(r * 2.0);
    return 0.5 * g((r - 0.5) * 2.0) + 0.5;
}

double linear(double r) {
    return r;
}
double easeIn(double r) {
    return r * r * r;
}
double easeOut(double r) {
    const double i = r - 1.0;
    return i * i * i + 1.0;
}
// Leaves the 0 to 1 range on the way: at 0.5 it gives about -0.088, so a tween first moves away
// from its end value.
double easeInBack(double r) {
    return std::pow(r, 2.0) * (2.70158 * r - 1.70158);
}
double easeOutBack(double r) {
    const double i = r - 1.0;
    return std::pow(i, 2.0) * (2.70158 * i + 1.70158) + 1.0;
}
double easeInElastic(double r) {
    // The ends are returned as they are, since the formula gives about -0.0005 at 0.
    if (r == 0 || r == 1) return r;
    const double i = r - 1.0;
    return std::pow(2.0, 10.0 * i) * std::sin((i - kElasticShift) * -kTwoPi / kElasticPeriod);
}
double easeOutElastic(double r) {
    if (r == 0 || r == 1) return r;
    return std::pow(2.0, -10.0 * r) * std::sin((r - kElasticShift) * kTwoPi / kElasticPeriod) + 1.0;
}
// Four parabolas that meet at height 1. As s equals p squared, the first reaches 1 at r = 1 / p;
// the later ones have their low points at 0.75, 0.9375 and 0.984375.
double easeOutBounce(double r) {
    constexpr double s = 7.5625;
    constexpr double p = 2.75;
    if (r < 1.0 / p) return s * std::pow(r, 2.0);
    if (r < 2.0 / p) return s * std::pow(r - 1.5 / p, 2.0) + 0.75;
    if (r < 2.5 / p) return s * std::pow(r - 2.25 / p, 2.0) + 0.9375;
    return s * std::pow(r - 2.625 / p, 2.0) + 0.984375;
}
double easeInBounce(double r) {
    return 1.0 - easeOutBounce(1.0 - r);
}

}  // namespace

Transitions::Transitions() {
    throw errors::AbstractClassError();
}

Transition Transitions::getTransition(std::string_view name) {
    Registry& transitions = defaultsFirst();
    auto it = transitions.find(name);
    return it == transitions.end() ? Transition() : it->second;
}

void Transitions::registerTransition(const std::string& name, Transition func) {
    defaultsFirst()[name] = std::move(func);
}

// The new map is filled before it replaces the old one, which drops custom registrations. Tweens
// hold their own copies of a function and are not affected.
void Transitions::registerDefaults() {
    auto transitions = std::make_unique<Registry>();
    Registry& t = *transitions;
    t[LINEAR] = linear;
    t[EASE_IN] = easeIn;
    t[EASE_OUT] = easeOut;
    t[EASE_IN_OUT] = [](double r) { return combined(easeIn, easeOut, r); };
    t[EASE_OUT_IN] = [](double r) { return combined(easeOut, easeIn, r); };
    t[EASE_IN_BACK] = easeInBack;
    t[EASE_OUT_BACK] = easeOutBack;
    t[EASE_IN_OUT_BACK] = [](double r) { return combined(easeInBack, easeOutBack, r); };
    t[EASE_OUT_IN_BACK] = [](double r) { return combined(easeOutBack, easeInBack, r); };
    t[EASE_IN_ELASTIC] = easeInElastic;
    t[EASE_OUT_ELASTIC] = easeOutElastic;
    t[EASE_IN_OUT_ELASTIC] = [](double r) { return combined(easeInElastic, easeOutElastic, r); };
    t[EASE_OUT_IN_ELASTIC] = [](double r) { return combined(easeOutElastic, easeInElastic, r); };
    t[EASE_IN_BOUNCE] = easeInBounce;
    t[EASE_OUT_BOUNCE] = easeOutBounce;
    t[EASE_IN_OUT_BOUNCE] = [](double r) { return combined(easeInBounce, easeOutBounce, r); };
    t[EASE_OUT_IN_BOUNCE] = [](double r) { return combined(easeOutBounce, easeInBounce, r); };
    transitionsRegistry() = std::move(transitions);
}

}  // namespace engine::animation
