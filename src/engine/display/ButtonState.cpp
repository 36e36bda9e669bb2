/*
 * Refuses construction: the constructor's only statement throws, so no instance ever exists.
 */
#include "engine/display/ButtonState.h"

#include "engine/errors/AbstractClassError.h"

namespace engine::display {

ButtonState::ButtonState() {
    throw errors::AbstractClassError();
}

}  // namespace engine::display
