#pragma once

#include <cstdint>

namespace toolkit::utils::math {

// `number` rounded (halves upward) to `precision` decimal places; a negative precision rounds
// to tens, hundreds and so on.
double roundToPrecision(double number, int32_t precision = 0);

}  // namespace toolkit::utils::math
