/*
 * Compares names by their characters; RectangleUtil::fit relies on this check before it computes
 * any scale factor.
 */
#include "engine/utils/ScaleMode.h"

#include "engine/errors/AbstractClassError.h"

namespace engine::utils {

ScaleMode::ScaleMode() {
    throw errors::AbstractClassError();
}

bool ScaleMode::isValid(std::string_view scaleMode) {
    return scaleMode == NONE || scaleMode == NO_BORDER || scaleMode == SHOW_ALL;
}

}  // namespace engine::utils
