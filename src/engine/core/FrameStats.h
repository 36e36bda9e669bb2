#pragma once

#include <cstdint>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace engine::utils {
class VertexData;
}

namespace engine::core {

// What the frames drew, counted while switched on (by whoever reports on a screen's cost):
// draw calls, quads, and the pixels their rectangles filled in all, those of them that were
// blended, and those sampled with smoothing (a texel mixed from four, dearer for a software
// rasteriser than one read as it is). The pixels are the quads' areas on the target, cut to the
// area a draw may fill. Switched off (the default) nothing is counted and nothing is computed.
struct FrameStats {
    int64_t drawCalls = 0;
    int64_t quads = 0;
    double filledPixels = 0;
    double blendedPixels = 0;
    double smoothedPixels = 0;

    static bool enabled() { return sEnabled; }
    static void setEnabled(bool value) { sEnabled = value; }
    // The counts since the last reset.
    static FrameStats& current();
    static void reset();

    // One draw of `numQuads` quads of the vertices from `firstQuad` on, through mvp into clip
    // space, onto a target of that size with the draw limited to `area` (pixels from the top
    // left).
    static void countDraw(const utils::VertexData& vertices, int32_t firstQuad, int32_t numQuads,
                          const platform::geom::Matrix& mvp, double targetWidth,
                          double targetHeight, const platform::geom::Rectangle& area, bool blended,
                          bool smoothed = false);
    // The area of a quad's four corners (top left, top right, bottom left, bottom right) inside
    // the rectangle.
    static double clippedArea(const double (&x)[4], const double (&y)[4],
                              const platform::geom::Rectangle& area);

private:
    static inline bool sEnabled = false;
};

}  // namespace engine::core
