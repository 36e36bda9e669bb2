/*
 * Scales the kept digits above the decimal point, rounds and scales back: 1.26 to one place
 * becomes 12.6, then 13, then 1.3.
 */
#include "toolkit/utils/math/roundToPrecision.h"

#include <cmath>

namespace toolkit::utils::math {

double roundToPrecision(double number, int32_t precision) {
    const double factor = std::pow(10.0, precision);
    return std::floor(factor * number + 0.5) / factor;
}

}  // namespace toolkit::utils::math
