#pragma once

#include <cstdint>

#include "toolkit/layout/IVirtualLayout.h"

namespace engine::display {
class DisplayObject;
}
namespace platform {
class Object;
}

namespace toolkit::layout {

// A virtual layout whose items may differ in size along its axis; it learns their sizes into a
// cache indexed by data index, which its user keeps in step with the data.
//
// The cache describes one list's data, so a layout with variable item sizes serves one list at
// a time: its user claims the cache before using the layout and releases it afterwards.
class IVariableVirtualLayout : public virtual IVirtualLayout {
public:
    virtual bool hasVariableItemDimensions() const = 0;
    virtual void setHasVariableItemDimensions(bool value) = 0;
    virtual void resetVariableVirtualCache() = 0;
    virtual void resetVariableVirtualCacheAtIndex(
        int32_t index, engine::display::DisplayObject* item = nullptr) = 0;
    virtual void addToVariableVirtualCacheAtIndex(
        int32_t index, engine::display::DisplayObject* item = nullptr) = 0;
    virtual void removeFromVariableVirtualCacheAtIndex(int32_t index) = 0;

    // False (and nothing changes) when another user that still exists holds the cache; a user
    // may claim it again.
    virtual bool claimVariableVirtualCache(platform::Object* user) = 0;
    virtual void releaseVariableVirtualCache(platform::Object* user) = 0;
};

}  // namespace toolkit::layout
