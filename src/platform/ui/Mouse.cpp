/*
 * Remembers the chosen cursor name and forwards it to the installed device. The name outlives the
 * device, so one set before setDevice is shown as soon as a device arrives.
 */
#include "platform/ui/Mouse.h"

#include "platform/Error.h"

namespace platform::ui {

namespace {
std::string sCursor = Mouse::AUTO;
// Both callbacks start empty and are tested before use, since calling an empty std::function
// throws.
Mouse::Device sDevice;
}  // namespace

const std::string& Mouse::cursor() {
    return sCursor;
}

void Mouse::setCursor(const std::string& name) {
    if (name != AUTO && name != ARROW && name != BUTTON && name != HAND && name != IBEAM)
        throw ArgumentError("Error #2008: Parameter cursor must be one of the accepted values.",
                            2008);
    sCursor = name;
    if (sDevice.showCursor) sDevice.showCursor(sCursor);
}

bool Mouse::supportsCursor() {
    return sDevice.supportsCursor;
}

void Mouse::hide() {
    if (sDevice.setVisible) sDevice.setVisible(false);
}

void Mouse::show() {
    if (sDevice.setVisible) sDevice.setVisible(true);
}

void Mouse::setDevice(Device device) {
    sDevice = std::move(device);
    if (sDevice.showCursor) sDevice.showCursor(sCursor);
}

}  // namespace platform::ui
