/*
 * Accepts an alignment name by comparing characters, not pointers, so computed strings match too.
 */
#include "engine/utils/VAlign.h"

#include "engine/errors/AbstractClassError.h"

namespace engine::utils {

VAlign::VAlign() {
    throw errors::AbstractClassError();
}

bool VAlign::isValid(std::string_view vAlign) {
    return vAlign == TOP || vAlign == CENTER || vAlign == BOTTOM;
}

}  // namespace engine::utils
