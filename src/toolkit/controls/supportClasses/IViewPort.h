#pragma once

#include "platform/geom/Rectangle.h"
#include "toolkit/core/IToolkitControl.h"

namespace toolkit::controls::supportClasses {

// The content of a scroller. The scroller tells it how much of it is visible (NaN visible sizes
// ask it to measure itself within the limits) and where it is scrolled to; after validation its
// width and height are the full content size.
class IViewPort : public virtual core::IToolkitControl {
public:
    virtual double visibleWidth() const = 0;
    virtual void setVisibleWidth(double value) = 0;
    virtual double minVisibleWidth() const = 0;
    virtual void setMinVisibleWidth(double value) = 0;
    virtual double maxVisibleWidth() const = 0;
    virtual void setMaxVisibleWidth(double value) = 0;
    virtual double visibleHeight() const = 0;
    virtual void setVisibleHeight(double value) = 0;
    virtual double minVisibleHeight() const = 0;
    virtual void setMinVisibleHeight(double value) = 0;
    virtual double maxVisibleHeight() const = 0;
    virtual void setMaxVisibleHeight(double value) = 0;
    virtual double horizontalScrollPosition() const = 0;
    virtual void setHorizontalScrollPosition(double value) = 0;
    virtual double verticalScrollPosition() const = 0;
    virtual void setVerticalScrollPosition(double value) = 0;
    virtual double horizontalScrollStep() const = 0;
    virtual double verticalScrollStep() const = 0;
    // The visible region in the view port's own coordinates, or null.
    virtual const platform::geom::Rectangle* clipRect() const = 0;
    virtual void setClipRect(const platform::geom::Rectangle* value) = 0;
};

}  // namespace toolkit::controls::supportClasses
