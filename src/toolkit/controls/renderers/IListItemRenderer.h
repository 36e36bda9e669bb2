#pragma once

#include <cstdint>
#include <functional>

#include "platform/Value.h"
#include "toolkit/core/IToggle.h"
#include "toolkit/core/InterfaceRef.h"

namespace toolkit::controls {
class List;
}

namespace toolkit::controls::renderers {

// The control that shows one item of a list. The list's view port fills it (data, index, owner,
// then selection) and follows its "change" (selection), "resize" and "MOUSEDOWN".
class IListItemRenderer : public virtual core::IToggle {
public:
    virtual const platform::Value& data() const = 0;
    virtual void setData(const platform::Value& value) = 0;
    // The item's index in the list's data.
    virtual int32_t index() const = 0;
    virtual void setIndex(int32_t value) = 0;
    virtual List* owner() const = 0;
    virtual void setOwner(List* value) = 0;
};

// A class of item renderer: makes one without arguments. Two are the same class when they are the
// same function (`&makeItemRenderer<T>`).
using ItemRendererType = core::InterfaceRef<IListItemRenderer> (*)();
template <class T>
core::InterfaceRef<IListItemRenderer> makeItemRenderer() {
    return core::InterfaceRef<IListItemRenderer>(platform::make<T>());
}
// Makes a renderer set up by its list's owner.
using ItemRendererFactory = std::function<core::InterfaceRef<IListItemRenderer>()>;

}  // namespace toolkit::controls::renderers
