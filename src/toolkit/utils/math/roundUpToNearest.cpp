/*
 * Takes the ceiling of the cleaned quotient, so 7 by 2 gives 8, and noise just above 3 steps does
 * not become 4.
 */
#include "toolkit/utils/math/roundUpToNearest.h"

#include <cmath>

#include "toolkit/utils/math/roundToPrecision.h"

namespace toolkit::utils::math {

double roundUpToNearest(double number, double nearest) {
    if (nearest == 0) return number;
    return std::ceil(roundToPrecision(number / nearest, 10)) * nearest;
}

}  // namespace toolkit::utils::math
