#pragma once

#include "toolkit/core/IToolkitControl.h"

namespace toolkit::core {

// A control that can be selected and deselected.
class IToggle : public virtual IToolkitControl {
public:
    virtual bool isSelected() const = 0;
    virtual void setIsSelected(bool value) = 0;
};

}  // namespace toolkit::core
