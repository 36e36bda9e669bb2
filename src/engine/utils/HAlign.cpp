/*
 * Accepts an alignment name by comparing characters, not pointers, so computed strings match too.
 */
#include "engine/utils/HAlign.h"

#include "engine/errors/AbstractClassError.h"

namespace engine::utils {

HAlign::HAlign() {
    throw errors::AbstractClassError();
}

bool HAlign::isValid(std::string_view hAlign) {
    return hAlign == LEFT || hAlign == CENTER || hAlign == RIGHT;
}

}  // namespace engine::utils
