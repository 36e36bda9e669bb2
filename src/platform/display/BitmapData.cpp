/*
 * Stores a picture as rows of straight ARGB pixels and offers single-pixel access, block copies
 * and drawing with blending. Rectangles are first turned into whole-pixel spans inside the picture
 * by clip(), so the loops need no bounds checks of their own. Blending converts to premultiplied
 * floats and back for each pixel. checkLive() guards access, because disposing drops the pixels
 * while the stored size remains.
 */
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "platform/Error.h"
#include "platform/display/DisplayObject.h"
#include "platform/utils/ByteArray.h"

namespace platform::display {

namespace {

// A premultiplied colour with channels in 0..255, kept in floats so that a pixel that is
// copied whole comes out exactly as it went in.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;

    static Premultiplied of(uint32_t argb) {
        const float a = float(argb >> 24);
        const float k = a / 255.0f;
        return {float(argb >> 16 & 0xFF) * k, float(argb >> 8 & 0xFF) * k, float(argb & 0xFF) * k,
                a};
    }
    Premultiplied operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Premultiplied operator+(const Premultiplied& o) const {
        return {r + o.r, g + o.g, b + o.b, a + o.a};
    }
    // Undoes the scaling by alpha: 0x80FF0000 is held as red 128, alpha 128, and 128 * 255 / 128
    // gives red 255 again. At alpha 0 the colour cannot be recovered, so the result is 0.
    uint32_t toArgb() const {
        if (a <= 0.0f) return 0;
        const float k = 255.0f / a;
        auto channel = [](float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
        return channel(a) << 24 | channel(r * k) << 16 | channel(g * k) << 8 | channel(b * k);
    }
};

// src laid over the straight pixel dst.
uint32_t over(const Premultiplied& src, uint32_t dst) {
    // An opaque source hides the destination and a clear destination adds nothing, so blending is
    // skipped in both cases.
    if (src.a >= 255.0f || (dst >> 24) == 0) return src.toArgb();
    // Red at alpha 128 over opaque blue keeps 127/255 of the blue: red 128, blue 127, alpha 255,
    // giving 0xFF80007F.
    return (src + Premultiplied::of(dst) * (1.0f - src.a / 255.0f)).toArgb();
}

// The first pixel whose centre lies at or after the coordinate, limited to 0..size.
int32_t edge(double v, int32_t size) {
    // std::clamp would pass NaN through, and converting that to an integer is undefined. Otherwise
    // 2.5 gives 2, as pixel 2 has its centre there, and 2.6 gives 3.
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp(std::ceil(v - 0.5), 0.0, double(size)));
}

[[noreturn]] void invalid() {
    throw ArgumentError("Invalid BitmapData.", 2015);
}

}  // namespace

BitmapData::BitmapData(int32_t width, int32_t height, bool transparent, uint32_t fillColor)
    : mWidth(width), mHeight(height), mTransparent(transparent) {
    // Checked before the pixels are allocated, so a zero, negative or oversized side throws
    // without reserving memory.
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) invalid();
    mPixels.resize(size_t(width) * size_t(height));
    std::fill(mPixels.begin(), mPixels.end(), opaque(fillColor));
}

void BitmapData::checkLive() const {
    if (mDisposed) invalid();
}

int32_t BitmapData::width() const {
    checkLive();
    return mWidth;
}

int32_t BitmapData::height() const {
    checkLive();
    return mHeight;
}

bool BitmapData::transparent() const {
    checkLive();
    return mTransparent;
}

geom::Rectangle BitmapData::rect() const {
    checkLive();
    return {0, 0, double(mWidth), double(mHeight)};
}

std::span<const uint32_t> BitmapData::pixels() const {
    checkLive();
    return mPixels;
}

// The target points straight into mPixels, so it must not be used after dispose().
RasterTarget BitmapData::raster() {
    checkLive();
    return RasterTarget{mPixels.data(), mWidth, mHeight, mWidth};
}

// Both ends are rounded by the same rule, so rectangles meeting at 2.5 share the boundary 2 with
// neither gap nor overlap. Parts outside are cut off: x -3 with width 5 becomes columns 0 to 2,
// the end excluded.
BitmapData::Span BitmapData::clip(const geom::Rectangle& r) const {
    return {edge(r.x, mWidth), edge(r.y, mHeight), edge(r.x + r.width, mWidth),
            edge(r.y + r.height, mHeight)};
}

uint32_t BitmapData::getPixel(int32_t x, int32_t y) const {
    return getPixel32(x, y) & 0xFFFFFF;
}

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
    checkLive();
    // Outside the picture the result is 0, which a caller cannot tell from a fully clear pixel.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    return mPixels[size_t(y) * size_t(mWidth) + size_t(x)];
}

void BitmapData::setPixel(int32_t x, int32_t y, uint32_t color) {
    checkLive();
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    uint32_t& p = at(x, y);
    // The old alpha stays, so a colour set on a fully clear pixel remains invisible.
    p = (p & 0xFF000000u) | (color & 0xFFFFFF);
}

