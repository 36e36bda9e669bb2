/*
 * Computes overlaps, fitted sizes and transformed bounds from plain rectangle values, without
 * keeping state. Each of these methods finishes its arithmetic on its inputs and only then hands
 * the outcome to store. In fit, the scale mode selects a factor, which nextSuitableScaleFactor may
 * snap before the size is centred.
 */
#include "engine/utils/RectangleUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/errors/AbstractClassError.h"
#include "engine/utils/MatrixUtil.h"
#include "platform/Error.h"

namespace engine::utils {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Corners of the unit square; getBounds multiplies them by width and height to reach the corners
// of a box.
constexpr Point kPositions[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

Rectangle store(const Rectangle& r, Rectangle* resultRect) {
    if (resultRect) *resultRect = r;
    return r;
}

// Not-a-number wins, as in the runtime's min and max (a zero-sized rectangle fitted into a
// zero-sized one).
double smaller(double a, double b) {
    // Comparisons with not-a-number are false, so std::min alone would return its first argument,
    // for instance 1 for (1, NaN).
    return std::isnan(a) || std::isnan(b) ? NAN : std::min(a, b);
}
double larger(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? NAN : std::max(a, b);
}

// The first n >= 2 for which 1 / (n + offset) <= factor, found from the estimate 1 / factor
// instead of by counting, which would take forever for tiny factors.
double firstDivisor(double factor, double offset) {
    // For factor 0.3 the estimate is ceil(3.33) = 4: offset 0 keeps n = 4, and offset 1 starts at
    // n = 3, where 1 / (3 + 1) = 0.25 already fits.
    double n = std::max(2.0, std::ceil(1.0 / factor) - offset);
    // The estimate is off by at most one either way; the bounds keep a non-finite n from looping.
    for (int i = 0; i < 3 && n > 2.0 && 1.0 / (n - 1.0 + offset) <= factor; ++i) n -= 1.0;
    for (int i = 0; i < 3 && !(1.0 / (n + offset) <= factor); ++i) n += 1.0;
    return n;
}

}  // namespace

RectangleUtil::RectangleUtil() {
    throw errors::AbstractClassError();
}

Rectangle RectangleUtil::intersect(const Rectangle& rect1, const Rectangle& rect2,
                                   Rectangle* resultRect) {
    const double left = std::max(rect1.x, rect2.x);
    const double right = std::min(rect1.right(), rect2.right());
    const double top = std::max(rect1.y, rect2.y);
    const double bottom = std::min(rect1.bottom(), rect2.bottom());
    // The test is strict so that touching edges survive: spans 0 to 10 and 10 to 20 give left =
    // right = 10 and width 0.
    if (left > right || top > bottom) return store(Rectangle(), resultRect);
    return store(Rectangle(left, top, right - left, bottom - top), resultRect);
}

Rectangle RectangleUtil::fit(const Rectangle& rectangle, const Rectangle& into,
                             std::string_view scaleMode, bool pixelPerfect, Rectangle* resultRect) {
    if (!ScaleMode::isValid(scaleMode)) {
        throw platform::ArgumentError("Invalid scaleMode: " + std::string(scaleMode));
    }
    const double width = rectangle.width;
    const double height = rectangle.height;
    const double factorX = into.width / width;
    const double factorY = into.height / height;
    // NONE keeps this factor. For 200 x 100 into 100 x 100 the ratios are 0.5 and 1: SHOW_ALL
    // takes 0.5 and yields 100 x 50 at y + 25, NO_BORDER takes 1 and yields 200 x 100 at x - 50.
    double factor = 1.0;
    if (scaleMode == ScaleMode::SHOW_ALL) {
        factor = smaller(factorX, factorY);
        if (pixelPerfect) factor = nextSuitableScaleFactor(factor, false);
    } else if (scaleMode == ScaleMode::NO_BORDER) {
        factor = larger(factorX, factorY);
        if (pixelPerfect) factor = nextSuitableScaleFactor(factor, true);
    }
    const double w = width * factor;
    const double h = height * factor;
    return store(Rectangle(into.x + (into.width - w) / 2, into.y + (into.height - h) / 2, w, h),
                 resultRect);
}

double RectangleUtil::nextSuitableScaleFactor(double factor, bool up) {
    // Written as a negation so that not-a-number, which fails the comparison, also ends here.
    if (!(factor > 0.0)) return 1.0;
    if (up) {
        if (factor >= 0.5) return std::ceil(factor);
        // The divisor n found with offset 1 is the last whose next step, 1 / (n + 1), is small
        // enough, so 1 / n lies above the factor or just at the limit: 0.3 goes up to 1/3, while
        // the branch below takes it down to 1/4.
        return 1.0 / firstDivisor(factor, 1.0);
    }
    if (factor >= 1.0) return std::floor(factor);
    return 1.0 / firstDivisor(factor, 0.0);
}

void RectangleUtil::normalize(Rectangle& rect) {
    if (rect.width < 0) {
        rect.width = -rect.width;
        // The width is already positive here, so subtracting it moves x to the left edge: x = 10,
        // width = -4 becomes x = 6, width = 4.
        rect.x -= rect.width;
    }
    if (rect.height < 0) {
        rect.height = -rect.height;
        rect.y -= rect.height;
    }
}

Rectangle RectangleUtil::getBounds(const Rectangle& rectangle, const Matrix& transformationMatrix,
                                   Rectangle* resultRect) {
    constexpr double kMax = std::numeric_limits<double>::max();
    // The extremes start reversed so that the first corner replaces them. All four corners are
    // needed because a rotation can make any of them outermost: a 4 x 2 box turned by a quarter
    // gives (-2, 0, 2, 4).
    double minX = kMax, maxX = -kMax, minY = kMax, maxY = -kMax;
    Point p;
    for (const Point& corner : kPositions) {
        MatrixUtil::transformCoords(transformationMatrix, corner.x * rectangle.width,
                                    corner.y * rectangle.height, &p);
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.y > maxY) maxY = p.y;
    }
    return store(Rectangle(minX, minY, maxX - minX, maxY - minY), resultRect);
}

}  // namespace engine::utils
