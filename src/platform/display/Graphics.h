#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/display/RasterTarget.h"

namespace platform::display {

// The vector drawing of a Shape or Sprite: filled and outlined circles, ellipses, rectangles and
// rounded rectangles, and lines drawn with moveTo / lineTo. Outlines are centred on the edge: half
// of the thickness lies inside the shape, half outside. Each drawing call takes the fill and line
// style in force at that moment; lines drawn with lineTo are stroked, never filled.
class Graphics : public Object {
public:
    PLATFORM_CLASS_NAME("platform.display::Graphics")

    void beginFill(uint32_t color, double alpha = 1.0);
    void endFill();
    // A thickness that is not a number turns lines off; 0 draws hairlines one pixel wide. Caps
    // ("none", "round", "square") and joints ("round", "bevel", "miter") default to round (an
    // empty text too); a miter longer than miterLimit times the thickness is bevelled. The
    // thickness always follows the object's scale, whatever the scale mode.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), uint32_t color = 0,
                   double alpha = 1.0, bool pixelHinting = false,
                   const std::string& scaleMode = "normal", const std::string& caps = "",
                   const std::string& joints = "", double miterLimit = 3);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void drawRect(double x, double y, double width, double height);
    // Corners are quarter ellipses ellipseWidth wide and ellipseHeight high (ellipseWidth when
    // not a number), each at most the rectangle's own size.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    // Starts a new line at the point.
    void moveTo(double x, double y);
    // Draws a line from the pen to the point with the line style in force (none: the pen only
    // moves).
    void lineTo(double x, double y);
    // Removes the drawing and resets fill and line style.
    void clear();

    bool empty() const { return mItems.empty(); }
    // The drawing's extent, lines included.
    Box bounds() const;
    void rasterize(const RasterTarget& target, const RasterTransform& transform) const;
    // Grows with every change, so a cached picture knows when it is stale.
    uint64_t revision() const { return mRevision; }

private:
    enum class Kind { Ellipse, Rect, RoundRect, Line };
    enum class Caps { None, Round, Square };
    enum class Joints { Round, Bevel, Miter };
    struct Paint {
        bool on = false;
        uint32_t color = 0;
        double alpha = 1;
    };
    struct Stroke {
        Caps caps = Caps::Round;
        Joints joints = Joints::Round;
        double miterLimit = 3;
    };
    struct Item {
        Kind kind;
        double x, y, width, height;  // the shape's box; a line's first point and its offset
        Paint fill;
        Paint line;
        double thickness;
        double cornerW = 0, cornerH = 0;  // rounded rectangles
        Stroke stroke;
        // Lines: whether the segment before / after this one joins it.
        bool joinedBefore = false;
        bool joinedAfter = false;
    };
    void add(Kind kind, double x, double y, double w, double h);
    // The lines mItems[first..last], one path.
    void rasterizePath(size_t first, size_t last, const RasterTarget& target,
                       const RasterTransform& tr, double scale) const;

    std::vector<Item> mItems;
    Paint mFill;
    Paint mLine;
    double mThickness = 0;
    Stroke mStroke;
    double mPenX = 0, mPenY = 0;
    bool mPenJoined = false;  // the last item is a line that ends at the pen
    uint64_t mRevision = 0;
};

}  // namespace platform::display
