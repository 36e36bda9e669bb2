/*
 * Makes each construction of the class fail with an error.
 */
#include "engine/events/TouchPhase.h"

#include "engine/errors/AbstractClassError.h"

namespace engine::events {

TouchPhase::TouchPhase() {
    throw errors::AbstractClassError();
}

}  // namespace engine::events
