#pragma once

#include <optional>

#include "engine/textures/Texture.h"
#include "platform/geom/Matrix.h"

namespace engine::textures {

// A rectangular region of another texture (itself possibly a sub-texture), optionally with a
// frame (the region is the trimmed part of a larger picture) and stored rotated by 90 degrees.
// The GPU texture, format, alpha form, scale and repeat are the parent's, so all regions of one
// atlas share one base.
class SubTexture : public Texture {
public:
    // region and frame in points; no region means the whole parent. The parent is disposed with
    // the sub-texture only when it is owned.
    SubTexture(Texture* parentTexture, std::optional<platform::geom::Rectangle> region,
               bool ownsParent = false,
               std::optional<platform::geom::Rectangle> frame = std::nullopt, bool rotated = false);
    PLATFORM_CLASS_NAME("engine.textures::SubTexture")

    void dispose() override;
    // ArgumentError "Textures with a frame can only be used on quads" for a frame and a count
    // other than 4 (raised after the texture coordinates were mapped).
    void adjustVertexData(utils::VertexData& vertexData, int vertexID, int count) override;
    void adjustTexCoords(std::span<double> texCoords, int startIndex = 0, int stride = 0,
                         int count = -1) override;
    std::optional<platform::geom::Rectangle> frame() const override { return mFrame; }
    bool repeat() const override;
    double width() const override { return mWidth; }
    double height() const override { return mHeight; }
    double nativeWidth() const override { return mWidth * scale(); }
    double nativeHeight() const override { return mHeight * scale(); }
    double scale() const override;
    platform::gpu::textures::TextureBase* base() const override;
    ConcreteTexture* root() const override;
    const std::string& format() const override;
    bool mipMapping() const override;
    bool premultipliedAlpha() const override;

    Texture* parent() const { return mParent.get(); }
    bool ownsParent() const { return mOwnsParent; }
    bool rotated() const { return mRotated; }
    // The region in the parent's unit texture coordinates.
    platform::geom::Rectangle clipping() const;
    // Maps this texture's unit square onto the parent's texture coordinates.
    const platform::geom::Matrix& transformationMatrix() const { return mTransformationMatrix; }

private:
    platform::Ref<Texture> mParent;
    bool mOwnsParent;
    std::optional<platform::geom::Rectangle> mFrame;
    bool mRotated;
    double mWidth;
    double mHeight;
    platform::geom::Matrix mTransformationMatrix;
};

}  // namespace engine::textures
