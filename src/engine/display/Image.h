#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/display/Quad.h"
#include "engine/textures/Texture.h"

namespace platform::display {
class Bitmap;
}

namespace engine::display {

// A quad that shows a texture, sized to the texture's frame, smoothing "bilinear", untinted.
// The vertices the batches copy are the quad's own after the texture has adjusted them (frame
// offsets, coordinates inside the root texture); that adjustment is cached and redone only
// after a change. The cache lives inside the image itself: every frame reads it for every
// image, and a separate block on the heap costs a cache miss each time. Final: containers and
// batches take images by a path of their own that reads these caches directly.
class Image final : public Quad {
public:
    // ArgumentError "Texture cannot be null".
    explicit Image(textures::Texture* texture);
    PLATFORM_CLASS_NAME("engine.display::Image")

    // An image of a new texture of the bitmap's picture ("bgra", not repeating).
    static platform::Ref<Image> fromBitmap(platform::display::Bitmap* bitmap,
                                           bool generateMipMaps = true, double scale = 1);

    void render(core::RenderSupport& support, double parentAlpha) override;
    std::span<const double> drawnVertices() const override;
    textures::Texture* drawnTexture() const override { return mTexture.get(); }
    // Kept until the vertices, the texture or the GPU texture's content change.
    bool drawsOpaque() const override;
    // x, y, u, v of the four drawn vertices while every drawn colour and alpha is exactly 1
    // (what a batch copies of an untinted image: two cache lines instead of four), else null.
    const double* whiteDrawnVertices() const {
        if (mVertexDataCacheInvalid) refreshVertexDataCache();
        return mDrawnWhite ? mDrawnPositionsAndTexCoords.data() : nullptr;
    }

    // The rectangle the drawn vertices fill through matrix, when upright
    // (drawn_quad::uprightArea).
    bool drawnArea(const platform::geom::Matrix& matrix, platform::geom::Rectangle& area) const;

    // Back to the current texture's frame size; colours and texture coordinates stay.
    void readjustSize();
    void setTexCoords(int vertexID, const platform::geom::Point& coords);
    void setTexCoordsTo(int vertexID, double u, double v);
    // The coordinates as set, not as adjusted by the texture.
    platform::geom::Point getTexCoords(int vertexID,
                                       platform::geom::Point* resultPoint = nullptr) const;

    textures::Texture* texture() const { return mTexture.get(); }
    // Keeps the image's size (see readjustSize). ArgumentError "Texture cannot be null".
    void setTexture(textures::Texture* value);
    const std::string& smoothing() const { return mSmoothing; }
    // "none", "bilinear" or "trilinear"; ArgumentError "Invalid smoothing mode: " otherwise.
    void setSmoothing(std::string_view value);

protected:
    void onVertexDataChanged() override {
        mVertexDataCacheInvalid = true;
        mOpaque = -1;
    }

private:
    void refreshVertexDataCache() const;

    // In the order a frame reads them.
    platform::Ref<textures::Texture> mTexture;
    mutable bool mVertexDataCacheInvalid = true;
    // Every drawn colour and alpha is exactly 1.
    mutable bool mDrawnWhite = false;
    // -1 unknown, else whether it draws opaque while the GPU texture's content is mOpaqueVersion.
    mutable int8_t mOpaque = -1;
    mutable uint32_t mOpaqueVersion = 0;
    std::string mSmoothing;
    mutable std::array<double, 4 * 4> mDrawnPositionsAndTexCoords{};
    mutable std::array<double, 4 * utils::VertexData::ELEMENTS_PER_VERTEX> mVertexDataCache{};
};

}  // namespace engine::display
