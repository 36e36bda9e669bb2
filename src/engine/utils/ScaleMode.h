#pragma once

#include <string_view>

namespace engine::utils {

// How a rectangle is fitted into another (RectangleUtil::fit).
class ScaleMode {
public:
    static constexpr const char* NONE = "none";
    static constexpr const char* NO_BORDER = "noBorder";
    static constexpr const char* SHOW_ALL = "showAll";

    // Holds only names: throws AbstractClassError.
    ScaleMode();

    // True when the text equals one of the names (case-sensitive).
    static bool isValid(std::string_view scaleMode);
};

}  // namespace engine::utils