void BitmapData::setPixel32(int32_t x, int32_t y, uint32_t color) {
    checkLive();
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    at(x, y) = opaque(color);
}

void BitmapData::fillRect(const geom::Rectangle& rect, uint32_t color) {
    checkLive();
    const Span s = clip(rect);
    for (int32_t y = s.y0; y < s.y1; ++y) {
        std::fill(&at(s.x0, y), &at(s.x0, y) + (s.x1 - s.x0), opaque(color));
    }
}

void BitmapData::copyPixels(const BitmapData* source, const geom::Rectangle& sourceRect,
                            const geom::Point& destPoint, bool mergeAlpha) {
    if (!source) throw TypeError("Parameter sourceBitmapData must be non-null.", 2007);
    checkLive();
    source->checkLive();
    const Span s = source->clip(sourceRect);
    if (s.empty()) return;
    // Where the unclipped source rectangle's first pixel lands.
    const int32_t dx =
        int32_t(std::ceil(destPoint.x - 0.5)) - int32_t(std::ceil(sourceRect.x - 0.5));
    const int32_t dy =
        int32_t(std::ceil(destPoint.y - 0.5)) - int32_t(std::ceil(sourceRect.y - 0.5));
    // The offset comes from the unclipped source, so cutting the source does not shift the
    // picture. With source x -2, width 5 and destination 10, dx is 12: source columns 0 to 2 land
    // on 12 to 14, and columns 10 and 11 are left untouched.
    const Span d{std::max(s.x0 + dx, 0), std::max(s.y0 + dy, 0), std::min(s.x1 + dx, mWidth),
                 std::min(s.y1 + dy, mHeight)};
    if (d.empty()) return;
    // Rows are copied through a buffer so that a picture can copy onto itself.
    std::vector<uint32_t> row(size_t(d.x1 - d.x0));
    // When a picture is copied downwards onto itself, rows go bottom up so that none is
    // overwritten before it is read. Moving rows 0 to 2 down by one writes row 3 from row 2 first.
    // The row buffer covers sideways overlap only.
    const int32_t first = source == this && dy > 0 ? d.y1 - 1 : d.y0;
    const int32_t step = first == d.y0 ? 1 : -1;
    for (int32_t y = first; y >= d.y0 && y < d.y1; y += step) {
        const uint32_t* from =
            &source->mPixels[size_t(y - dy) * size_t(source->mWidth) + size_t(d.x0 - dx)];
        std::copy(from, from + row.size(), row.begin());
        for (int32_t x = d.x0; x < d.x1; ++x) {
            const uint32_t p = row[size_t(x - d.x0)];
            // Without mergeAlpha the source pixel replaces the old one, alpha included, so clear
            // source pixels erase.
            at(x, y) = opaque(mergeAlpha ? over(Premultiplied::of(p), at(x, y)) : p);
        }
    }
}

void BitmapData::draw(const DisplayObject* source, const geom::Matrix* matrix,
                      const geom::Rectangle* clipRect, bool) {
    if (!source) throw TypeError("Parameter source must be non-null.", 2007);
    checkLive();
    const Span s = clip(clipRect ? *clipRect : rect());
    if (s.empty()) return;
    // The target starts at the clip's first pixel but keeps the full picture width as its stride,
    // so rows still line up.
    RasterTarget target{&at(s.x0, s.y0), s.x1 - s.x0, s.y1 - s.y0, mWidth};
    RasterTransform t;
    if (matrix) {
        t.scaleX = matrix->a;
        t.scaleY = matrix->d;
        t.tx = matrix->tx;
        t.ty = matrix->ty;
    }
    // Coordinates in the target count from the clip's corner: with the clip at 30, an offset of 50
    // becomes 20. Only scale and translation are taken from the matrix.
    t.tx -= s.x0;
    t.ty -= s.y0;
    source->rasterizeAsSource(target, t);
}

