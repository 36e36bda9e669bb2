#pragma once

#include <string>

#include "toolkit/layout/LinearLayout.h"

namespace toolkit::layout {

// Stacks a list's items top to bottom with a gap between them, inside paddings. A column
// shorter than its view port sits at the top, middle or bottom ("center" is not a vertical
// value and means top); each item sits left, centred, right or stretched across ("justify").
class VerticalLayout : public LinearLayout {
public:
    static constexpr const char* VERTICAL_ALIGN_TOP = "top";
    static constexpr const char* VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr const char* VERTICAL_ALIGN_BOTTOM = "bottom";
    static constexpr const char* HORIZONTAL_ALIGN_LEFT = "left";
    static constexpr const char* HORIZONTAL_ALIGN_CENTER = "center";
    static constexpr const char* HORIZONTAL_ALIGN_RIGHT = "right";
    static constexpr const char* HORIZONTAL_ALIGN_JUSTIFY = "justify";

    VerticalLayout() : LinearLayout(true, VERTICAL_ALIGN_MIDDLE) {}
    PLATFORM_CLASS_NAME("toolkit.layout::VerticalLayout")

    // Where `getScrollPositionForIndex` puts the item in the view port: "top", "middle"
    // (the default) or "bottom". Stored without an event.
    virtual const std::string& scrollPositionVerticalAlign() const { return scrollPositionAlign(); }
    virtual void setScrollPositionVerticalAlign(std::string value) {
        setScrollPositionAlign(std::move(value));
    }
};

}  // namespace toolkit::layout
