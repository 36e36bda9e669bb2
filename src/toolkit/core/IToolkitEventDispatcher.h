#pragma once

namespace engine::events {
class EventDispatcher;
}

namespace toolkit::core {

// Something that dispatches engine events: add, remove and dispatch go through the dispatcher
// it is.
class IToolkitEventDispatcher {
public:
    virtual ~IToolkitEventDispatcher() = default;
    virtual engine::events::EventDispatcher* asEventDispatcher() = 0;
};

}  // namespace toolkit::core
