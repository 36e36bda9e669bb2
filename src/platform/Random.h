#pragma once

#include <cstdint>

namespace platform {

// The runtime's one source of random numbers: uniform numbers in [0, 1) from one generator for
// the whole program, seeded from the machine at start. Tests seed it to get the same numbers
// every run.
class Random {
public:
    Random() = delete;

    // A uniform number in [0, 1).
    static double random();
    // An integer in [0, count): the integer part of random() * count (0 when count <= 0).
    static int32_t below(int32_t count);
    // Restarts the sequence from a seed.
    static void setSeedForTesting(uint64_t seed);
};

}  // namespace platform
