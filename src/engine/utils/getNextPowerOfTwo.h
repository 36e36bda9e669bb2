#pragma once

#include <cstdint>

#include "platform/Error.h"

namespace engine::utils {

// The number itself when it is a positive power of two, else the smallest power of two above it
// (1 for anything up to 1). Above 2^30 no int answers: RangeError instead of an endless loop.
constexpr int32_t getNextPowerOfTwo(int32_t number) {
    if (number > 0 && (number & (number - 1)) == 0) return number;
    if (number > (1 << 30))
        throw platform::RangeError("No power of two above " + std::to_string(number));
    int32_t result = 1;
    while (result < number) result *= 2;
    return result;
}

}  // namespace engine::utils
