#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {

// How the native stage reports touch input. In "touchPoint" mode each finger arrives as touch
// events; in "gesture" and "none" modes touches arrive only as mouse events of the primary
// finger. The host says whether the device has touch input at all.
class Multitouch {
public:
    static constexpr const char* NONE = "none";
    static constexpr const char* TOUCH_POINT = "touchPoint";
    static constexpr const char* GESTURE = "gesture";

    Multitouch() = delete;

    static const std::string& inputMode();
    // A value other than the three modes throws ArgumentError; the mode is unchanged.
    static void setInputMode(const std::string& mode);
    static bool supportsTouchEvents();
    static bool supportsGestureEvents() { return false; }
    static int32_t maxTouchPoints();

    // Set by the host from what the device offers (0 points: no touch input).
    static void setDeviceTouchPoints(int32_t points);
};

}  // namespace platform::ui
