#pragma once

#include <string>

#include "platform/Object.h"

namespace platform::dialogs {

// The description of one text field of a native dialog. After the dialog closes, `text` is
// what the player typed.
class NativeTextField : public Object {
public:
    explicit NativeTextField(std::string name = "") : name(std::move(name)) {}
    PLATFORM_CLASS_NAME("platform.dialogs::NativeTextField")

    std::string name;
    std::string text;
    std::string prompText;
    // Kept for the description; the desktop keyboard is the same for every type.
    std::string softKeyboardType = "default";
    bool displayAsPassword = false;
    bool editable = true;
};

}  // namespace platform::dialogs
