#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace toolkit::utils {

// The runtime's Math.min and Math.max, which the controls' measurements follow: NaN wins.
inline double minOf(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? std::numeric_limits<double>::quiet_NaN()
                                          : std::min(a, b);
}

inline double maxOf(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? std::numeric_limits<double>::quiet_NaN()
                                          : std::max(a, b);
}

}  // namespace toolkit::utils
