#pragma once

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A native display object for vector drawing.
class Shape : public DisplayObject {
public:
    Shape() = default;
    ~Shape() override;
    PLATFORM_CLASS_NAME("platform.display::Shape")
};

}  // namespace platform::display
