/*
 * Measures how much of the target quad draws fill. Each draw's vertices go through the matrix into
 * target pixels, every quad is cut to the allowed rectangle, and the remaining areas are added to
 * one set of counters that all callers share until it is reset.
 */
#include "engine/core/FrameStats.h"

#include <cmath>

#include "engine/utils/VertexData.h"

namespace engine::core {

namespace {

struct Corner {
    double x, y;
};

// Cuts the convex polygon by one side of the rectangle (Sutherland-Hodgman); `inside` and
// `cross` tell a point's side and where an edge meets the line.
template <typename Inside, typename Cross>
int cutPolygon(const Corner* in, int count, Corner* out, Inside inside, Cross cross) {
    // Keeps the corners that are inside and adds the meeting point where an edge changes sides. A
    // polygon wholly outside yields 0, and so does an empty one.
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % count];
        const bool ai = inside(a), bi = inside(b);
        if (ai) out[made++] = a;
        // The ends lie on different sides here, so the divisions in atX and atY do not meet a zero
        // divisor.
        if (ai != bi) out[made++] = cross(a, b);
    }
    return made;
}

FrameStats sFrameStatsCurrent;

}  // namespace

FrameStats& FrameStats::current() {
    return sFrameStatsCurrent;
}

void FrameStats::reset() {
    sFrameStatsCurrent = FrameStats();
}

double FrameStats::clippedArea(const double (&x)[4], const double (&y)[4],
                               const platform::geom::Rectangle& area) {
    // Around the quad: top left, top right, bottom right, bottom left.
    Corner a[12] = {{x[0], y[0]}, {x[1], y[1]}, {x[3], y[3]}, {x[2], y[2]}};
    // A cut adds at most one corner to a convex polygon, so four cuts need at most 8 of the 12
    // places.
    Corner b[12];
    int n = 4;
    const double left = area.x, top = area.y, right = area.x + area.width,
                 bottom = area.y + area.height;
    auto atX = [](double edge) {
        return [edge](const Corner& p, const Corner& q) {
            const double t = (edge - p.x) / (q.x - p.x);
            return Corner{edge, p.y + (q.y - p.y) * t};
        };
    };
    auto atY = [](double edge) {
        return [edge](const Corner& p, const Corner& q) {
            const double t = (edge - p.y) / (q.y - p.y);
            return Corner{p.x + (q.x - p.x) * t, edge};
        };
    };
    n = cutPolygon(
        a, n, b, [&](const Corner& p) { return p.x >= left; }, atX(left));
    n = cutPolygon(
        b, n, a, [&](const Corner& p) { return p.x <= right; }, atX(right));
    n = cutPolygon(
        a, n, b, [&](const Corner& p) { return p.y >= top; }, atY(top));
    n = cutPolygon(
        b, n, a, [&](const Corner& p) { return p.y <= bottom; }, atY(bottom));
    // The fourth cut left its result in `a`. The shoelace sum is twice the signed area: (0,0),
    // (10,0), (10,10), (0,10) give 200, hence 100.
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        const Corner& p = a[i];
        const Corner& q = a[(i + 1) % n];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

// Does not ask enabled(), so that is up to the caller. Overlapping quads each add their full area.
void FrameStats::countDraw(const utils::VertexData& vertices, int32_t firstQuad, int32_t numQuads,
                           const platform::geom::Matrix& mvp, double targetWidth,
                           double targetHeight, const platform::geom::Rectangle& area, bool blended,
                           bool smoothed) {
    FrameStats& stats = sFrameStatsCurrent;
    ++stats.drawCalls;
    stats.quads += numQuads;
    const auto raw = vertices.rawData();
    constexpr int EPV = utils::VertexData::ELEMENTS_PER_VERTEX;
    double filled = 0;
    for (int32_t q = firstQuad; q < firstQuad + numQuads; ++q) {
        double x[4], y[4];
        for (int v = 0; v < 4; ++v) {
            const size_t at = size_t((q * 4 + v) * EPV);
            const double px = raw[at], py = raw[at + 1];
            const double cx = mvp.a * px + mvp.c * py + mvp.tx;
            const double cy = mvp.b * px + mvp.d * py + mvp.ty;
            // Pixels count downwards: on an 800 by 600 target, clip space (-1, 1) becomes (0, 0)
            // and (0, 0) becomes (400, 300).
            x[v] = (cx * 0.5 + 0.5) * targetWidth;
            y[v] = (0.5 - cy * 0.5) * targetHeight;
        }
        filled += clippedArea(x, y, area);
    }
    stats.filledPixels += filled;
    if (blended) stats.blendedPixels += filled;
    if (smoothed) stats.smoothedPixels += filled;
}

}  // namespace engine::core
