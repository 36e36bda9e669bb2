/*
 * Binds a set of touch callbacks to its target and, on disposal, empties both but leaves the flags
 * as they are.
 */
#include "game/managers/TouchObject.h"

namespace game::managers {

TouchObject::TouchObject(engine::display::DisplayObject* dispacher) : mDispacher(dispacher) {}

void TouchObject::dispose() {
    mDispacher = nullptr;
    down = up = click = move = moveOver = hold = over = scale = rotate = nullptr;
}

}  // namespace game::managers
