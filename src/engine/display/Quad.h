#pragma once

#include <cstdint>
#include <span>

#include "engine/display/DisplayObject.h"
#include "engine/utils/VertexData.h"

namespace engine::textures {
class Texture;
}

namespace engine::display {

// A rectangle of four vertices, each with its own colour and alpha: 0 top left, 1 top right,
// 2 bottom left, 3 bottom right. It draws nothing itself: it hands itself to the render
// support's current batch, which copies its vertices. `tinted` tells the batch whether the
// vertex colours matter at all, so that untinted quads take the cheaper program.
class Quad : public DisplayObject {
public:
    // ArgumentError "Invalid size: width and height must not be zero"; negative sizes extend
    // the quad to the left or upwards.
    Quad(double width, double height, uint32_t color = 0xFFFFFF, bool premultipliedAlpha = true);
    PLATFORM_CLASS_NAME("engine.display::Quad")

    platform::geom::Rectangle getBounds(
        const DisplayObject* targetSpace,
        platform::geom::Rectangle* resultRect = nullptr) const override;
    void render(core::RenderSupport& support, double parentAlpha) override;
    // Counts as tinted while below 1; the vertex alphas are not touched.
    void setAlpha(double value) override;

    uint32_t getVertexColor(int vertexID) const;
    void setVertexColor(int vertexID, uint32_t color);
    double getVertexAlpha(int vertexID) const;
    void setVertexAlpha(int vertexID, double alpha);
    // The colour of vertex 0; writing colours all four.
    uint32_t color() const;
    void setColor(uint32_t value);

    // What the quad draws, in its own space: the four vertices as the batches take them
    // (texture-adjusted for an image), eight values each. See DrawnQuad.h for what is read
    // from them.
    virtual std::span<const double> drawnVertices() const;
    // The texture those vertices sample (none for a plain quad).
    virtual textures::Texture* drawnTexture() const { return nullptr; }
    // Whether every pixel it fills comes out opaque at alpha 1: its vertex alphas, and the
    // texels it samples in their current content.
    virtual bool drawsOpaque() const;
    // The four vertices as the batches take them, positions through matrix when given.
    void copyVertexDataTo(utils::VertexData& targetData, int targetVertexID = 0);
    void copyVertexDataTransformedTo(utils::VertexData& targetData, int targetVertexID = 0,
                                     const platform::geom::Matrix* matrix = nullptr);
    bool tinted() const { return mTinted; }
    bool premultipliedAlpha() const { return mVertexData.premultipliedAlpha(); }

protected:
    // Called after every change of the vertex data.
    virtual void onVertexDataChanged() {}
    void setVertexPositions(double width, double height);

    bool mTinted;
    utils::VertexData mVertexData;
};

}  // namespace engine::display
