#pragma once

#include "toolkit/core/IFocusDisplayObject.h"
#include "toolkit/core/ToolkitControl.h"

namespace toolkit::core {

// A control that can take focus: the focus-display members answer through the focus hooks every
// control has. A control overrides one of them only where it changes what that hook does.
class FocusableControl : public ToolkitControl, public virtual IFocusDisplayObject {
public:
    IFocusManager* focusManager() const override;
    void setFocusManager(InterfaceRef<IFocusManager> value) override;
    bool isFocusEnabled() const override;
    void setIsFocusEnabled(bool value) override;
    IFocusDisplayObject* nextTabFocus() const override;
    void setNextTabFocus(InterfaceRef<IFocusDisplayObject> value) override;
    IFocusDisplayObject* previousTabFocus() const override;
    void setPreviousTabFocus(InterfaceRef<IFocusDisplayObject> value) override;
    void showFocus() override;
    void hideFocus() override;
};

}  // namespace toolkit::core
