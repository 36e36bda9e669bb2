#pragma once

namespace motion::easing {

// Movements that go slightly past their ends; `s` is the overshoot.
class Back {
public:
    static constexpr double defaultOvershoot = 1.70158;

    static double easeIn(double t, double b, double c, double d, double s = defaultOvershoot);
    static double easeOut(double t, double b, double c, double d, double s = defaultOvershoot);
    static double easeInOut(double t, double b, double c, double d, double s = defaultOvershoot);
};

}  // namespace motion::easing
