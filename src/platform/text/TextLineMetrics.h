#pragma once

namespace platform::text {

// Where a line of a text field sits: its left edge and visible width, and its height, which is
// ascent + descent + leading (pixels of the field's own coordinates).
struct TextLineMetrics {
    double x = 0;
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

}  // namespace platform::text
