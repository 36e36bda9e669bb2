/*
 * Checks the numbers that one blur pass hands to its shader, with no GPU needed. A pass is a
 * direction and a sigma: forPass picks both from the pass index and the two blur amounts, and
 * constants turns them into normalised weights and offsets in texture coordinates. The expected
 * values cover both directions, leftover fractions of a blur, and sigmas so small that weights
 * underflow.
 */
#include "engine/filters/BlurPass.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using engine::filters::BlurPass;

namespace {

struct Constants {
    std::array<double, 4> weights;
    std::array<double, 4> offsets;
};

Constants constantsOf(const BlurPass& pass, double width, double height) {
    Constants c;
    pass.constants(width, height, c.weights, c.offsets);
    return c;
}

TEST(BlurPassTest, WeightsAndOffsetsOfAFullAndAHalfPass) {
    const Constants full = constantsOf({true, 2.0}, 256, 64);
    // Weight 0 belongs to the centre sample; weights 1 and 2 each count twice, once on either
    // side, so 0.204164 + 2 x 0.304005 + 2 x 0.093913 = 1. Offsets come as x and y of the inner
    // pair, then x and y of the outer pair, and multiplying by 256 turns them back into texels.
    EXPECT_NEAR(full.weights[0], 0.204164, 1e-6);
    EXPECT_NEAR(full.weights[1], 0.304005, 1e-6);
    EXPECT_NEAR(full.weights[2], 0.093913, 1e-6);
    EXPECT_EQ(full.weights[3], 0.0);
    EXPECT_NEAR(full.offsets[0] * 256, 1.374987, 1e-5);
    EXPECT_EQ(full.offsets[1], 0.0);
    EXPECT_NEAR(full.offsets[2] * 256, 3.218500, 1e-5);
    EXPECT_EQ(full.offsets[3], 0.0);
    EXPECT_NEAR(full.weights[0] + 2 * full.weights[1] + 2 * full.weights[2], 1.0, 1e-12);

    // Vertical: the texture's height sets the step, along y.
    const Constants half = constantsOf({false, 1.0}, 256, 64);
    EXPECT_NEAR(half.weights[0], 0.398943, 1e-6);
    EXPECT_NEAR(half.weights[1], 0.295963, 1e-6);
    EXPECT_NEAR(half.weights[2], 0.004566, 1e-6);
    EXPECT_EQ(half.offsets[0], 0.0);
    EXPECT_NEAR(half.offsets[1] * 64, 1.182422, 1e-5);
    EXPECT_EQ(half.offsets[2], 0.0);
    EXPECT_NEAR(half.offsets[3] * 64, 3.029303, 1e-5);
}

TEST(BlurPassTest, HorizontalPassesComeFirstAndARemainderIsWeaker) {
    struct Case {
        double blurX, blurY;
        int pass;
        bool horizontal;
        double sigma;
    };
    // A whole unit of blur gets sigma 2 and a leftover fraction twice its size: 1.5 gives passes
    // of 2.0 and 1.0, and the 0.25 in 2.25 gives 0.5. With blurX at 0 there is no horizontal pass,
    // so pass 0 is already vertical.
    const Case cases[] = {
        {1.5, 1, 0, true, 2.0}, {1.5, 1, 1, true, 1.0},   {1.5, 1, 2, false, 2.0},
        {2, 0, 0, true, 2.0},   {2, 0, 1, true, 2.0},     {0, 1, 0, false, 2.0},
        {1, 2.25, 2, false, 2}, {1, 2.25, 3, false, 0.5}, {0.001, 0, 0, true, 0.002},
    };
    for (const Case& c : cases) {
        const BlurPass pass = BlurPass::forPass(c.pass, c.blurX, c.blurY);
        EXPECT_EQ(pass.horizontal, c.horizontal) << c.blurX << "/" << c.blurY << " #" << c.pass;
        EXPECT_NEAR(pass.sigma, c.sigma, 1e-12) << c.blurX << "/" << c.blurY << " #" << c.pass;
    }
}

TEST(BlurPassTest, APassWithoutSpreadKeepsTheCentreAndFiniteOffsets) {
    // A blur of 0 becomes 0.001: sigma 0.002, whose side weights underflow to 0.
    for (double sigma : {0.002, 0.0, 1e-200}) {
        // Squaring 1e-200 underflows to 0, so like sigma 0 it would make a plain Gaussian divide
        // by zero; the constants must come out finite all the same.
        const Constants c = constantsOf({true, sigma}, 64, 64);
        EXPECT_NEAR(c.weights[0], 1.0, 1e-12) << sigma;
        EXPECT_EQ(c.weights[1], 0.0) << sigma;
        EXPECT_EQ(c.weights[2], 0.0) << sigma;
        for (double offset : c.offsets) EXPECT_EQ(offset, 0.0) << sigma;
    }
    // Only the outer pair underflows here; the inner one keeps its place.
    const Constants narrow = constantsOf({true, 0.05}, 64, 64);
    // At sigma 0.05 a Gaussian gives exp(-200) one texel out, which a double still holds, but
    // exp(-1800) three texels out, which becomes 0.
    EXPECT_EQ(narrow.offsets[2], 0.0);
    EXPECT_TRUE(std::isfinite(narrow.offsets[0]));
}

}  // namespace
