#pragma once

#include <span>

#include "platform/geom/Point.h"
#include "toolkit/core/IToolkitEventDispatcher.h"
#include "toolkit/layout/LayoutBoundsResult.h"
#include "toolkit/layout/ViewPortBounds.h"

namespace engine::display {
class DisplayObject;
}

namespace toolkit::layout {

// Places the items of a list. A layout owns no display objects and is shared by reference; it
// dispatches "change" when a setting that affects placement changes.
class ILayout : public virtual core::IToolkitEventDispatcher {
public:
    using Items = std::span<engine::display::DisplayObject* const>;

    // Null bounds: at the origin, unscrolled, measured without limits. The result is also
    // written into `result` when given.
    virtual LayoutBoundsResult layout(Items items, const ViewPortBounds* viewPortBounds = nullptr,
                                      LayoutBoundsResult* result = nullptr) = 0;
    // The scroll position that shows the item at `index`.
    virtual platform::geom::Point getScrollPositionForIndex(
        int32_t index, Items items, double x, double y, double width, double height,
        platform::geom::Point* result = nullptr) = 0;
};

}  // namespace toolkit::layout
