/*
 * Checks how a physical screen size, and from it the phone or tablet class, is worked out from
 * pixel counts and dots per inch. The dpi and the pixel overrides are static state shared by all
 * the tests, so the fixture resets them after each one. Pixel counts come from the stage passed in
 * unless the overrides hold numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/display/Stage.h"
#include "platform/system/Capabilities.h"
#include "toolkit/system/DeviceCapabilities.h"

using toolkit::system::DeviceCapabilities;

namespace {

class DeviceCapabilitiesTest : public testing::Test {
protected:
    void TearDown() override {
        // The host value goes back first, because the second reset reads dpi from it again; the
        // other way round, a dpi of 264 would leak into the next test.
        platform::system::Capabilities::resetForTesting();
        DeviceCapabilities::resetForTesting();
    }
};

TEST_F(DeviceCapabilitiesTest, TheScreenIs326DotsPerInchUnlessTheHostSaysOtherwise) {
    EXPECT_EQ(DeviceCapabilities::dpi, 326);
    platform::system::Capabilities::setScreenDPI(264.9);
    // A new host value is picked up on a reset. The fraction is cut off, not rounded: 264.9 gives
    // 264.
    DeviceCapabilities::resetForTesting();
    EXPECT_EQ(DeviceCapabilities::dpi, 264);
}

struct ScreenCase {
    int width;
    int height;
    int dpi;
    bool tablet;
};

class DeviceCapabilitiesScreens : public DeviceCapabilitiesTest,
                                  public testing::WithParamInterface<ScreenCase> {};

TEST_P(DeviceCapabilitiesScreens, ATabletHasALongerSideOfAtLeastFiveInches) {
    const ScreenCase& c = GetParam();
    platform::display::Stage stage(c.width, c.height);
    DeviceCapabilities::dpi = c.dpi;
    EXPECT_EQ(DeviceCapabilities::isTablet(stage), c.tablet);
    EXPECT_EQ(DeviceCapabilities::isPhone(stage), !c.tablet);
}

// The longer side is divided by dpi: 1630 / 326 is exactly 5 and counts as a tablet, 1629 / 326 is
// about 4.997 and does not. A dpi of 0 passes as a tablet, as a floating-point 10 / 0 is infinite.
INSTANTIATE_TEST_SUITE_P(Screens, DeviceCapabilitiesScreens,
                         testing::Values(ScreenCase{1536, 2048, 264, true},
                                         ScreenCase{640, 960, 326, false},
                                         ScreenCase{1000, 1630, 326, true},  // exactly 5 inches
                                         ScreenCase{1000, 1629, 326, false},
                                         ScreenCase{10, 10, 0, true}));

TEST_F(DeviceCapabilitiesTest, PixelSizesSetByHandReplaceTheStagesUntilSetBackToNaN) {
    platform::display::Stage stage(640, 960);
    // The full-screen size differs from the 640 x 960 stage to show which one is measured: 652 /
    // 326 is 2 and 978 / 326 is 3.
    stage.setFullScreenSize(652, 978);
    EXPECT_DOUBLE_EQ(DeviceCapabilities::screenInchesX(stage), 2.0);
    EXPECT_DOUBLE_EQ(DeviceCapabilities::screenInchesY(stage), 3.0);
    DeviceCapabilities::screenPixelWidth = 1536;
    DeviceCapabilities::screenPixelHeight = 2048;
    EXPECT_TRUE(DeviceCapabilities::isTablet(stage));
    EXPECT_DOUBLE_EQ(DeviceCapabilities::screenInchesX(stage), 1536.0 / 326);
    // NaN marks an override as not set, so the longer side is 978 / 326 = 3 inches again instead
    // of 2048 / 326, about 6.3.
    DeviceCapabilities::screenPixelWidth = std::numeric_limits<double>::quiet_NaN();
    DeviceCapabilities::screenPixelHeight = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(DeviceCapabilities::isTablet(stage));
}

}  // namespace
