#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/textures/Texture.h"
#include "engine/utils/VertexData.h"

namespace platform::display {
class GpuStage;
}
namespace platform::gpu {
class GpuContext;
class GpuIndexBuffer;
class GpuProgram;
class GpuVertexBuffer;
}  // namespace platform::gpu

namespace engine::display {

class Image;
class Quad;

// Up to 16383 quads that share one texture (or none), smoothing, blend mode, tint state and
// alpha form, drawn with one draw call. The render support fills its batches each frame; a
// subtree can be compiled into batches once; a batch filled by hand is a display object too.
// Capacity grows by doubling and survives reset(), so a batch reused every frame allocates
// nothing once warm.
class QuadBatch : public DisplayObject {
public:
    static constexpr int32_t MAX_NUM_QUADS = 16383;
    static constexpr const char* QUAD_PROGRAM_NAME = "QB_q";
    // Draws a batch may be split into by how its quads are sampled.
    static constexpr int MAX_RUNS = 8;
    static constexpr int32_t QUADS_PER_DRAW = 170;

    // The program texts: positions through vc1..vc4; an untextured quad outputs its colour times
    // vc0, a tinted textured one the sample times that colour, an untinted one the sample alone.
    // "<???>" stands for the texture's sampling options.
    static constexpr const char* QUAD_VERTEX_SHADER = "m44 op, va0, vc1 \nmul v0, va1, vc0 \n";
    static constexpr const char* QUAD_FRAGMENT_SHADER = "mov oc, v0       \n";
    static constexpr const char* IMAGE_TINTED_VERTEX_SHADER =
        "m44 op, va0, vc1 \nmul v0, va1, vc0 \nmov v1, va2      \n";
    static constexpr const char* IMAGE_TINTED_FRAGMENT_SHADER =
        "tex ft1,  v1, fs0 <???> \nmul  oc, ft1,  v0       \n";
    static constexpr const char* IMAGE_VERTEX_SHADER = "m44 op, va0, vc1 \nmov v1, va2      \n";
    static constexpr const char* IMAGE_FRAGMENT_SHADER = "tex  oc,  v1, fs0 <???> \n";

    QuadBatch();
    ~QuadBatch() override;
    PLATFORM_CLASS_NAME("engine.display::QuadBatch")

    // Releases the GPU buffers and the vertices.
    void dispose() override;
    platform::geom::Rectangle getBounds(
        const DisplayObject* targetSpace,
        platform::geom::Rectangle* resultRect = nullptr) const override;
    void render(core::RenderSupport& support, double parentAlpha) override;

