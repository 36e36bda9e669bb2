#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/filters/FilterArea.h"
#include "engine/utils/VertexData.h"
#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class GpuStage;
}
namespace platform::gpu {
class GpuContext;
class GpuIndexBuffer;
class GpuProgram;
class GpuVertexBuffer;
}  // namespace platform::gpu
namespace engine::core {
class RenderSupport;
}
namespace engine::display {
class DisplayObject;
class QuadBatch;
}  // namespace engine::display
namespace engine::textures {
class Texture;
}

namespace engine::filters {

// The base of the GPU image filters. A filtered object is drawn into an off-screen texture that
// covers its stage bounds plus a margin, one or more fragment-shader passes run over it,
// ping-ponging between two textures, and the last pass draws the result onto the current
// target as one quad, displaced by the offset. The output can instead be baked once into a
// cached batch that later frames draw without running the passes. Filters do not nest.
//
// A subclass passes its number of passes and resolution to the constructor, calls
// createPrograms() at the end of its own constructor (the base cannot reach the override while
// it is being built), overrides createPrograms and activate, and sets the margins its effect
// needs. Its shaders read the quad position from vertexPosAtID (va0), the texture coordinates
// from texCoordsAtID (va1), the matrix from mvpConstantID (vc0-vc3) and the input from
// baseTextureID (fs0); vc4 up and every fragment constant are its own.
class FragmentFilter : public platform::Object {
public:
    // Smallest side of a pass texture, in pixels.
    static constexpr int32_t MIN_TEXTURE_SIZE = FilterArea::MIN_TEXTURE_SIZE;
    // The position through the matrix in vc0-vc3, the texture coordinates passed on; the
    // input sampled there (2D, clamped, bilinear, no mip maps).
    static constexpr const char* STD_VERTEX_SHADER =
        "m44 op, va0, vc0  \n"
        "mov v0, va1       \n";
    static constexpr const char* STD_FRAGMENT_SHADER =
        "tex oc, v0, fs0 <2d, clamp, linear, mipnone>  \n";

    ~FragmentFilter() override;
    PLATFORM_CLASS_NAME("engine.filters::FragmentFilter")

    // Releases the buffers, pass textures and cache; the programs belong to the engine's
    // registry and stay. Harmless twice.
    virtual void dispose();

    // Draws `object` through the filter. The support's model-view matrix holds the object's
    // transformation. Error when the object is not on the stage, MissingContextError without a
    // context, IllegalOperationError while the support draws into a texture (filters do not
    // nest).
    void render(display::DisplayObject& object, core::RenderSupport& support, double parentAlpha);

    // The next render bakes the output; later ones draw the baked batch (which follows the
    // object) until clearCache(). Changes to the object or the filter are not seen meanwhile.
    void cache();
    void clearCache();
    bool isCached() const { return mCache || mCacheRequested; }

    // Pass texture pixels per point, relative to the content scale factor. ArgumentError
    // "Resolution must be > 0" for a value not above 0.
    double resolution() const { return mResolution; }
    void setResolution(double value);
    // A FragmentFilterMode name; any other string draws the output only.
    const std::string& mode() const { return mMode; }
    void setMode(std::string value) { mMode = std::move(value); }
    // Displacement of the output, in points.
    double offsetX() const { return mOffsetX; }
    void setOffsetX(double value) { mOffsetX = value; }
    double offsetY() const { return mOffsetY; }
    void setOffsetY(double value) { mOffsetY = value; }

    // Engine-internal, for flattening: the filtered object's output as a batch in the object's
    // own space. The baked cache when there is one (the filter's); otherwise a batch made for
    // this call, whose texture is appended to `madeTextures` for the caller to dispose once it
    // no longer draws it. Error when the object is not on the stage.
    platform::Ref<display::QuadBatch> compile(
        display::DisplayObject& object,
        std::vector<platform::Ref<textures::Texture>>* madeTextures = nullptr);

protected:
    // Pass textures and blending use premultiplied alpha.
    static constexpr bool PMA = true;

