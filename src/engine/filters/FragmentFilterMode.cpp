/*
 * Makes constructing the holder of the mode names fail by throwing.
 */
#include "engine/filters/FragmentFilterMode.h"

#include "engine/errors/AbstractClassError.h"

namespace engine::filters {

FragmentFilterMode::FragmentFilterMode() {
    throw errors::AbstractClassError();
}

}  // namespace engine::filters
