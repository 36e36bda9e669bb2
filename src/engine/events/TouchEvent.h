#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchList.h"

namespace engine::display {
class DisplayObject;
}

namespace engine::events {

// The "touch" event: carries the list of all current touches (as its data, by reference) and
// travels along the bubble chain of each updated touch, reaching every object at most once.
// Listeners ask which touches concern them.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";
    using Touches = std::vector<platform::Ref<Touch>>;

    TouchEvent(std::string type, platform::Ref<TouchList> touches, bool shiftKey = false,
               bool ctrlKey = false, bool bubbles = true);
    ~TouchEvent() override;
    PLATFORM_CLASS_NAME("engine.events::TouchEvent")

    // Appends to `result` the touches on `target` (or one of its descendants), in the given
    // phase when one is given (empty: any phase); returns `result`.
    Touches& getTouches(const display::DisplayObject* target, std::string_view phase,
                        Touches& result) const;
    Touches getTouches(const display::DisplayObject* target, std::string_view phase = {}) const;
    // The first touch on `target` in that phase with that id (a negative id: any), or null.
    Touch* getTouch(const display::DisplayObject* target, std::string_view phase = {},
                    int32_t id = -1) const;
    // True when a touch that has not ended lies on `target`.
    bool interactsWith(const display::DisplayObject* target) const;
    // For the events package: delivers the event along one bubble chain, skipping the objects
    // that already had it.
    void dispatch(const Touch::Chain& chain);

    // The latest timestamp of the carried touches; -1 when none has one.
    double timestamp() const { return mTimestamp; }
    // A copy of the carried list.
    Touches touches() const;
    bool shiftKey() const { return mShiftKey; }
    bool ctrlKey() const { return mCtrlKey; }

private:
    // The carried list; the null-reference error when the data was replaced.
    const TouchList& list() const;

    bool mShiftKey;
    bool mCtrlKey;
    double mTimestamp = -1.0;
    std::vector<platform::Ref<EventDispatcher>> mVisitedObjects;
};

}  // namespace engine::events
