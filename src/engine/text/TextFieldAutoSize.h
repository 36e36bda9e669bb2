#pragma once

namespace engine::text {

// How a text field's box follows its text.
class TextFieldAutoSize {
public:
    // A fixed box.
    static constexpr const char* NONE = "none";
    // The width follows the text, laid out left-aligned without a width limit.
    static constexpr const char* HORIZONTAL = "horizontal";
    // The height follows the text, laid out top-aligned without a height limit.
    static constexpr const char* VERTICAL = "vertical";
    static constexpr const char* BOTH_DIRECTIONS = "bothDirections";

    // Holds only names: throws AbstractClassError.
    TextFieldAutoSize();
};

}  // namespace engine::text
