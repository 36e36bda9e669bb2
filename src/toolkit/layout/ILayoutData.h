#pragma once

#include "toolkit/core/IToolkitEventDispatcher.h"

namespace toolkit::layout {

// Extra values a container's layout reads from a control. It announces a change of its values
// with "change"; the control holding it then dispatches "layoutDataChange".
class ILayoutData : public virtual core::IToolkitEventDispatcher {};

}  // namespace toolkit::layout
