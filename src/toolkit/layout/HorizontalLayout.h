#pragma once

#include <string>

#include "toolkit/layout/LinearLayout.h"

namespace toolkit::layout {

// Places a list's items left to right with a gap between them, inside paddings: the column
// layout with the axes exchanged. A row narrower than its view port sits at the left, centre or
// right ("middle" is not a horizontal value and means left); each item sits at the top, middle,
// bottom or stretched across ("justify").
class HorizontalLayout : public LinearLayout {
public:
    static constexpr const char* VERTICAL_ALIGN_TOP = "top";
    static constexpr const char* VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr const char* VERTICAL_ALIGN_BOTTOM = "bottom";
    static constexpr const char* VERTICAL_ALIGN_JUSTIFY = "justify";
    static constexpr const char* HORIZONTAL_ALIGN_LEFT = "left";
    static constexpr const char* HORIZONTAL_ALIGN_CENTER = "center";
    static constexpr const char* HORIZONTAL_ALIGN_RIGHT = "right";

    HorizontalLayout() : LinearLayout(false, HORIZONTAL_ALIGN_CENTER) {}
    PLATFORM_CLASS_NAME("toolkit.layout::HorizontalLayout")

    // Where `getScrollPositionForIndex` puts the item in the view port: "left", "center"
    // (the default) or "right". Stored without an event.
    virtual const std::string& scrollPositionHorizontalAlign() const {
        return scrollPositionAlign();
    }
    virtual void setScrollPositionHorizontalAlign(std::string value) {
        setScrollPositionAlign(std::move(value));
    }
};

}  // namespace toolkit::layout
