#pragma once

namespace platform::display {

// How an open line ends.
class CapsStyle {
public:
    CapsStyle() = delete;
    static constexpr const char* NONE = "none";
    static constexpr const char* ROUND = "round";
    static constexpr const char* SQUARE = "square";
};

}  // namespace platform::display
