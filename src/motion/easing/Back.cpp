/*
 * Cubic curves that lead from b at t = 0 to b + c at t = d; d must not be zero, since each of them
 * divides by it.
 */
#include "motion/easing/Back.h"

namespace motion::easing {

double Back::easeIn(double t, double b, double c, double d, double s) {
    double u = t / d;
    return c * u * u * ((s + 1) * u - s) + b;
}

double Back::easeOut(double t, double b, double c, double d, double s) {
    // u runs from -1 to 0, which takes the outer bracket from 0 to 1.
    double u = t / d - 1;
    return c * (u * u * ((s + 1) * u + s) + 1) + b;
}

double Back::easeInOut(double t, double b, double c, double d, double s) {
    double u = t / (d * 0.5);
    double s2 = s * 1.525;
    if (u < 1) return c / 2 * (u * u * ((s2 + 1) * u - s2)) + b;
    // v runs from -1 to 0 over the second half, and both halves meet at b + c / 2.
    double v = u - 2;
    return c / 2 * (v * v * ((s2 + 1) * v + s2) + 2) + b;
}

}  // namespace motion::easing
