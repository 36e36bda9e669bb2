/*
 * Works out which axis a pass blurs and how strongly, then turns that into the sample weights and
 * offsets for the shader. BlurFilter calls forPass and constants in sequence for each pass it
 * activates, and nothing is kept in between.
 */
#include "engine/filters/BlurPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::filters {

BlurPass BlurPass::forPass(int32_t pass, double blurX, double blurY) {
    // For blurX 1.5 and blurY 1, pass 0 is horizontal with sigma 2, pass 1 horizontal with sigma 1
    // for the remaining 0.5, and pass 2 vertical with sigma 2.
    if (pass < blurX) return {true, std::min(1.0, blurX - pass) * MAX_SIGMA};
    return {false, std::min(1.0, blurY - (pass - std::ceil(blurX))) * MAX_SIGMA};
}

void BlurPass::constants(double textureWidth, double textureHeight, std::array<double, 4>& weights,
                         std::array<double, 4>& offsets) const {
    const double pixelSize = 1.0 / (horizontal ? textureWidth : textureHeight);
    const double twoSigmaSq = 2.0 * sigma * sigma;
    // The negated test also catches NaN.
    if (!(twoSigmaSq > 0.0) || !std::isfinite(twoSigmaSq)) {
        // No spread (or none that a double can hold): the centre sample alone.
        weights = {1.0, 0.0, 0.0, 0.0};
        offsets = {0.0, 0.0, 0.0, 0.0};
        return;
    }
    const double multiplier = 1.0 / std::sqrt(twoSigmaSq * std::numbers::pi);

    std::array<double, 5> t;
    for (int i = 0; i < 5; ++i) t[i] = multiplier * std::exp(-i * i / twoSigmaSq);

    double w0 = t[0];
    double w1 = t[1] + t[2];
    double w2 = t[3] + t[4];
    // The pairs count twice because they are sampled on both sides. At sigma 2 the raw sum is
    // about 0.977, so without this step each pass would darken the image slightly.
    const double invWeightSum = 1.0 / (w0 + 2.0 * w1 + 2.0 * w2);
    w0 *= invWeightSum;
    w1 *= invWeightSum;
    w2 *= invWeightSum;
    weights = {w0, w1, w2, 0.0};

    // A pair without weight adds nothing wherever it is read; 0 keeps NaN away from the GPU.
    const double offset1 = w1 > 0.0 ? (pixelSize * t[1] + 2.0 * pixelSize * t[2]) / w1 : 0.0;
    const double offset2 = w2 > 0.0 ? (3.0 * pixelSize * t[3] + 4.0 * pixelSize * t[4]) / w2 : 0.0;
    if (horizontal)
        offsets = {offset1, 0.0, offset2, 0.0};
    else
        offsets = {0.0, offset1, 0.0, offset2};
}

}  // namespace engine::filters
