#pragma once

#include "engine/display/DisplayObject.h"
#include "platform/Function.h"
#include "platform/Object.h"

namespace game::managers {

// What a widget wants to hear of the touches on one display object: set the callbacks and
// flags, then hand the object to a TouchManager. The manager copies them when the object is
// added; later changes are not seen. Each callback except `scale` and `rotate` receives the
// touch event.
class TouchObject : public platform::Object {
public:
    explicit TouchObject(engine::display::DisplayObject* dispacher);
    PLATFORM_CLASS_NAME("game.managers::TouchObject")

    // The target; held weakly, since a widget often registers itself or its own child.
    engine::display::DisplayObject* dispacher() const { return mDispacher.get(); }

    // Drops the target and the callbacks.
    void dispose();

    platform::Function down;
    platform::Function up;
    platform::Function click;
    platform::Function move;
    platform::Function moveOver;
    platform::Function hold;
    platform::Function over;
    bool canHDrag = false;
    bool canVDrage = false;
    bool canMultiTouch = false;
    platform::Function scale;
    platform::Function rotate;

private:
    platform::WeakRef<engine::display::DisplayObject> mDispacher;
};

}  // namespace game::managers
