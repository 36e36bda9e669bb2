#pragma once

namespace platform::display {

// Whether a line's thickness follows the scale of the object that draws it.
class LineScaleMode {
public:
    LineScaleMode() = delete;
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* NONE = "none";
    static constexpr const char* VERTICAL = "vertical";
    static constexpr const char* HORIZONTAL = "horizontal";
};

}  // namespace platform::display
