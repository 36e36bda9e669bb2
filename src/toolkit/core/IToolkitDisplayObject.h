#pragma once

#include "toolkit/core/IToolkitEventDispatcher.h"

namespace engine::display {
class DisplayObject;
}

namespace toolkit::core {

// A display object of the toolkit: placement, visibility, bounds, hit testing and the rest are
// the engine display object's own.
class IToolkitDisplayObject : public virtual IToolkitEventDispatcher {
public:
    virtual engine::display::DisplayObject* asDisplayObject() = 0;
};

}  // namespace toolkit::core
