#pragma once

namespace toolkit::utils::math {

// the nearest multiple of `nearest` (halves upward) `number`. The quotient is cleaned to ten
// decimal places first, so floating-point noise never moves a value to the wrong step. A zero
// `nearest` returns `number` unchanged.
double roundToNearest(double number, double nearest = 1);

}  // namespace toolkit::utils::math
