/*
 * Answers the focus calls by handing each one to the ToolkitControl method of the same name, with
 * no state or checks of its own, so a change of behaviour belongs in ToolkitControl.
 */
#include "toolkit/core/FocusableControl.h"

#include <utility>

namespace toolkit::core {

IFocusManager* FocusableControl::focusManager() const {
    return ToolkitControl::focusManager();
}

// The reference is moved on to the base class, so value must not be used after the call; the two
// tab focus setters work alike.
void FocusableControl::setFocusManager(InterfaceRef<IFocusManager> value) {
    ToolkitControl::setFocusManager(std::move(value));
}

bool FocusableControl::isFocusEnabled() const {
    return ToolkitControl::isFocusEnabled();
}

void FocusableControl::setIsFocusEnabled(bool value) {
    ToolkitControl::setIsFocusEnabled(value);
}

IFocusDisplayObject* FocusableControl::nextTabFocus() const {
    return ToolkitControl::nextTabFocus();
}

void FocusableControl::setNextTabFocus(InterfaceRef<IFocusDisplayObject> value) {
    ToolkitControl::setNextTabFocus(std::move(value));
}

IFocusDisplayObject* FocusableControl::previousTabFocus() const {
    return ToolkitControl::previousTabFocus();
}

void FocusableControl::setPreviousTabFocus(InterfaceRef<IFocusDisplayObject> value) {
    ToolkitControl::setPreviousTabFocus(std::move(value));
}

void FocusableControl::showFocus() {
    ToolkitControl::showFocus();
}

void FocusableControl::hideFocus() {
    ToolkitControl::hideFocus();
}

}  // namespace toolkit::core
