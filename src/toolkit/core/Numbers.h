#pragma once

#include <limits>

namespace toolkit {

// "Not set" for a measurement, and "no limit" for a maximum.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace toolkit