void BitmapData::draw(const BitmapData* source, const geom::Matrix* matrix,
                      const geom::Rectangle* clipRect, bool smoothing) {
    if (!source) throw TypeError("Parameter source must be non-null.", 2007);
    checkLive();
    source->checkLive();
    const geom::Matrix m = matrix ? *matrix : geom::Matrix();
    const double det = m.a * m.d - m.b * m.c;
    // A zero determinant squashes the picture to a line or point and has no inverse to sample
    // with, so nothing is drawn.
    if (!std::isfinite(det) || det == 0.0) return;
    geom::Matrix inverse = m;
    inverse.invert();

    // The bounding box of the four transformed corners limits the pixels visited, also under
    // rotation, skew or mirroring.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const geom::Point& corner :
         {geom::Point{0, 0}, geom::Point{double(source->mWidth), 0},
          geom::Point{0, double(source->mHeight)},
          geom::Point{double(source->mWidth), double(source->mHeight)}}) {
        const geom::Point p = m.transformPoint(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    geom::Rectangle area(minX, minY, maxX - minX, maxY - minY);
    if (clipRect) area = area.intersection(*clipRect);
    const Span s = clip(area);
    if (s.empty()) return;

    // Drawing onto itself samples from a snapshot, since a transform may read pixels that were
    // already written. Other sources are read in place without a copy.
    const decltype(mPixels) copy = source == this ? mPixels : decltype(mPixels)();
    const decltype(mPixels)& src = source == this ? copy : source->mPixels;
    const int32_t sw = source->mWidth, sh = source->mHeight;
    auto texel = [&](int32_t x, int32_t y) {
        return Premultiplied::of(
            src[size_t(std::clamp(y, 0, sh - 1)) * size_t(sw) + size_t(std::clamp(x, 0, sw - 1))]);
    };
    for (int32_t y = s.y0; y < s.y1; ++y) {
        for (int32_t x = s.x0; x < s.x1; ++x) {
            const geom::Point uv = inverse.transformPoint({x + 0.5, y + 0.5});
            // Under rotation the box also holds pixels outside the picture. The negated form
            // rejects NaN coordinates as well.
            if (!(uv.x >= 0 && uv.y >= 0 && uv.x < sw && uv.y < sh)) continue;
            Premultiplied c;
            if (smoothing) {
                const double fu = uv.x - 0.5, fv = uv.y - 0.5;
                const int32_t u0 = int32_t(std::floor(fu)), v0 = int32_t(std::floor(fv));
                const float tu = float(fu - u0), tv = float(fv - v0);
                // Mixing premultiplied values keeps the colour of clear neighbours from bleeding
                // in. At scale 4, pixel 9 maps to 2.375, so fu is 1.875 and texels 1 and 2 weigh
                // 0.125 and 0.875.
                c = (texel(u0, v0) * (1 - tu) + texel(u0 + 1, v0) * tu) * (1 - tv) +
                    (texel(u0, v0 + 1) * (1 - tu) + texel(u0 + 1, v0 + 1) * tu) * tv;
            } else {
                c = texel(int32_t(uv.x), int32_t(uv.y));
            }
            at(x, y) = opaque(over(c, at(x, y)));
        }
    }
}

void BitmapData::setPixels(const geom::Rectangle& rect, utils::ByteArray* input) {
    if (!input) throw TypeError("Parameter inputByteArray must be non-null.", 2007);
    checkLive();
    const Span s = clip(rect);
    for (int32_t y = s.y0; y < s.y1; ++y) {
        // Reading starts at the input's current position and takes one value per pixel inside the
        // picture, row by row. Pixels cut off by clipping consume no input.
        for (int32_t x = s.x0; x < s.x1; ++x) at(x, y) = opaque(input->readUnsignedInt());
    }
}

Ref<utils::ByteArray> BitmapData::getPixels(const geom::Rectangle& rect) const {
    auto bytes = make<utils::ByteArray>();
    for (uint32_t p : getVector(rect)) bytes->writeUnsignedInt(p);
    // Rewound so that the result can be read from its start, for instance by setPixels() with the
    // same rectangle.
    bytes->setPosition(0);
    return bytes;
}

void BitmapData::setVector(const geom::Rectangle& rect, std::span<const uint32_t> input) {
    checkLive();
    const Span s = clip(rect);
    // The length is compared with the clipped area and before any write, so a short input changes
    // nothing. Surplus values are ignored.
    if (input.size() < size_t(s.x1 - s.x0) * size_t(s.y1 - s.y0)) {
        throw RangeError("The vector is shorter than the rectangle.");
    }
    // Row by row: a transparent picture takes each row as one copy.
    const size_t across = size_t(s.x1 - s.x0);
    // With no columns, s.x0 may equal the width, and taking the address of that pixel would step
    // outside the row.
    if (across == 0) return;
    const uint32_t* from = input.data();
    for (int32_t y = s.y0; y < s.y1; ++y, from += across) {
        uint32_t* row = &at(s.x0, y);
        if (mTransparent) {
            std::copy(from, from + across, row);
        } else {
            for (size_t x = 0; x < across; ++x) row[x] = from[x] | 0xFF000000u;
        }
    }
}

std::vector<uint32_t> BitmapData::getVector(const geom::Rectangle& rect) const {
    checkLive();
    const Span s = clip(rect);
    std::vector<uint32_t> out;
    if (s.empty()) return out;
    out.reserve(size_t(s.x1 - s.x0) * size_t(s.y1 - s.y0));
    for (int32_t y = s.y0; y < s.y1; ++y) {
        const uint32_t* row = &mPixels[size_t(y) * size_t(mWidth)];
        // s.x1 is an exclusive end, so it may equal the width and point just past the row.
        out.insert(out.end(), row + s.x0, row + s.x1);
    }
    return out;
}

Ref<BitmapData> BitmapData::clone() const {
    checkLive();
    auto copy = make<BitmapData>(mWidth, mHeight, mTransparent, 0);
    copy->mPixels = mPixels;
    return copy;
}

void BitmapData::dispose() {
    mDisposed = true;
    // Assigning an empty container, unlike clear() on a vector, also lets the memory go. The size
    // fields stay, so pixel access has to pass checkLive() first.
    mPixels = decltype(mPixels)();
}

}  // namespace platform::display
