#pragma once

#include <vector>

#include "engine/display/DisplayObject.h"
#include "game/managers/TouchObject.h"
#include "platform/Object.h"

namespace game::managers {

// Turns the engine's "touch" events on display objects into the callbacks of TouchObjects:
// press, release, tap, move, release after leaving the tap tolerance, hold, hover, dragging
// along either axis, and two-finger moving, scaling and rotating.
//
// A tap is a press and release of one finger that never moved more than `px` / `py` points from
// the press position and whose first movement or release came before the hold delay. Each
// `add` makes a registration that lives as long as its "touch" listener on the target: it ends
// when the listener is removed or the target is disposed, also when the widget has dropped the
// manager and the object.
class TouchManager : public platform::Object {
public:
    static constexpr double HOLD_DELAY = 350;

    TouchManager();
    ~TouchManager() override;
    PLATFORM_CLASS_NAME("game.managers::TouchManager")

    void add(TouchObject* to);
    // The registration itself; `add` passes the object's fields as they are at that moment.
    void interaction(engine::display::DisplayObject* dispatcher, platform::Function down,
                     platform::Function up, platform::Function click, platform::Function move,
                     platform::Function moveOver, platform::Function hold, bool canHDrag,
                     bool canVDrag, bool canMutiTouch, platform::Function scale,
                     platform::Function rotate, platform::Function over);
    // Removes every "touch" listener of the display object (also those others added), and
    // disposes and forgets the added objects whose target it is.
    void remove(engine::display::DisplayObject* displayObject);
    // Unregisters and disposes every added object; the manager is not used afterwards.
    void removeAll();
    void dispose();

    const std::vector<platform::Ref<TouchObject>>& tos() const { return mTos; }
    TouchObject* to() const { return mTo.get(); }

    double px = 10;
    double py = 10;

private:
    std::vector<platform::Ref<TouchObject>> mTos;
    platform::Ref<TouchObject> mTo;
};

}  // namespace game::managers
