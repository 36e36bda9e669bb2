#pragma once

#include <cstdint>

namespace motion::easing {

// Constant speed. All four give the same result.
class Linear {
public:
    static constexpr uint32_t power = 0;

    static double easeNone(double t, double b, double c, double d);
    static double easeIn(double t, double b, double c, double d);
    static double easeOut(double t, double b, double c, double d);
    static double easeInOut(double t, double b, double c, double d);
};

}  // namespace motion::easing
