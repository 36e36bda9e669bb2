#pragma once

namespace platform::display {

// How two segments of a line meet.
class JointStyle {
public:
    JointStyle() = delete;
    static constexpr const char* BEVEL = "bevel";
    static constexpr const char* MITER = "miter";
    static constexpr const char* ROUND = "round";
};

}  // namespace platform::display
