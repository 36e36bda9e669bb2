/*
 * Checks the colour matrix arithmetic on plain numbers, without a filter or GPU. A matrix is four
 * rows of five, for red, green, blue and alpha; the first four entries of a row are factors and
 * the fifth is an offset on the 0 to 255 scale. The adjustment functions each return a matrix of
 * their own, concat chains two of them, and toShaderConstants rearranges the result for the
 * shader. The tests check these steps in that order.
 */
#include "engine/filters/ColorMatrix.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Error.h"

using engine::filters::ColorMatrix;
using Values = ColorMatrix::Values;

namespace {

void expectNear(const Values& actual, const Values& expected, const char* what) {
    // A failing entry i lies in row i / 5, column i % 5, so entry 14 is the blue offset.
    for (int i = 0; i < ColorMatrix::LENGTH; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " entry " << i;
}

// Named for the order in which a colour meets the matrices; swapping the arguments changes the
// result, because offsets from the first pass through the factors of the second.
Values after(const Values& first, const Values& then) {
    return ColorMatrix::concat(first, then);
}

TEST(ColorMatrixTest, StandardMatricesOnTheIdentity) {
    const double lr = 0.299, lg = 0.587, lb = 0.114;
    struct Case {
        const char* what;
        Values actual;
        Values expected;
    };
    // Contrast 0.5 scales by 1.5 and shifts by -64, which leaves the middle grey alone: 1.5 x 128
    // - 64 = 128. Brightness is a share of 255, so -0.2 gives -51. Half a turn of hue has cosine
    // -1 and sine 0, which turns red's own factor into lr - (1 - lr) = 2 x lr - 1. A full red tint
    // moves the luminance into the red row and empties green and blue.
    const Case cases[] = {
        {"greyscale", ColorMatrix::saturation(-1), {lr, lg, lb, 0, 0, lr, lg, lb, 0, 0,
                                                    lr, lg, lb, 0, 0, 0,  0,  0,  1, 0}},
        {"saturation 0", ColorMatrix::saturation(0), ColorMatrix::IDENTITY},
        {"inversion", ColorMatrix::inversion(), {-1, 0, 0,  0, 255, 0, -1, 0, 0, 255,
                                                 0,  0, -1, 0, 255, 0, 0,  0, 1, 0}},
        {"contrast 0.5", ColorMatrix::contrast(0.5), {1.5, 0, 0,   0, -64, 0, 1.5, 0, 0, -64,
                                                      0,   0, 1.5, 0, -64, 0, 0,   0, 1, 0}},
        {"brightness -0.2", ColorMatrix::brightness(-0.2), {1, 0, 0, 0, -51, 0, 1, 0, 0, -51,
                                                            0, 0, 1, 0, -51, 0, 0, 0, 1, 0}},
        {"hue 0", ColorMatrix::hue(0), ColorMatrix::IDENTITY},
        {"hue half a turn",
         ColorMatrix::hue(1),
         {2 * lr - 1, 2 * lg, 2 * lb,     0, 0, 2 * lr, 2 * lg - 1, 2 * lb, 0, 0,
          2 * lr,     2 * lg, 2 * lb - 1, 0, 0, 0,      0,          0,      1, 0}},
        {"tint red fully", ColorMatrix::tint(0xFF0000, 1), {lr, lg, lb, 0, 0, 0, 0, 0, 0, 0,
                                                            0,  0,  0,  0, 0, 0, 0, 0, 1, 0}},
        {"tint by nothing", ColorMatrix::tint(0x336699, 0), ColorMatrix::IDENTITY},
    };
    for (const Case& c : cases)
        expectNear(after(ColorMatrix::IDENTITY, c.actual), c.expected, c.what);
}

TEST(ColorMatrixTest, HueRowsUseTheirOwnFactors) {
    // A quarter turn: C = 0, S = 1.
    const Values m = ColorMatrix::hue(0.5);
    // The three rows take different factors for the sine, so a mix-up between rows shows here.
    // Each row still adds up to 1 and keeps greys grey; for green that is 0.442 + 0.727 - 0.169 =
    // 1.
    EXPECT_NEAR(m[0], 0.299 - 0.299, 1e-12);
    EXPECT_NEAR(m[2], 0.114 + (1 - 0.114), 1e-12);
    EXPECT_NEAR(m[5], 0.299 + 0.143, 1e-12);
    EXPECT_NEAR(m[6], 0.587 + 0.14, 1e-12);
    EXPECT_NEAR(m[7], 0.114 - 0.283, 1e-12);
    EXPECT_NEAR(m[10], 0.299 - (1 - 0.299), 1e-12);
    EXPECT_NEAR(m[11], 0.587 + 0.587, 1e-12);
}

TEST(ColorMatrixTest, ConcatenationAppliesTheCurrentMatrixFirst) {
    // Brighten by 25.5, then invert: r -> 255 - (r + 25.5).
    expectNear(after(ColorMatrix::brightness(0.1), ColorMatrix::inversion()),
               {-1, 0, 0, 0, 229.5, 0, -1, 0, 0, 229.5, 0, 0, -1, 0, 229.5, 0, 0, 0, 1, 0},
               "brighten then invert");
    // Invert, then brighten: r -> (255 - r) + 25.5.
    expectNear(after(ColorMatrix::inversion(), ColorMatrix::brightness(0.1)),
               {-1, 0, 0, 0, 280.5, 0, -1, 0, 0, 280.5, 0, 0, -1, 0, 280.5, 0, 0, 0, 1, 0},
               "invert then brighten");
    // The alpha column feeds the colour rows too.
    Values alphaIntoRed = ColorMatrix::IDENTITY;
    alphaIntoRed[3] = 0.5;
    EXPECT_NEAR(after(ColorMatrix::brightness(0.2), alphaIntoRed)[4], 51, 1e-9);
}

TEST(ColorMatrixTest, RepeatedAdjustmentsBehave) {
    // Greyscale can be repeated without change because its factors add up to 1: 0.299 + 0.587 +
    // 0.114. Inverting twice cancels out, since -1 x -1 = 1 and -1 x 255 + 255 = 0.
    const Values grey = after(ColorMatrix::IDENTITY, ColorMatrix::saturation(-1));
    expectNear(after(grey, ColorMatrix::saturation(-1)), grey, "grey stays grey");
    const Values inverted = after(ColorMatrix::IDENTITY, ColorMatrix::inversion());
    expectNear(after(inverted, ColorMatrix::inversion()), ColorMatrix::IDENTITY, "inverted twice");
}

TEST(ColorMatrixTest, ConcatReadsTwentyValuesAndRefusesFewer) {
    // Inputs may be longer than a matrix, and entries from the 21st on are ignored. With 19 values
    // concat must throw, whichever of its two arguments is the short one.
    std::vector<double> longer(ColorMatrix::IDENTITY.begin(), ColorMatrix::IDENTITY.end());
    longer.push_back(99);
    expectNear(ColorMatrix::concat(ColorMatrix::brightness(1), longer), ColorMatrix::brightness(1),
               "surplus ignored");
    const std::vector<double> shorter(19, 1.0);
    EXPECT_THROW(ColorMatrix::concat(ColorMatrix::IDENTITY, shorter), platform::ArgumentError);
    EXPECT_THROW(ColorMatrix::concat(shorter, ColorMatrix::IDENTITY), platform::ArgumentError);
}

TEST(ColorMatrixTest, ShaderConstantsHoldTheRowsThenTheOffsetsInUnits) {
    Values m;
    // With each entry equal to its index, the output shows where it came from. The offsets 4, 9,
    // 14 and 19 leave their rows, move to the end and are divided by 255, because the shader works
    // with colours from 0 to 1.
    for (int i = 0; i < 20; ++i) m[i] = i;
    Values out;
    ColorMatrix::toShaderConstants(m, out);
    const Values expected = {0,  1,  2,  3,  5,  6,  7,         8,         10,         11,
                             12, 13, 15, 16, 17, 18, 4.0 / 255, 9.0 / 255, 14.0 / 255, 19.0 / 255};
    expectNear(out, expected, "shader layout");
}

}  // namespace
