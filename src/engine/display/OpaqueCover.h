#pragma once

#include <cstdint>
#include <vector>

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

// The pixels of a target that opaque pictures cover, gathered while a container's children
// are looked at from the top down: a picture whose pixels are all under ones drawn after it
// need not be drawn. Rectangles are in the target's pixels. A picture fills at most the
// pixels its rectangle touches, and at least those wholly inside it (their centres lie
// inside, which every rasteriser fills), so the answers hold for any rasteriser. `budget`
// falls by the words looked at, so that a caller can stop a search that costs too much.
class CoveredPixels {
public:
    // Nothing covered, on a target of that size.
    void reset(int width, int height);
    // Whether every pixel the rectangle touches is covered (true for one off the target).
    bool covers(const platform::geom::Rectangle& rect, int64_t& budget) const;
    // Covers the pixels wholly inside the rectangle.
    void add(const platform::geom::Rectangle& rect, int64_t& budget);

private:
    struct Span {
        int x0, y0, x1, y1;
    };
    // The rectangle's pixels clamped to the target: touched ones (outward) or whole ones.
    Span pixels(const platform::geom::Rectangle& rect, bool outward) const;

    int mWidth = 0, mHeight = 0, mWords = 0;
    std::vector<uint64_t> mBits;
};

}  // namespace engine::display
