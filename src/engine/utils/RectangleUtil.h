#pragma once

#include <string_view>

#include "engine/utils/ScaleMode.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace engine::utils {

// Rectangle arithmetic shared by clipping, bounds and layout. Results go into the optional
// result rectangle (which may be one of the inputs) and are returned.
class RectangleUtil {
public:
    // Holds only class-level operations: throws AbstractClassError.
    RectangleUtil();

    // Rectangles that only touch give a zero-width or zero-height rectangle where they touch;
    // disjoint ones give (0, 0, 0, 0).
    static platform::geom::Rectangle intersect(const platform::geom::Rectangle& rect1,
                                               const platform::geom::Rectangle& rect2,
                                               platform::geom::Rectangle* resultRect = nullptr);
    // `rectangle`'s size scaled by the scale mode and centred in `into` (its own x and y are not
    // used). Throws ArgumentError for an unknown scale mode.
    static platform::geom::Rectangle fit(const platform::geom::Rectangle& rectangle,
                                         const platform::geom::Rectangle& into,
                                         std::string_view scaleMode = ScaleMode::SHOW_ALL,
                                         bool pixelPerfect = false,
                                         platform::geom::Rectangle* resultRect = nullptr);
    // Snaps a scale factor up or down to a whole number or to 1/n. A factor that is not positive
    // or not a number gives 1.
    static double nextSuitableScaleFactor(double factor, bool up);
    // Makes width and height non-negative, keeping the area covered.
    static void normalize(platform::geom::Rectangle& rect);
    // The axis-aligned bounds of the box (0, 0, width, height) under the matrix.
    static platform::geom::Rectangle getBounds(const platform::geom::Rectangle& rectangle,
                                               const platform::geom::Matrix& transformationMatrix,
                                               platform::geom::Rectangle* resultRect = nullptr);
};

}  // namespace engine::utils
