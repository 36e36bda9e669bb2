#include "platform/Random.h"

#include <random>

namespace platform {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

}  // namespace

double Random::random() {
    // generate_canonical may round up to 1 on some libraries; the runtime never answers 1.
    const double value = std::generate_canonical<double, 53>(generator());
    return value < 1.0 ? value : 0.0;
}

int32_t Random::below(int32_t count) {
    if (count <= 0) return 0;
    const auto index = static_cast<int32_t>(random() * count);
    return index < count ? index : count - 1;
}

void Random::setSeedForTesting(uint64_t seed) {
    generator().seed(seed);
}

}  // namespace platform