    // ArgumentError "At least one pass is required." below one pass, "Resolution must be > 0"
    // for a resolution not above 0. Needs a current engine (MissingContextError otherwise).
    explicit FragmentFilter(int32_t numPasses = 1, double resolution = 1.0);

    // Creates or looks up the subclass's programs: once built and after every new context.
    // The base throws Error "Method has to be implemented in subclass!".
    virtual void createPrograms();
    // Sets the program and shader constants of a pass, just before its quad is drawn; the
    // matrix, both attributes and the input texture are set. The base throws like
    // createPrograms.
    virtual void activate(int32_t pass, platform::gpu::GpuContext& context,
                          textures::Texture& texture);
    // After each pass's draw.
    virtual void deactivate(int32_t pass, platform::gpu::GpuContext& context,
                            textures::Texture& texture) {}
    // A new program outside the registry; a missing source is the standard one.
    platform::Ref<platform::gpu::GpuProgram> assembleShader(
        std::optional<std::string_view> fragmentShader = std::nullopt,
        std::optional<std::string_view> vertexShader = std::nullopt);

    double marginX() const { return mMarginX; }
    void setMarginX(double value) { mMarginX = value; }
    double marginY() const { return mMarginY; }
    void setMarginY(double value) { mMarginY = value; }
    int32_t numPasses() const { return mNumPasses; }
    void setNumPasses(int32_t value) { mNumPasses = value; }
    int32_t vertexPosAtID() const { return mVertexPosAtID; }
    void setVertexPosAtID(int32_t value) { mVertexPosAtID = value; }
    int32_t texCoordsAtID() const { return mTexCoordsAtID; }
    void setTexCoordsAtID(int32_t value) { mTexCoordsAtID = value; }
    int32_t baseTextureID() const { return mBaseTextureID; }
    void setBaseTextureID(int32_t value) { mBaseTextureID = value; }
    int32_t mvpConstantID() const { return mMvpConstantID; }
    void setMvpConstantID(int32_t value) { mMvpConstantID = value; }

private:
    void onContextCreated();
    platform::Ref<display::QuadBatch> renderPasses(display::DisplayObject& object,
                                                   core::RenderSupport& support, double parentAlpha,
                                                   bool intoCache = false);
    void updateBuffers(platform::gpu::GpuContext& context, const platform::geom::Rectangle& bounds);
    void updatePassTextures(double width, double height, double scale);
    textures::Texture& getPassTexture(int32_t pass);
    // Stage-space bounds of the object grown by the margins, and the texture area around them;
    // false (and nothing to draw) when the bounds are empty.
    bool calculateBounds(display::DisplayObject& object, display::DisplayObject& stage,
                         double scale, bool intersectWithStage,
                         platform::geom::Rectangle& resultRect,
                         platform::geom::Rectangle& resultPotRect);
    void disposePassTextures();
    void disposeCache();
    void stopListening();

    int32_t mVertexPosAtID = 0;
    int32_t mTexCoordsAtID = 1;
    int32_t mBaseTextureID = 0;
    int32_t mMvpConstantID = 0;
    int32_t mNumPasses = 1;
    std::vector<platform::Ref<textures::Texture>> mPassTextures;
    std::string mMode = "replace";
    double mResolution = 1.0;
    double mMarginX = 0.0;
    double mMarginY = 0.0;
    double mOffsetX = 0.0;
    double mOffsetY = 0.0;
    utils::VertexData mVertexData;
    platform::Ref<platform::gpu::GpuVertexBuffer> mVertexBuffer;
    static constexpr std::array<uint16_t, 6> INDEX_DATA = {0, 1, 2, 1, 3, 2};
    platform::Ref<platform::gpu::GpuIndexBuffer> mIndexBuffer;
    bool mCacheRequested = false;
    platform::Ref<display::QuadBatch> mCache;
    platform::geom::Matrix mProjMatrix;
    platform::WeakRef<platform::display::GpuStage> mGpuStage;
    platform::Function mContextListener;
};

}  // namespace engine::filters
