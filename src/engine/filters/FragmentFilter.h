#pragma once

#include "platform/Object.h"

namespace engine::filters {

// The base of the filters a display object can be drawn through. What the display tree needs of
// it so far: a filter is owned by reference and releases its resources on dispose().
class FragmentFilter : public platform::Object {
public:
    PLATFORM_CLASS_NAME("engine.filters::FragmentFilter")

    virtual void dispose() {}

protected:
    FragmentFilter() = default;
};

}  // namespace engine::filters