    // A copy holding exactly its quads, without GPU buffers or placement.
    platform::Ref<QuadBatch> clone() const;
    // Draws every quad with one draw call: the batch's own blend mode unless one is given.
    // Needs a context (MissingContextError).
    void renderCustom(const platform::geom::Matrix& mvpMatrix, double parentAlpha = 1.0,
                      std::string_view blendMode = {});
    // Empties the batch; capacity and buffers stay, the next quad sets the state anew.
    void reset();
    // Exchanges the memory the vertices and the prepared upload live in with another empty
    // batch's blocks of the same sizes, whose values neither needs (nothing when a size
    // differs): memory that was just written is still in the processor's caches.
    void swapMemory(QuadBatch& other);
    void addImage(Image& image, double parentAlpha = 1.0,
                  const platform::geom::Matrix* modelViewMatrix = nullptr,
                  std::string_view blendMode = {});
    // Positions go through modelViewMatrix, or through the quad's own placement without one;
    // the alpha is the quad's times parentAlpha. A quad of the other alpha form is converted.
    // RangeError beyond MAX_NUM_QUADS, leaving the quads as they were.
    void addQuad(Quad& quad, double parentAlpha = 1.0, textures::Texture* texture = nullptr,
                 std::string_view smoothing = {},
                 const platform::geom::Matrix* modelViewMatrix = nullptr,
                 std::string_view blendMode = {});
    // addQuad of an image through modelViewMatrix under blendMode, done only when it changes
    // nothing but the quad's vertices (the batch already holds untinted quads of the image's
    // state, its GPU texture included, and has room, the image is untinted and white, parentAlpha
    // is 1) and reads of the image just its positions and texture coordinates. False leaves
    // everything as it was.
    bool addWhiteImage(const Image& image, double parentAlpha,
                       const platform::geom::Matrix& modelViewMatrix, std::string_view blendMode);
    // Converts the quads added since the last call into the upload's form and tests them for
    // the draw through mvpMatrix onto the current target, while their vertices are still in
    // the processor's caches; a draw through the same matrix onto a target of the same size
    // takes these answers, any other does the work anew. Untinted textured batches only.
    void prepareUpload(const platform::geom::Matrix& mvpMatrix);
    // The quads, from the first, that prepareUpload has done.
    int32_t preparedQuads() const { return mPrepared; }
    void addQuadBatch(QuadBatch& quadBatch, double parentAlpha = 1.0,
                      const platform::geom::Matrix* modelViewMatrix = nullptr,
                      std::string_view blendMode = {});
    // Whether numQuads quads of that state must go into another batch: when they would not fit,
    // or texture (its GPU texture and repeat), smoothing, tint, blend mode or alpha form
    // differ. An empty batch takes anything.
    bool isStateChange(bool tinted, double parentAlpha, textures::Texture* texture,
                       std::string_view smoothing, std::string_view blendMode, int numQuads = 1,
                       bool premultipliedAlpha = true) const;
    void transformQuad(int quadID, const platform::geom::Matrix& matrix);
    uint32_t getVertexColor(int quadID, int vertexID) const;
    void setVertexColor(int quadID, int vertexID, uint32_t color);
    double getVertexAlpha(int quadID, int vertexID) const;
    void setVertexAlpha(int quadID, int vertexID, double alpha);
    uint32_t getQuadColor(int quadID) const;
    void setQuadColor(int quadID, uint32_t color);
    double getQuadAlpha(int quadID) const;
    void setQuadAlpha(int quadID, double alpha);
    platform::geom::Rectangle getQuadBounds(
        int quadID, const platform::geom::Matrix* transformationMatrix = nullptr,
        platform::geom::Rectangle* resultRect = nullptr) const;

    int32_t numQuads() const { return mNumQuads; }
    // The quads' vertices in the batch's space, as they are drawn (read them, do not keep them).
    const utils::VertexData& vertexData() const { return mVertexData; }
    bool tinted() const { return mTinted; }
    // Whether every quad is opaque (its vertex alphas, and the texels it samples in the
    // texture's current content), so that the batch is drawn without blending under the normal
    // blend mode; and whether the last draw was.
    bool opaque() const;
    // The same for one quad.
    bool opaqueQuad(int32_t quadID) const;
    bool drawnOpaque() const { return mDrawnOpaque; }
    textures::Texture* texture() const { return mTexture.get(); }
    // Empty while untextured.
    const std::string& smoothing() const { return mSmoothing; }
    bool premultipliedAlpha() const { return mVertexData.premultipliedAlpha(); }
    // When true, render() merges the batch into the support's batching instead of drawing it.
    bool batchable() const { return mBatchable; }
    void setBatchable(bool value) { mBatchable = value; }
    int32_t capacity() const { return mVertexData.numVertices() / 4; }
    // At most MAX_NUM_QUADS; quads beyond a smaller capacity are dropped. Error "Capacity must
    // be > 0" for 0.
    void setCapacity(int32_t value);

