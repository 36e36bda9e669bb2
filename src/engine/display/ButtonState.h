#pragma once

namespace engine::display {

// The names of a button's states.
class ButtonState {
public:
    static constexpr const char* UP = "up";
    static constexpr const char* DOWN = "down";
    static constexpr const char* OVER = "over";
    static constexpr const char* DISABLED = "disabled";

    // Holds only names: throws AbstractClassError.
    ButtonState();
};

}  // namespace engine::display
