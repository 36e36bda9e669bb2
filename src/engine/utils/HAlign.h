#pragma once

#include <string_view>

namespace engine::utils {

// Horizontal alignments.
class HAlign {
public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";

    // Holds only names: throws AbstractClassError.
    HAlign();

    // True when the text equals one of the names (case-sensitive).
    static bool isValid(std::string_view hAlign);
};

}  // namespace engine::utils
