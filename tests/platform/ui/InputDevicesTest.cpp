/*
 * Checks the static state behind touch and mouse input: which mode and cursor names are accepted,
 * and how the facts given for a device show up in the queries. That state outlives a test, so each
 * one ends with gesture mode and zero touch points, or with the auto cursor and an empty device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/Multitouch.h"

using platform::ui::Mouse;
using platform::ui::Multitouch;

TEST(Multitouch, ModesAndDeviceFacts) {
    EXPECT_EQ(Multitouch::inputMode(), "gesture");
    for (const char* mode : {"none", "touchPoint", "gesture"}) {
        Multitouch::setInputMode(mode);
        EXPECT_EQ(Multitouch::inputMode(), mode);
    }
    EXPECT_THROW(Multitouch::setInputMode("pinch"), platform::ArgumentError);
    EXPECT_EQ(Multitouch::inputMode(), "gesture");

    EXPECT_FALSE(Multitouch::supportsTouchEvents());
    Multitouch::setDeviceTouchPoints(10);
    EXPECT_TRUE(Multitouch::supportsTouchEvents());
    EXPECT_EQ(Multitouch::maxTouchPoints(), 10);
    Multitouch::setDeviceTouchPoints(0);
    EXPECT_FALSE(Multitouch::supportsTouchEvents());
}

TEST(Mouse, CursorNamesReachTheDevice) {
    std::vector<std::string> shown;
    Mouse::setDevice({true, [&](const std::string& c) { shown.push_back(c); }, nullptr});
    EXPECT_TRUE(Mouse::supportsCursor());
    Mouse::setCursor(Mouse::HAND);
    Mouse::setCursor(Mouse::IBEAM);
    EXPECT_THROW(Mouse::setCursor("crosshair"), platform::ArgumentError);
    EXPECT_EQ(Mouse::cursor(), "ibeam");
    // The leading "auto" was sent by setDevice, before any setCursor call; the refused "crosshair"
    // never reached the device.
    EXPECT_EQ(shown, (std::vector<std::string>{"auto", "hand", "ibeam"}));
    Mouse::setCursor(Mouse::AUTO);
    // The device's callback refers to the local vector, so it has to be replaced before the test
    // returns.
    Mouse::setDevice({});
    EXPECT_FALSE(Mouse::supportsCursor());
}
