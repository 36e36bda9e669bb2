#pragma once

#include <string>

#include "platform/geom/Point.h"
#include "toolkit/core/IToolkitControl.h"

namespace toolkit::core {

// A control that shows a text.
class ITextRenderer : public virtual IToolkitControl {
public:
    virtual const std::string& text() const = 0;
    virtual void setText(std::string value) = 0;
    // From the renderer's top to the text's baseline.
    virtual double baseline() const = 0;
    // The size the text needs (x the width, y the height), also written into `result` if given.
    virtual platform::geom::Point measureText(platform::geom::Point* result = nullptr) = 0;
};

}  // namespace toolkit::core