    // Fills quadBatches with batches that draw the object's subtree in its own space (its own
    // placement, alpha and filter are left to whoever draws the batches). Batches already in
    // the vector are reused; surplus ones are disposed. The filters of the subtree are baked
    // in: the textures made for them are appended to madeTextures, which the caller disposes
    // once it no longer draws the batches.
    static void compile(DisplayObject& object, std::vector<platform::Ref<QuadBatch>>& quadBatches,
                        std::vector<platform::Ref<textures::Texture>>* madeTextures = nullptr);
    // The name a textured program of that state is registered under: "QB_i." and the state's
    // flags in hexadecimal.
    static const std::string& getImageProgramName(bool tinted, bool mipMap = true,
                                                  bool repeat = false,
                                                  std::string_view format = "bgra",
                                                  std::string_view smoothing = "bilinear");

protected:
    void onVertexDataChanged() {
        mSyncRequired = true;
        mPrepared = 0;
    }

    utils::VertexData mVertexData;

private:
    struct PixelGrid;
    // What the answers of a pixel test depend on: the draw's matrix, the target's size and the
    // texels of the texture's root (zero when not tested).
    using GridKey = std::array<double, 10>;
    static GridKey gridKey(const PixelGrid& grid);
    // The test of this batch's quads for a draw through mvpMatrix onto the context's target;
    // testPixels tells whether its texture is tested at all.
    PixelGrid pixelGrid(const platform::geom::Matrix& mvpMatrix,
                        const platform::gpu::GpuContext& context, bool& testPixels) const;
    // The upload's floats (compact form or full) and, with a grid, the pixel test's answers of
    // quads first ... end - 1.
    void convertQuads(int32_t first, int32_t end, bool compact, const PixelGrid* grid,
                      float* target, uint8_t* onPixels) const;

    static int compileObject(DisplayObject& object,
                             std::vector<platform::Ref<QuadBatch>>& quadBatches, int quadBatchID,
                             const platform::geom::Matrix& transformationMatrix, double alpha = 1.0,
                             std::string_view blendMode = {}, bool ignoreCurrentFilter = false,
                             std::vector<platform::Ref<textures::Texture>>* madeTextures = nullptr);
    void onContextCreated();
    void expand();
    void destroyBuffers();
    // Uploads the quads in use, in the compact form (positions and texture coordinates, all an
    // untinted textured program reads) or in the full one, making the buffers it lacks. With a
    // pixel grid, also answers for every quad whether it lies on it (read while the vertices
    // are at hand).
    // The first `prepared` quads are taken from prepareUpload's work.
    void syncBuffers(bool compact, const PixelGrid* grid, int32_t prepared = 0);
    platform::gpu::GpuProgram* getProgram(bool tinted, std::string_view smoothing);
    // Brings vertices copied from data of the other alpha form into this batch's form.
    void convertAlphaForm(int vertexID, int numVertices, bool fromPremultiplied);
    // The texture's content version (0 untextured), which mOpaque was judged against.
    uint32_t contentVersion() const;

    int32_t mNumQuads = 0;
    // Quads 0 ... mPrepared - 1 are in mPreparedUpload (compact form), their pixel-test
    // answers for mPreparedKey in mPreparedOnPixels.
    int32_t mPrepared = 0;
    GridKey mPreparedKey{};
    std::vector<float> mPreparedUpload;
    std::vector<uint8_t> mPreparedOnPixels;
    bool mSyncRequired = false;
    // The form of the last upload, which only the buffer of that form holds.
    bool mUploadedCompact = false;
    bool mBatchable = false;
    bool mTinted = false;
    mutable bool mOpaque = false;
    mutable uint32_t mOpaqueVersion = 0;
    bool mDrawnOpaque = false;
    platform::Ref<textures::Texture> mTexture;
    std::string mSmoothing;
    platform::Ref<platform::gpu::GpuVertexBuffer> mVertexBuffer;
    platform::Ref<platform::gpu::GpuVertexBuffer> mCompactBuffer;
    std::vector<uint16_t> mIndexData;
    platform::Ref<platform::gpu::GpuIndexBuffer> mIndexBuffer;
    platform::WeakRef<platform::display::GpuStage> mGpuStage;
    platform::Function mContextListener;
};

}  // namespace engine::display
