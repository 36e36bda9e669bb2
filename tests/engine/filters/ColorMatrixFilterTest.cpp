/*
 * Checks the colour matrix filter both as a holder of twenty numbers and through the pixels it
 * draws. The drawing tests put a quad on the stage, adjust the filter's matrix, render and compare
 * one pixel inside the quad, in two of them also one outside. Adjustments build on the matrix the
 * filter already has, and a changed matrix takes effect at the next render. The shader program is
 * registered with the engine by name, so filters share it.
 */
#include "engine/filters/ColorMatrixFilter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/filters/FilterFixture.h"
#include "platform/Error.h"
#include "platform/gpu/GpuContext.h"

using engine::filters::ColorMatrix;
using engine::filters::ColorMatrixFilter;
using filter_test::colourNear;
using filter_test::FilterFixture;
using platform::make;

namespace {

using ColorMatrixFilterTest = FilterFixture;

// The filter hands its matrix out as a vector, so the constant is copied into one to be
// comparable.
std::vector<double> identity() {
    return {ColorMatrix::IDENTITY.begin(), ColorMatrix::IDENTITY.end()};
}

TEST_F(ColorMatrixFilterTest, GreyscaleTurnsPureRedIntoItsLuminance) {
    auto quad = addQuad(8, 8, 16, 16, 0xFF0000);
    auto filter = make<ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    quad->setFilter(filter);
    renderStage();
    // 0.299 x 255 = 76.2 in every channel.
    EXPECT_TRUE(colourNear(colour(16, 16), 0x4C4C4C, 1));
    EXPECT_EQ(colour(4, 4), 0u);
    filter->dispose();
}

TEST_F(ColorMatrixFilterTest, TheIdentityLeavesThePictureAsItWas) {
    addQuad(0, 0, W, H, 0x2040C0);
    auto quad = addQuad(8, 8, 16, 16, 0xFF8000);
    // At half alpha each channel is the mean of quad and background: (0xFF + 0x20) / 2, (0x80 +
    // 0x40) / 2 and (0x00 + 0xC0) / 2 give 0x906060 within the tolerance of 1.
    quad->setAlpha(0.5);
    auto filter = make<ColorMatrixFilter>();
    quad->setFilter(filter);
    renderStage();
    EXPECT_TRUE(colourNear(colour(16, 16), 0x906060, 1));
    // Transparent texels around the object add nothing.
    EXPECT_EQ(colour(30, 30), 0x2040C0u);
    filter->dispose();
}

TEST_F(ColorMatrixFilterTest, InversionAndBrightnessChangeTheColour) {
    auto quad = addQuad(8, 8, 16, 16, 0x20A0F0);
    auto filter = make<ColorMatrixFilter>();
    // Each channel becomes 255 minus itself: 0x20 turns to 0xDF, 0xA0 to 0x5F and 0xF0 to 0x0F.
    filter->invert();
    quad->setFilter(filter);
    renderStage();
    EXPECT_TRUE(colourNear(colour(16, 16), 0xDF5F0F, 1));

    // Without the reset the brightness would be added on top of the inversion. 0.25 adds 63.75, so
    // 0x20 ends near 0x5F and 0xA0 near 0xDF, while 0xF0 would pass 255 and is clamped to 0xFF.
    filter->reset();
    filter->adjustBrightness(0.25);
    renderStage();
    EXPECT_TRUE(colourNear(colour(16, 16), 0x5FDFFF, 1));
    filter->dispose();
}

TEST_F(ColorMatrixFilterTest, TheMatrixIsTwentyNumbersAsSet) {
    auto filter = make<ColorMatrixFilter>();
    EXPECT_EQ(filter->matrix(), identity());
    EXPECT_TRUE(engineObject->hasProgram("CMF"));
    // A second filter uses the program the first one registered.
    const platform::gpu::GpuProgram* program = engineObject->getProgram("CMF");
    const int32_t programs = context->resourceCounts().programs;
    auto second = make<ColorMatrixFilter>();
    EXPECT_EQ(engineObject->getProgram("CMF"), program);
    EXPECT_EQ(context->resourceCounts().programs, programs);

    std::vector<double> m = identity();
    // Entry 4 is the offset at the end of the red row, on the 0 to 255 scale.
    m[4] = 10;
    filter->setMatrix(&m);
    EXPECT_EQ(filter->matrix(), m);

    const std::vector<double> shortMatrix(19, 0.0);
    try {
        filter->setMatrix(&shortMatrix);
        FAIL();
    } catch (const platform::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Invalid matrix length: must be 20");
    }
    // A refused matrix, whether set or concatenated, must leave the current one untouched.
    EXPECT_EQ(filter->matrix(), m);
    EXPECT_THROW(filter->concat(shortMatrix), platform::ArgumentError);
    EXPECT_EQ(filter->matrix(), m);

    // Comparing doubles exactly works here: red's offset goes from 10 to 255 - 10 = 245 and back
    // to 255 - 245 = 10.
    filter->invert();
    filter->invert();
    EXPECT_EQ(filter->matrix(), m);
    filter->setMatrix(nullptr);
    EXPECT_EQ(filter->matrix(), identity());
    EXPECT_THROW(make<ColorMatrixFilter>(&shortMatrix), platform::ArgumentError);
    filter->dispose();
    second->dispose();
}

}  // namespace
