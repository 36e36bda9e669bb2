/*
 * Floors the cleaned quotient and scales back: 0.3 by 0.1 divides to 2.9999999999999996, which is
 * cleaned to 3 steps instead of falling to 2.
 */
#include "toolkit/utils/math/roundDownToNearest.h"

#include <cmath>

#include "toolkit/utils/math/roundToPrecision.h"

namespace toolkit::utils::math {

double roundDownToNearest(double number, double nearest) {
    if (nearest == 0) return number;
    return std::floor(roundToPrecision(number / nearest, 10)) * nearest;
}

}  // namespace toolkit::utils::math
