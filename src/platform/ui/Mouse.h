#pragma once

#include <functional>
#include <string>

namespace platform::ui {

// The mouse pointer. On a window the cursor really changes; headless, only the name is kept.
class Mouse {
public:
    static constexpr const char* AUTO = "auto";
    static constexpr const char* ARROW = "arrow";
    static constexpr const char* BUTTON = "button";
    static constexpr const char* HAND = "hand";
    static constexpr const char* IBEAM = "ibeam";

    Mouse() = delete;

    static const std::string& cursor();
    // A name other than the five cursors throws ArgumentError; the cursor is unchanged.
    static void setCursor(const std::string& name);
    static bool supportsCursor();
    static void hide();
    static void show();

    // Installed by the window host: shows a cursor (by name) or hides it. Headless: none.
    struct Device {
        bool supportsCursor = false;
        std::function<void(const std::string& cursor)> showCursor;
        std::function<void(bool visible)> setVisible;
    };
    static void setDevice(Device device);
};

}  // namespace platform::ui
