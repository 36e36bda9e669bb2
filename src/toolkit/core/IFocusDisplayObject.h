#pragma once

#include "toolkit/core/IToolkitDisplayObject.h"
#include "toolkit/core/InterfaceRef.h"

namespace toolkit::core {

class IFocusManager;

// A control that can take focus. Control classes implement it through `FocusableControl`, which
// forwards these to the focus hooks every control has (`ToolkitControl::focusManager()` and the
// rest).
class IFocusDisplayObject : public virtual IToolkitDisplayObject {
public:
    virtual IFocusManager* focusManager() const = 0;
    virtual void setFocusManager(InterfaceRef<IFocusManager> value) = 0;
    virtual bool isFocusEnabled() const = 0;
    virtual void setIsFocusEnabled(bool value) = 0;
    virtual IFocusDisplayObject* nextTabFocus() const = 0;
    virtual void setNextTabFocus(InterfaceRef<IFocusDisplayObject> value) = 0;
    virtual IFocusDisplayObject* previousTabFocus() const = 0;
    virtual void setPreviousTabFocus(InterfaceRef<IFocusDisplayObject> value) = 0;
    virtual void showFocus() = 0;
    virtual void hideFocus() = 0;
};

}  // namespace toolkit::core
