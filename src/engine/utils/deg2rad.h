/*
 * Converts degrees to radians, also in constant expressions: 180 gives pi.
 */
#pragma once

#include <numbers>

namespace engine::utils {

constexpr double deg2rad(double deg) {
    return deg / 180.0 * std::numbers::pi;
}

}  // namespace engine::utils
