#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace engine::display {

class DisplayObject;

// Whether an object, drawn under `matrix` (its space to the target's), lays opaque pixels over
// the whole of `area`: an image of an opaque picture (or an opaque quad, or any quad in the
// blend mode "none", which replaces what it covers) that contains it, or a
// container with such a child up to `depth` levels down. Everything on the way must be fully
// opaque, unfiltered, in the normal blend mode and upright (no rotation or skew); clipped and
// flattened sprites never count. What such an object covers need not be drawn.
// A container's children are looked at from the bottom (where backgrounds lie), at most
// CHILDREN of them, and the search visits at most `budget` objects in all, so that a screen of
// thousands of objects pays a few for it.
bool coversArea(const DisplayObject& object, const platform::geom::Matrix& matrix,
                const platform::geom::Rectangle& area, int depth, int& budget);
constexpr int COVER_CHILDREN = 4;

}  // namespace engine::display
