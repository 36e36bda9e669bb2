#pragma once

#include <vector>

#include "engine/events/Touch.h"
#include "platform/Object.h"

namespace engine::events {

// A list of touches shared by reference: the touch processor keeps its current touches in one,
// and every touch event it makes carries that same list as its data.
class TouchList final : public platform::Object, public std::vector<platform::Ref<Touch>> {
public:
    using std::vector<platform::Ref<Touch>>::vector;
    PLATFORM_CLASS_NAME("Vector.<engine.events::Touch>")
};

}  // namespace engine::events
