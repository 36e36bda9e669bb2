#pragma once

namespace toolkit::utils::math {

// the multiple of `nearest` at or below `number`. The quotient is cleaned to ten decimal places
// first, so floating-point noise never moves a value to the wrong step. A zero `nearest` returns
// `number` unchanged.
double roundDownToNearest(double number, double nearest = 1);

}  // namespace toolkit::utils::math
