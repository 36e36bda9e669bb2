#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Bitmap;
class BitmapData;
}  // namespace platform::display
namespace platform::gpu::textures {
class TextureBase;
}
namespace platform::utils {
class ByteArray;
}
namespace engine::utils {
class VertexData;
}

namespace engine::textures {

class ConcreteTexture;
class TextureOptions;

// The texture that images, batches and filters show. Two sizes: points, which display objects
// see, and the native size in pixels of the GPU texture (pixels = points x scale). The concrete
// kinds are ConcreteTexture, which owns one GPU texture, and SubTexture, a region of another
// texture. Every texture is made through the factories below.
class Texture : public platform::Object {
public:
    PLATFORM_CLASS_NAME("engine.textures::Texture")

    // The name of the atlas region the texture was cut from (set by the atlas).
    const std::string& name() const { return mName; }
    void setName(std::string value) { mName = std::move(value); }

    virtual void dispose() {}
    // Maps the texture coordinates of `count` vertices from this texture's unit square into the
    // root texture's, and moves the positions of a texture with a frame (then count must be 4).
    virtual void adjustVertexData(utils::VertexData& vertexData, int vertexID, int count) {}
    // Maps `count` (u, v) pairs lying 2 + stride values apart from startIndex on; count -1
    // takes every pair the span holds.
    virtual void adjustTexCoords(std::span<double> texCoords, int startIndex = 0, int stride = 0,
                                 int count = -1) {}
    // The untrimmed size and the offset of the trimmed picture inside it, in points; nothing
    // for a sub-texture without a frame.
    virtual std::optional<platform::geom::Rectangle> frame() const {
        return platform::geom::Rectangle(0, 0, width(), height());
    }
    virtual bool repeat() const { return false; }
    virtual double width() const { return 0.0; }
    virtual double height() const { return 0.0; }
    virtual double nativeWidth() const { return 0.0; }
    virtual double nativeHeight() const { return 0.0; }
    virtual double scale() const { return 1.0; }
    // The GPU texture to sample or to render into.
    virtual platform::gpu::textures::TextureBase* base() const { return nullptr; }
    // The concrete texture at the end of the parent chain.
    virtual ConcreteTexture* root() const { return nullptr; }
    // "bgra", "compressed" or "compressedAlpha".
    virtual const std::string& format() const;
    virtual bool mipMapping() const { return false; }
    virtual bool premultipliedAlpha() const { return false; }

    // A scale not above 0 means the engine's content scale factor. Needs a context
    // (MissingContextError). A rectangle texture is chosen when mip maps and repeat are off,
    // the profile is not "baselineConstrained", the context offers rectangle textures and the
    // format is not compressed; otherwise a power-of-two texture, behind a sub-texture of the
    // requested size when padding was needed.
    static platform::Ref<Texture> empty(double width, double height, bool premultipliedAlpha = true,
                                        bool mipMapping = true,
                                        bool optimizeForRenderToTexture = false, double scale = -1,
                                        std::string_view format = "bgra", bool repeat = false);
    // The picture's size divided by scale, premultiplied; the picture is kept for restoring.
    // NullReferenceError for a null picture.
    static platform::Ref<Texture> fromBitmapData(platform::display::BitmapData* data,
                                                 bool generateMipMaps = true,
                                                 bool optimizeForRenderToTexture = false,
                                                 double scale = 1, std::string_view format = "bgra",
                                                 bool repeat = false);
    // The same for the picture a bitmap shows.
    static platform::Ref<Texture> fromBitmap(platform::display::Bitmap* bitmap,
                                             bool generateMipMaps = true,
                                             bool optimizeForRenderToTexture = false,
                                             double scale = 1, std::string_view format = "bgra",
                                             bool repeat = false);
    // A texture of a compressed texture file's size and format (CtfData reads the header;
    // its errors pass on), mip-mapped when asked and the file has more than one level, not
    // premultiplied. With a callback the upload completes on a later turn and calls it (see
    // ConcreteTexture::uploadCtfData). The whole file is checked before the GPU texture is made
    // (Error "Invalid CTF data: ..."); errors of the upload dispose the texture and pass on.
    // With rowsDrawn above 0 (the pixel rows from the top that its pictures reach), a one-level
    // file that does not repeat is held only as far down as they need (a few rows more, at
    // most the file's height): the texture is that tall, and every upload into it, also one
    // after a release or a lost context, takes the file's top rows alone.
    static platform::Ref<Texture> fromCtfData(platform::utils::ByteArray* data, double scale = 1,
                                              bool useMipMaps = true,
                                              platform::Function async = nullptr,
                                              bool repeat = false, int32_t rowsDrawn = 0);
    // Cleared to the colour 0xAARRGGBB, no mip maps.
    static platform::Ref<Texture> fromColor(double width, double height,
                                            uint32_t color = 0xFFFFFFFF,
                                            bool optimizeForRenderToTexture = false,
                                            double scale = -1, std::string_view format = "bgra");
    // A region of another texture (the whole of it without one), sharing its GPU texture.
    static platform::Ref<Texture> fromTexture(
        Texture* texture, std::optional<platform::geom::Rectangle> region = std::nullopt,
        std::optional<platform::geom::Rectangle> frame = std::nullopt, bool rotated = false);
    // A picture, a bitmap or CTF bytes; options null means scale 1, no mip maps, "bgra", no repeat.
    // ArgumentError "Unsupported 'data' type: " followed by the class name otherwise.
    static platform::Ref<Texture> fromData(const platform::Value& data,
                                           const TextureOptions* options = nullptr);

protected:
    // Only the concrete kinds are made.
    Texture() = default;

private:
    std::string mName;
};

}  // namespace engine::textures
