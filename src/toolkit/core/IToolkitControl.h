/*
 * Abstract contract for sizing, enabled state, names and validation, which lets callers handle a
 * control without depending on ToolkitControl. The base is inherited virtually, so a class that
 * implements several of these interfaces still contains one IToolkitDisplayObject part.
 */
#pragma once

#include "toolkit/core/IToolkitDisplayObject.h"

namespace toolkit::core {

class TokenList;

// What layouts, containers and game code rely on of a control.
class IToolkitControl : public virtual IToolkitDisplayObject {
public:
    virtual double minWidth() const = 0;
    virtual void setMinWidth(double value) = 0;
    virtual double minHeight() const = 0;
    virtual void setMinHeight(double value) = 0;
    virtual double maxWidth() const = 0;
    virtual void setMaxWidth(double value) = 0;
    virtual double maxHeight() const = 0;
    virtual void setMaxHeight(double value) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setIsEnabled(bool value) = 0;
    virtual bool isInitialized() const = 0;
    virtual TokenList* nameList() const = 0;
    virtual void setSize(double width, double height) = 0;
    virtual void validate() = 0;
};

}  // namespace toolkit::core
