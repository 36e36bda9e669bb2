#pragma once

#include <string_view>

namespace engine::utils {

// Vertical alignments.
class VAlign {
public:
    static constexpr const char* TOP = "top";
    static constexpr const char* CENTER = "center";
    static constexpr const char* BOTTOM = "bottom";

    // Holds only names: throws AbstractClassError.
    VAlign();

    // True when the text equals one of the names (case-sensitive).
    static bool isValid(std::string_view vAlign);
};

}  // namespace engine::utils
