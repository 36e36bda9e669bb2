/*
 * Checks filtering names by content, since comparing a string_view with a C string compares
 * characters, not pointers.
 */
#include "engine/textures/TextureSmoothing.h"

#include "engine/errors/AbstractClassError.h"

namespace engine::textures {

TextureSmoothing::TextureSmoothing() {
    throw errors::AbstractClassError();
}

bool TextureSmoothing::isValid(std::string_view smoothing) {
    return smoothing == NONE || smoothing == BILINEAR || smoothing == TRILINEAR;
}

}  // namespace engine::textures
