#pragma once

#include "toolkit/core/IToolkitDisplayObject.h"
#include "toolkit/core/InterfaceRef.h"

namespace toolkit::layout {

class ILayoutData;

// A display object that takes part in its container's layout (or asks to be left out).
class ILayoutDisplayObject : public virtual core::IToolkitDisplayObject {
public:
    virtual ILayoutData* layoutData() const = 0;
    virtual void setLayoutData(core::InterfaceRef<ILayoutData> value) = 0;
    virtual bool includeInLayout() const = 0;
    virtual void setIncludeInLayout(bool value) = 0;
};

}  // namespace toolkit::layout
