#pragma once

#include "toolkit/core/IToolkitControl.h"

namespace toolkit::controls {

// What a scroller needs of a scroll bar: a range, a step, a page and a value. A bar dispatches
// "change" when its value changes, and "beginInteraction" / "endInteraction" around a drag.
class IScrollBar : public virtual core::IToolkitControl {
public:
    virtual double minimum() const = 0;
    virtual void setMinimum(double value) = 0;
    virtual double maximum() const = 0;
    virtual void setMaximum(double value) = 0;
    virtual double value() const = 0;
    virtual void setValue(double value) = 0;
    virtual double step() const = 0;
    virtual void setStep(double value) = 0;
    virtual double page() const = 0;
    virtual void setPage(double value) = 0;
};

}  // namespace toolkit::controls
