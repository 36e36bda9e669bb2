#pragma once

#include <cstdint>

#include "toolkit/layout/IVirtualLayout.h"

namespace toolkit::layout {

// A virtual layout given only the items from `beforeVirtualizedItemCount` on, with the trimmed
// items before and after counted at the typical size.
class ITrimmedVirtualLayout : public virtual IVirtualLayout {
public:
    virtual int32_t beforeVirtualizedItemCount() const = 0;
    virtual void setBeforeVirtualizedItemCount(int32_t value) = 0;
    virtual int32_t afterVirtualizedItemCount() const = 0;
    virtual void setAfterVirtualizedItemCount(int32_t value) = 0;
};

}  // namespace toolkit::layout
