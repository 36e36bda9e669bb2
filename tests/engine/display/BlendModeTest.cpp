/*
 * Checks how BlendMode maps a mode name to source and destination factors, kept apart for straight
 * and premultiplied alpha, and which names TextureSmoothing accepts. Registered modes live at
 * class level, so the fixture resets them after each test to keep one test's modes out of the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/display/BlendMode.h"
#include "engine/errors/AbstractClassError.h"
#include "engine/textures/TextureSmoothing.h"
#include "platform/Error.h"

using engine::display::BlendMode;
using Factors = BlendMode::Factors;

class BlendModeTest : public ::testing::Test {
protected:
    void TearDown() override { BlendMode::resetForTesting(); }
};

TEST_F(BlendModeTest, LooksFactorsUpPerAlphaForm) {
    EXPECT_EQ(BlendMode::getBlendFactors("add", false),
              (Factors{"sourceAlpha", "destinationAlpha"}));
    // Without the second argument the premultiplied form is used. Its colours already contain
    // alpha, so the source factor is "one" where the straight form has "sourceAlpha".
    EXPECT_EQ(BlendMode::getBlendFactors("add"), (Factors{"one", "one"}));
    EXPECT_EQ(BlendMode::getBlendFactors("normal", true), (Factors{"one", "oneMinusSourceAlpha"}));
    try {
        BlendMode::getBlendFactors("auto");
        FAIL();
    } catch (const platform::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Invalid blend mode");
    }
    EXPECT_THROW(BlendMode(), engine::errors::AbstractClassError);
}

TEST_F(BlendModeTest, RegisteringFillsTheOtherFormOnlyWhenItLacksTheName) {
    // Held as a reference to compare addresses at the end: registering further modes must not move
    // a stored entry.
    const Factors& stored = BlendMode::getBlendFactors("normal");
    BlendMode::registerMode("custom", "one", "zero", true);
    EXPECT_EQ(BlendMode::getBlendFactors("custom", true), (Factors{"one", "zero"}));
    EXPECT_EQ(BlendMode::getBlendFactors("custom", false), (Factors{"one", "zero"}));
    // Both forms know the name by now, so only the straight one changes.
    BlendMode::registerMode("custom", "zero", "one", false);
    EXPECT_EQ(BlendMode::getBlendFactors("custom", true), (Factors{"one", "zero"}));
    EXPECT_EQ(BlendMode::getBlendFactors("custom", false), (Factors{"zero", "one"}));
    EXPECT_EQ(&stored, &BlendMode::getBlendFactors("normal"));
}

TEST(TextureSmoothingTest, KnowsExactlyItsThreeNames) {
    using engine::textures::TextureSmoothing;
    EXPECT_TRUE(TextureSmoothing::isValid("none"));
    EXPECT_TRUE(TextureSmoothing::isValid("bilinear"));
    EXPECT_TRUE(TextureSmoothing::isValid("trilinear"));
    EXPECT_FALSE(TextureSmoothing::isValid("Bilinear"));
    EXPECT_FALSE(TextureSmoothing::isValid(""));
    EXPECT_THROW(TextureSmoothing(), engine::errors::AbstractClassError);
}
