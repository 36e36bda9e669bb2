/*
 * Adds half a step before the floor, so 7 by 2 is 3.5 steps and gives 8, while -7 gives -6.
 */
#include "toolkit/utils/math/roundToNearest.h"

#include <cmath>

#include "toolkit/utils/math/roundToPrecision.h"

namespace toolkit::utils::math {

double roundToNearest(double number, double nearest) {
    if (nearest == 0) return number;
    const double steps = roundToPrecision(number / nearest, 10);
    // The product is cleaned as well: 3 * 0.1 is 0.30000000000000004 and returns as 0.3.
    return roundToPrecision(std::floor(steps + 0.5) * nearest, 10);
}

}  // namespace toolkit::utils::math
