#pragma once

#include <limits>

namespace toolkit::layout {

// What a layout pass measured: the size the view port takes and the size of the content it
// scrolls over. NaN until a layout fills it.
struct LayoutBoundsResult {
    double viewPortWidth = std::numeric_limits<double>::quiet_NaN();
    double viewPortHeight = std::numeric_limits<double>::quiet_NaN();
    double contentWidth = std::numeric_limits<double>::quiet_NaN();
    double contentHeight = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace toolkit::layout
