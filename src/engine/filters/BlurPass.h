#pragma once

#include <array>
#include <cstdint>

namespace engine::filters {

// One pass of the separable Gaussian blur: its axis, its spread, and the constants the blur
// program reads. Each pass reads 5 samples for a 9-texel kernel: the centre, and each pair of
// neighbouring texels with one bilinear sample placed between them by their weights.
struct BlurPass {
    // Standard deviation of one full pass, in pixels.
    static constexpr double MAX_SIGMA = 2.0;

    // Pass `pass` of a blur of (blurX, blurY): the horizontal passes come first, one for each
    // full unit of blur with sigma MAX_SIGMA and a weaker last one for a remainder, then the
    // vertical passes alike.
    static BlurPass forPass(int32_t pass, double blurX, double blurY);

    // weights = (centre, inner pair, outer pair, 0), normalised so that the five samples sum
    // to 1; offsets = (inner x, inner y, outer x, outer y) in texture coordinates, along the
    // pass's axis only. A pair whose weight underflows to 0 gets the offset 0.
    void constants(double textureWidth, double textureHeight, std::array<double, 4>& weights,
                   std::array<double, 4>& offsets) const;

    bool horizontal = true;
    double sigma = MAX_SIGMA;
};

}  // namespace engine::filters
