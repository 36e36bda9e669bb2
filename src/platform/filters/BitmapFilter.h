#pragma once

#include "platform/Object.h"
#include "platform/display/RasterTarget.h"

namespace platform::filters {

// A filter applied to the rasterised picture of a native display object.
class BitmapFilter : public Object {
public:
    PLATFORM_CLASS_NAME("platform.filters::BitmapFilter")
    // How far, in pixels at the drawn scale, the filter reaches beyond the object's picture.
    virtual double margin(double scale) const { return 0; }
    // Filters the picture in place: `layer` holds the object alone on transparent pixels with
    // `margin` pixels free on every side; `scale` is the drawn scale of the object.
    virtual void apply(const display::RasterTarget& layer, double scale) const = 0;
};

}  // namespace platform::filters
