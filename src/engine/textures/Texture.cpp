/*
 * Creates textures from sizes, bitmaps, colours, CTF files or regions of other textures. Bitmaps
 * and colours go through empty(), which picks the kind of GPU texture and, where it had to pad,
 * wraps it in a sub-texture of the requested size; the content is then put into the root. CTF
 * files build their texture directly from the header. Textures with GPU storage get a restore
 * callback that brings their content back, while fromTexture() just refers to its parent. The
 * callers need a current context, except for fromTexture().
 */
#include "engine/textures/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/errors/MissingContextError.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/CtfData.h"
#include "engine/textures/SubTexture.h"
#include "engine/textures/TextureOptions.h"
#include "engine/utils/getNextPowerOfTwo.h"
#include "platform/Error.h"
#include "platform/FunctionObject.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuContextProfile.h"
#include "platform/gpu/textures/CtfFile.h"
#include "platform/gpu/textures/RectangleTexture.h"
#include "platform/gpu/textures/Texture.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/getQualifiedClassName.h"

namespace engine::textures {

using platform::Ref;
using platform::geom::Rectangle;

namespace {

platform::gpu::GpuContext& textureRequireContext() {
    platform::gpu::GpuContext* context = core::Engine::currentContext();
    if (!context) throw errors::MissingContextError();
    return *context;
}

// Points times scale, truncated to whole pixels. A product that misses a whole number only by
// rounding (a 29-pixel picture at scale 1.1 gives 28.999999999999996) counts as that number,
// so that a picture always fits the texture made for it.
int32_t toPixels(double points, double scale) {
    const double pixels = points * scale;
    const double nearest = std::round(pixels);
    // The tolerance grows with values above 1, as the rounding error of a double does; 28.5 is far
    // outside it and becomes 28.
    if (std::abs(pixels - nearest) < 1e-9 * std::max(1.0, nearest)) {
        return static_cast<int32_t>(nearest);
    }
    return static_cast<int32_t>(pixels);
}

}  // namespace

const std::string& Texture::format() const {
    // Static because a reference is returned, which has to outlive the call.
    static const std::string bgra = "bgra";
    return bgra;
}

Ref<Texture> Texture::empty(double width, double height, bool premultipliedAlpha, bool mipMapping,
                            bool optimizeForRenderToTexture, double scale, std::string_view format,
                            bool repeat) {
    // Has to come before the sizes, which are computed in pixels with this scale.
    if (scale <= 0) scale = core::Engine::currentContentScaleFactor();
    platform::gpu::GpuContext& context = textureRequireContext();
    const int32_t origWidth = toPixels(width, scale);
    const int32_t origHeight = toPixels(height, scale);
    const int32_t potWidth = utils::getNextPowerOfTwo(origWidth);
    const int32_t potHeight = utils::getNextPowerOfTwo(origHeight);
    const bool isPot = potWidth == origWidth && potHeight == origHeight;
    // A rectangle texture takes the exact size but has neither mip levels nor repeat, and is not
    // used for compressed formats. Any of these conditions failing leads to a texture padded to
    // powers of two.
    const bool useRectTexture = !mipMapping && !repeat &&
                                core::Engine::current()->profile() !=
                                    platform::gpu::GpuContextProfile::BASELINE_CONSTRAINED &&
                                context.offers("createRectangleTexture") &&
                                format.find("compressed") == std::string_view::npos;

    Ref<platform::gpu::textures::TextureBase> base;
    int32_t nativeWidth, nativeHeight;
    if (useRectTexture) {
        base = context.createRectangleTexture(origWidth, origHeight, format,
                                              optimizeForRenderToTexture);
        nativeWidth = origWidth;
        nativeHeight = origHeight;
    } else {
        base = context.createTexture(potWidth, potHeight, format, optimizeForRenderToTexture, 0);
        nativeWidth = potWidth;
        nativeHeight = potHeight;
    }

    auto concrete = platform::make<ConcreteTexture>(base, std::string(format), nativeWidth,
                                                    nativeHeight, mipMapping, premultipliedAlpha,
                                                    optimizeForRenderToTexture, scale, repeat);
    // An empty texture has no source to upload again, so clearing is its default restore. The
    // factories below replace this callback with one that brings back their own content. The
    // binding is weak because the texture itself holds the callback.
    concrete->setOnRestore(platform::Function::weak(concrete.get(), &ConcreteTexture::clear));

    // A padded texture is hidden behind its region: 100 x 60 at scale 2 needs 200 x 120 pixels,
    // gets 256 x 128, and the sub-texture shows the requested 100 x 60 points. It owns the
    // concrete texture, so disposing the returned one releases both.
    if (isPot || useRectTexture) return concrete;
    return platform::make<SubTexture>(concrete, Rectangle(0, 0, width, height), true);
}

Ref<Texture> Texture::fromBitmapData(platform::display::BitmapData* data, bool generateMipMaps,
                                     bool optimizeForRenderToTexture, double scale,
                                     std::string_view format, bool repeat) {
    if (!data) throw platform::NullReferenceError();
    // The size is turned into points because empty() multiplies by the scale again, arriving at
    // the bitmap's own pixels.
    Ref<Texture> texture =
        empty(data->width() / scale, data->height() / scale, true, generateMipMaps,
              optimizeForRenderToTexture, scale, format, repeat);
    // The result may be a sub-texture over a padded texture; the pixels and the restore callback
    // belong to the root in both cases.
    ConcreteTexture* root = texture->root();
    root->uploadBitmapData(data);
    // The callback lives in the root, so the root outlives every call of it.
    Ref<platform::display::BitmapData> picture(data);
    // Takes the place of the clearing callback from empty(). It keeps a reference to the bitmap
    // and no copy, so the bitmap stays in memory as long as the callback does, and later changes
    // to it would appear after a restore.
    root->setOnRestore([root, picture] { root->uploadBitmapData(picture); });
    return texture;
}

Ref<Texture> Texture::fromBitmap(platform::display::Bitmap* bitmap, bool generateMipMaps,
                                 bool optimizeForRenderToTexture, double scale,
                                 std::string_view format, bool repeat) {
    if (!bitmap) throw platform::NullReferenceError();
    // A bitmap without data ends in the null check of fromBitmapData().
    return fromBitmapData(bitmap->bitmapData(), generateMipMaps, optimizeForRenderToTexture, scale,
                          format, repeat);
}

Ref<Texture> Texture::fromCtfData(platform::utils::ByteArray* data, double scale, bool useMipMaps,
                                  platform::Function async, bool repeat, int32_t rowsDrawn) {
    // Asked for first, so a missing context is reported before any problem with the data.
    platform::gpu::GpuContext& context = textureRequireContext();
    const auto header = platform::make<CtfData>(data);
    // The whole file is checked before a GPU texture of the size its header claims is made.
    platform::gpu::textures::CtfFile(data->bytes());
    // One row more than the pictures reach: a smoothed sample at a picture's lower edge reads
    // the row below it, which clamping would otherwise replace by the edge's own. Whole rows
    // of 4 x 4 blocks, so that a compressed file is cut between blocks.
    const int32_t rows =
        rowsDrawn > 0 && header->numTextures() == 1 && !repeat
            ? int32_t(std::min<int64_t>(header->height(), (int64_t(rowsDrawn) + 4) / 4 * 4))
            : header->height();
    // With rowsDrawn 99 the sum is 103, which rounds down to 100 rows; with 100 it is 104. The
    // 64-bit sum keeps a very large rowsDrawn from overflowing. If the cut would not be shorter
    // than the file, an ordinary full texture is made. The concrete texture gets the cut height as
    // its native height, and mip mapping is on only if the file has more than one texture.
    auto concrete = platform::make<ConcreteTexture>(
        rows < header->height()
            ? context.createTopRowsTexture(header->width(), rows, header->format())
            : context.createTexture(header->width(), header->height(), header->format(), false, 0),
        header->format(), header->width(), rows, useMipMaps && header->numTextures() > 1, false,
        false, scale, repeat);
    // The GPU texture exists by now and the caller has not received it, so a failed upload has to
    // dispose it here before the error goes on.
    try {
        concrete->uploadCtfData(data, 0, platform::functionValue(async));
    } catch (...) {
        concrete->dispose();
        throw;
    }
    ConcreteTexture* root = concrete.get();
    const Ref<platform::utils::ByteArray> bytes(data);
    // The restore uploads the same bytes again but does not pass the async function, which belongs
    // to the first upload. The file stays referenced for this, so its bytes must remain unchanged
    // while the texture is in use.
    root->setOnRestore([root, bytes] { root->uploadCtfData(bytes, 0); });
    return concrete;
}

Ref<Texture> Texture::fromColor(double width, double height, uint32_t color,
                                bool optimizeForRenderToTexture, double scale,
                                std::string_view format) {
    Ref<Texture> texture =
        empty(width, height, true, false, optimizeForRenderToTexture, scale, format, false);
    ConcreteTexture* root = texture->root();
    // The top 8 bits are the opacity: 0x80FF0000 gives 128 / 255, about 0.5, while a plain
    // 0xFF0000 gives 0 and so a fully transparent texture.
    const double alpha = (color >> 24) / 255.0;
    root->clear(color, alpha);
    root->setOnRestore([root, color, alpha] { root->clear(color, alpha); });
    return texture;
}

Ref<Texture> Texture::fromTexture(Texture* texture, std::optional<Rectangle> region,
                                  std::optional<Rectangle> frame, bool rotated) {
    // The parent is not owned: disposing one region leaves the atlas usable for the others. A null
    // texture is rejected by the constructor of SubTexture.
    return platform::make<SubTexture>(texture, region, false, frame, rotated);
}

Ref<Texture> Texture::fromData(const platform::Value& data, const TextureOptions* options) {
    // Declared outside the block so that the default options live until the function returns, as
    // options is a plain pointer to them.
    Ref<TextureOptions> defaults;
    if (!options) {
        defaults = platform::make<TextureOptions>(1.0, false, "bgra", false);
        options = defaults.get();
    }
    platform::Object* object = data.asObject();
    if (auto* bitmap = dynamic_cast<platform::display::Bitmap*>(object)) {
        // Unwrapped first so that both kinds of picture share the branch below. A bitmap without
        // data gives null here, matches neither cast and ends in the ArgumentError.
        object = bitmap->bitmapData();
    }
    if (auto* bitmapData = dynamic_cast<platform::display::BitmapData*>(object)) {
        return fromBitmapData(bitmapData, options->mipMapping(),
                              options->optimizeForRenderToTexture(), options->scale(),
                              options->format(), options->repeat());
    }
    // The format option is not passed, since a CTF file names its own in the header; onReady is
    // passed on as the async function of the upload.
    if (auto* bytes = dynamic_cast<platform::utils::ByteArray*>(object)) {
        return fromCtfData(bytes, options->scale(), options->mipMapping(), options->onReady(),
                           options->repeat());
    }
    // Names the type of the value as it was handed in, not of the object unwrapped from a bitmap.
    throw platform::ArgumentError("Unsupported 'data' type: " +
                                  platform::utils::getQualifiedClassName(data));
}

}  // namespace engine::textures
