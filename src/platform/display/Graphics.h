#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Object.h"
#include "platform/display/RasterTarget.h"

namespace platform::display {

// The vector drawing of a Shape or Sprite: filled and outlined circles and rectangles. A circle
// drawn with a line style and no fill is a ring. Each drawing call takes the fill and line style
// in force at that moment.
class Graphics : public Object {
public:
    PLATFORM_CLASS_NAME("platform.display::Graphics")

    void beginFill(uint32_t color, double alpha = 1.0);
    void endFill();
    // A thickness that is not a number turns lines off; 0 draws hairlines one pixel wide.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), uint32_t color = 0,
                   double alpha = 1.0);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void drawRect(double x, double y, double width, double height);
    // Removes the drawing and resets fill and line style.
    void clear();

    bool empty() const { return mItems.empty(); }
    // The drawing's extent, lines included.
    Box bounds() const;
    void rasterize(const RasterTarget& target, const RasterTransform& transform) const;
    // Grows with every change, so a cached picture knows when it is stale.
    uint64_t revision() const { return mRevision; }

private:
    enum class Kind { Ellipse, Rect };
    struct Paint {
        bool on = false;
        uint32_t color = 0;
        double alpha = 1;
    };
    struct Item {
        Kind kind;
        double x, y, width, height;  // the ellipse's or rectangle's box
        Paint fill;
        Paint line;
        double thickness;
    };
    void add(Kind kind, double x, double y, double w, double h);

    std::vector<Item> mItems;
    Paint mFill;
    Paint mLine;
    double mThickness = 0;
    uint64_t mRevision = 0;
};

}  // namespace platform::display
