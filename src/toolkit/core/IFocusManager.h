#pragma once

#include "toolkit/core/InterfaceRef.h"

namespace toolkit::core {

class IFocusDisplayObject;

// Moves focus between focusable controls. None exists yet; controls only keep the hooks.
class IFocusManager {
public:
    virtual ~IFocusManager() = default;
    virtual bool isEnabled() const = 0;
    virtual void setIsEnabled(bool value) = 0;
    virtual IFocusDisplayObject* focus() const = 0;
    virtual void setFocus(InterfaceRef<IFocusDisplayObject> value) = 0;
};

}  // namespace toolkit::core
