#pragma once

#include <cstdint>

namespace platform::display {
class Stage;
}

namespace toolkit::system {

// The physical screen: its resolution in dots per inch, its size in inches, and whether the
// device counts as a tablet. The fields are writable; every answer reads them (and the stage)
// afresh.
class DeviceCapabilities {
public:
    // The longer screen side, in inches, from which a device is a tablet.
    static double tabletScreenMinimumInches;
    // Screen sizes in pixels to use instead of the stage's full-screen size; NaN: the stage's.
    static double screenPixelWidth;
    static double screenPixelHeight;
    // The platform's screen resolution without its fraction, read once at start.
    static int32_t dpi;

    static bool isTablet(const platform::display::Stage& stage);
    static bool isPhone(const platform::display::Stage& stage);
    static double screenInchesX(const platform::display::Stage& stage);
    static double screenInchesY(const platform::display::Stage& stage);

    // For tests: the initial values, with `dpi` read again from the platform.
    static void resetForTesting();
};

}  // namespace toolkit::system
