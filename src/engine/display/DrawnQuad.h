#pragma once

#include <span>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace engine::textures {
class Texture;
}

namespace engine::display {

// What a quad draws, read from the four vertices it hands to the batches (texture-adjusted:
// positions moved by a texture's frame, texture coordinates in the GPU texture's unit square;
// eight values a vertex). Batching, the no-blend path and the cover search all ask these, so
// that none of them judges an object by anything else than the pixels it fills and the texels
// it samples.
namespace drawn_quad {

// Whether every vertex alpha is 1 (any number of whole vertices).
bool opaqueAlphas(std::span<const double> vertices);
// Whether every texel the quad's texture coordinates reach is opaque in the texture's current
// content, with one texel around them for smoothing; the whole picture when it is mip-mapped or
// repeats. False when nothing is known of the content (drawn into, never uploaded).
bool opaqueTexels(const textures::Texture& texture, std::span<const double> vertices);
// The rectangle the quad fills through `matrix`, when its four corners through it form an
// upright rectangle (no rotation, no skew; 0 top left, 1 top right, 2 bottom left, 3 bottom
// right, or turned by a quarter); false otherwise. `stride` values a vertex, the position
// first (VertexData's eight, or 4 for an image's compact copy).
bool uprightArea(std::span<const double> vertices, const platform::geom::Matrix& matrix,
                 platform::geom::Rectangle& area, int stride = 8);

}  // namespace drawn_quad

}  // namespace engine::display
