/*
 * Straight-line interpolation from b to b + c over a nonzero d: b = 10, c = 20, d = 4 gives 15 at
 * t = 1.
 */
#include "motion/easing/Linear.h"

namespace motion::easing {

double Linear::easeNone(double t, double b, double c, double d) {
    return c * t / d + b;
}

double Linear::easeIn(double t, double b, double c, double d) {
    return c * t / d + b;
}

double Linear::easeOut(double t, double b, double c, double d) {
    return c * t / d + b;
}

double Linear::easeInOut(double t, double b, double c, double d) {
    return c * t / d + b;
}

}  // namespace motion::easing
