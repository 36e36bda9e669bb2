#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/layout/ILayout.h"

namespace toolkit::layout {

// A layout that can work with renderers for the visible items only, sizing the others from a
// typical item.
class IVirtualLayout : public virtual ILayout {
public:
    virtual bool useVirtualLayout() const = 0;
    virtual void setUseVirtualLayout(bool value) = 0;
    virtual double typicalItemWidth() const = 0;
    virtual void setTypicalItemWidth(double value) = 0;
    virtual double typicalItemHeight() const = 0;
    virtual void setTypicalItemHeight(double value) = 0;
    // The view port's size for `itemCount` items (x the width, y the height).
    virtual platform::geom::Point measureViewPort(int32_t itemCount,
                                                  const ViewPortBounds* viewPortBounds = nullptr,
                                                  platform::geom::Point* result = nullptr) = 0;
    // Empties `result` and fills it with the ascending indices of the items to hold renderers
    // for at that scroll position.
    virtual void getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width,
                                                   double height, int32_t itemCount,
                                                   std::vector<int32_t>& result) = 0;
};

}  // namespace toolkit::layout
