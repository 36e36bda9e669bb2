#pragma once

#include <cstdint>

namespace tools::gamedata {

// A small deterministic generator (splitmix64): the same seed gives the same data on every
// machine and compiler, which the standard distributions do not promise.
class Rng {
public:
    explicit Rng(uint64_t seed) : _state(seed) {}

    uint64_t next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A whole number in [low, high].
    int32_t range(int32_t low, int32_t high) {
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low + 1);
        return static_cast<int32_t>(low + static_cast<int64_t>(next() % span));
    }

private:
    uint64_t _state;
};

}  // namespace tools::gamedata
