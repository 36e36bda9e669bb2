/*
 * Limits a number by raising it to the minimum first and then lowering it to the maximum.
 */
#include "toolkit/utils/math/clamp.h"

#include "platform/Error.h"
#include "toolkit/utils/minMax.h"

namespace toolkit::utils::math {

double clamp(double value, double minimum, double maximum) {
    // A NaN bound passes this test, since comparisons with NaN are false, and comes out as the
    // result.
    if (minimum > maximum) throw platform::ArgumentError("minimum should be smaller than maximum.");
    return minOf(maximum, maxOf(minimum, value));
}

}  // namespace toolkit::utils::math
