#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/display/RasterTarget.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform::utils {
class ByteArray;
}

namespace platform::display {

class DisplayObject;

// The allocator of a picture's pixels: a new pixel is left uninitialised (every constructor of a
// picture writes them all). Being the pictures' own type, the vector's members are compiled only
// by the picture's source, which the sanitizer build optimises: with the standard allocator the
// program kept another source's unoptimised copy, which zeroed and filled a picture one pixel
// at a time.
template <typename T>
struct PixelAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = PixelAllocator<U>;
    };
    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A picture in memory: 32-bit 0xAARRGGBB pixels with straight (not premultiplied) alpha, row by
// row from the top. An opaque picture (transparent false) keeps every alpha at 0xFF. Rectangles
// select the pixels whose centres they contain; reads outside the picture give 0 and writes
// outside it are dropped. After dispose() every use throws ArgumentError "Invalid BitmapData.".
class BitmapData : public Object {
public:
    // Sides from 1 to MAX_SIDE pixels, else ArgumentError "Invalid BitmapData.".
    static constexpr int32_t MAX_SIDE = 16384;

    BitmapData(int32_t width, int32_t height, bool transparent = true,
               uint32_t fillColor = 0xFFFFFFFF);
    PLATFORM_CLASS_NAME("platform.display::BitmapData")

    int32_t width() const;
    int32_t height() const;
    bool transparent() const;
    geom::Rectangle rect() const;

    // 0xRRGGBB of the pixel, without alpha.
    uint32_t getPixel(int32_t x, int32_t y) const;
    uint32_t getPixel32(int32_t x, int32_t y) const;
    // Keeps the pixel's alpha.
    void setPixel(int32_t x, int32_t y, uint32_t color);
    void setPixel32(int32_t x, int32_t y, uint32_t color);

    void fillRect(const geom::Rectangle& rect, uint32_t color);
    // Copies the pixels of sourceRect so that its top left lands on destPoint. Without
    // mergeAlpha the pixels replace those below them; with it they are laid over them.
    void copyPixels(const BitmapData* source, const geom::Rectangle& sourceRect,
                    const geom::Point& destPoint, bool mergeAlpha = false);
    // Draws source through matrix (identity when null) over this picture, limited to clipRect;
    // with smoothing the source is sampled bilinearly, else the nearest pixel is taken.
    void draw(const BitmapData* source, const geom::Matrix* matrix = nullptr,
              const geom::Rectangle* clipRect = nullptr, bool smoothing = false);
    // Draws a native display object (a Shape, a TextField...) in its own coordinates, through
    // the scale and translation of matrix, over this picture, limited to clipRect.
    void draw(const DisplayObject* source, const geom::Matrix* matrix = nullptr,
              const geom::Rectangle* clipRect = nullptr, bool smoothing = false);

    // The pixels of rect, row by row, read as unsigned ints from the array's position (in its
    // byte order); EOFError when the array runs out.
    void setPixels(const geom::Rectangle& rect, utils::ByteArray* inputByteArray);
    // The pixels of rect (clipped to the picture) as big-endian unsigned ints.
    Ref<utils::ByteArray> getPixels(const geom::Rectangle& rect) const;
    void setVector(const geom::Rectangle& rect, std::span<const uint32_t> inputVector);
    std::vector<uint32_t> getVector(const geom::Rectangle& rect) const;

    Ref<BitmapData> clone() const;
    // Frees the pixels; safe to call twice.
    void dispose();
    bool disposed() const { return mDisposed; }

    // All pixels, row by row (for uploads to the GPU).
    std::span<const uint32_t> pixels() const;
    // The pixels as a target that shapes and text rasterise into.
    RasterTarget raster();

private:
    struct Span {
        int32_t x0, y0, x1, y1;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    void checkLive() const;
    // The pixels whose centres lie in rect, clipped to the picture.
    Span clip(const geom::Rectangle& rect) const;
    uint32_t opaque(uint32_t color) const { return mTransparent ? color : color | 0xFF000000u; }
    uint32_t& at(int32_t x, int32_t y) { return mPixels[size_t(y) * size_t(mWidth) + size_t(x)]; }

    int32_t mWidth;
    int32_t mHeight;
    bool mTransparent;
    bool mDisposed = false;
    std::vector<uint32_t, PixelAllocator<uint32_t>> mPixels;
};

}  // namespace platform::display
