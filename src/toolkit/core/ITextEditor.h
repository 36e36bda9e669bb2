/*
 * Abstract contract for an editable text control, held through InterfaceRef, so that the concrete
 * editor can be swapped by a factory such as the default one in ToolkitControl.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/geom/Point.h"
#include "toolkit/core/IToolkitControl.h"

namespace toolkit::core {

// A control in which the user edits a text.
class ITextEditor : public virtual IToolkitControl {
public:
    virtual const std::string& text() const = 0;
    virtual void setText(std::string value) = 0;
    virtual bool displayAsPassword() const = 0;
    virtual void setDisplayAsPassword(bool value) = 0;
    virtual int32_t maxChars() const = 0;
    virtual void setMaxChars(int32_t value) = 0;
    virtual const std::string& restrict() const = 0;
    virtual void setRestrict(std::string value) = 0;
    virtual bool isEditable() const = 0;
    virtual void setIsEditable(bool value) = 0;
    virtual bool setTouchFocusOnEndedPhase() const = 0;
    // The position is null by default, so an implementation must cope with a focus request that
    // names no point.
    virtual void setFocus(const platform::geom::Point* position = nullptr) = 0;
    virtual void clearFocus() = 0;
    virtual void selectRange(int32_t startIndex, int32_t endIndex) = 0;
    virtual platform::geom::Point measureText(platform::geom::Point* result = nullptr) = 0;
};

}  // namespace toolkit::core
