/*
 * Converts screen pixels to inches for the tablet, phone and size questions. Each answer takes the
 * stage's full-screen size, or an override where one is set, and divides it by the one shared
 * resolution. Nothing is cached, so a changed field counts from the next call.
 */
#include "toolkit/system/DeviceCapabilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/Stage.h"
#include "platform/system/Capabilities.h"
#include "toolkit/core/Numbers.h"

namespace toolkit::system {

namespace {

int32_t platformDpi() {
    return static_cast<int32_t>(std::trunc(platform::system::Capabilities::screenDPI()));
}

// The test is isnan because NaN compares unequal even to itself. Width and height are tested
// separately, so one can be overridden while the other still comes from the stage.
double screenWidth(const platform::display::Stage& stage) {
    return std::isnan(DeviceCapabilities::screenPixelWidth) ? stage.fullScreenWidth()
                                                            : DeviceCapabilities::screenPixelWidth;
}

double screenHeight(const platform::display::Stage& stage) {
    return std::isnan(DeviceCapabilities::screenPixelHeight)
               ? stage.fullScreenHeight()
               : DeviceCapabilities::screenPixelHeight;
}

}  // namespace

double DeviceCapabilities::tabletScreenMinimumInches = 5;
double DeviceCapabilities::screenPixelWidth = kNaN;
double DeviceCapabilities::screenPixelHeight = kNaN;
int32_t DeviceCapabilities::dpi = platformDpi();

bool DeviceCapabilities::isTablet(const platform::display::Stage& stage) {
    // Taking the longer side makes the answer independent of orientation: 1024 by 768 at 160 dpi
    // is 6.4 inches either way, a tablet by the initial limit of 5.
    const double longer = std::max(screenWidth(stage), screenHeight(stage));
    return longer / dpi >= tabletScreenMinimumInches;
}

bool DeviceCapabilities::isPhone(const platform::display::Stage& stage) {
    return !isTablet(stage);
}

double DeviceCapabilities::screenInchesX(const platform::display::Stage& stage) {
    return screenWidth(stage) / dpi;
}

double DeviceCapabilities::screenInchesY(const platform::display::Stage& stage) {
    return screenHeight(stage) / dpi;
}

void DeviceCapabilities::resetForTesting() {
    tabletScreenMinimumInches = 5;
    screenPixelWidth = kNaN;
    screenPixelHeight = kNaN;
    dpi = platformDpi();
}

}  // namespace toolkit::system
