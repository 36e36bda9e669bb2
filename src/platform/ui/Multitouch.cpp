/*
 * Keeps the input mode and the touch point count in two independent variables: changing the mode
 * does not affect what the device is said to support, which follows from the count alone.
 */
#include "platform/ui/Multitouch.h"

#include "platform/Error.h"

namespace platform::ui {

namespace {
std::string sInputMode = Multitouch::GESTURE;
int32_t sTouchPoints = 0;
}  // namespace

const std::string& Multitouch::inputMode() {
    return sInputMode;
}

void Multitouch::setInputMode(const std::string& mode) {
    if (mode != NONE && mode != TOUCH_POINT && mode != GESTURE)
        throw ArgumentError("Error #2008: Parameter inputMode must be one of the accepted values.",
                            2008);
    sInputMode = mode;
}

bool Multitouch::supportsTouchEvents() {
    return sTouchPoints > 0;
}

int32_t Multitouch::maxTouchPoints() {
    return sTouchPoints;
}

void Multitouch::setDeviceTouchPoints(int32_t points) {
    // Negative counts are stored as 0, so -1 reads back as no touch support.
    sTouchPoints = points > 0 ? points : 0;
}

}  // namespace platform::ui
