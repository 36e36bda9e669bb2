/*
 * Supplies only the throwing constructor; the colour arithmetic is constexpr in the header.
 */
#include "engine/utils/Color.h"

#include "engine/errors/AbstractClassError.h"

namespace engine::utils {

Color::Color() {
    throw errors::AbstractClassError();
}

}  // namespace engine::utils
