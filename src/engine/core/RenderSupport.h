#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Matrix3D.h"
#include "platform/geom/Rectangle.h"

namespace platform::gpu {
class GpuProgram;
}
namespace engine::display {
class DisplayObject;
class Image;
class Quad;
class QuadBatch;
}  // namespace engine::display
namespace engine::textures {
class Texture;
}

namespace engine::core {

// The render state while the display tree draws itself: projection, model-view matrix and its
// stack, blend mode, render target, clip stack, and the quad batches that collect consecutive
// quads of equal state so that each run reaches the GPU with one draw call. The batches, saved
// matrices and clip rectangles are kept from frame to frame, so a steady frame allocates nothing.
//
// Its class-level operations are the engine's shared GPU operations: clearing, blend factors,
// shader assembly and the texture-sampling flags of shader sources.
class RenderSupport : public platform::Object {
public:
    // Projection of (0, 0, 400, 300), identity model-view, one empty batch.
    RenderSupport();
    ~RenderSupport() override;
    PLATFORM_CLASS_NAME("engine.core::RenderSupport")

    // Disposes the batches; the support is not used afterwards.
    void dispose();

    // Maps that rectangle of points onto the render target (clip space -1 ... 1, y up).
    void setOrthographicProjection(double x, double y, double width, double height);
    void loadIdentity();
    // The prepend operations apply the given transform before the current model-view.
    void translateMatrix(double dx, double dy);
    void rotateMatrix(double angle);
    void scaleMatrix(double sx, double sy);
    void prependMatrix(const platform::geom::Matrix& matrix);
    void transformMatrix(const display::DisplayObject& object);
    // transformMatrix with the object's matrix at hand; run for every object of every frame.
    void prependTransformation(const platform::geom::Matrix& p) {
        platform::geom::Matrix& m = mModelViewMatrix;
        const double a = m.a, b = m.b, c = m.c, d = m.d;
        m.tx = m.tx + a * p.tx + c * p.ty;
        m.ty = m.ty + b * p.tx + d * p.ty;
        m.a = a * p.a + c * p.b;
        m.b = b * p.a + d * p.b;
        m.c = a * p.c + c * p.d;
        m.d = b * p.c + d * p.d;
    }
    static void transformMatrixForObject(platform::geom::Matrix& matrix,
                                         const display::DisplayObject& object);
    // Run for every object of every frame: kept inline.
    void pushMatrix() {
        if (static_cast<int32_t>(mMatrixStack.size()) <= mMatrixStackSize) {
            mMatrixStack.emplace_back();
        }
        mMatrixStack[mMatrixStackSize++] = mModelViewMatrix;
    }
    // RangeError without a matching push.
    void popMatrix() {
        if (mMatrixStackSize == 0) nothingToPop();
        mModelViewMatrix = mMatrixStack[--mMatrixStackSize];
    }
    void resetMatrix();

    // Model-view then projection (valid until the next call).
    const platform::geom::Matrix& mvpMatrix();
    const platform::geom::Matrix3D& mvpMatrix3D();
    // The live model-view matrix.
    platform::geom::Matrix& modelViewMatrix() { return mModelViewMatrix; }
    const platform::geom::Matrix& projectionMatrix() const { return mProjectionMatrix; }
    void setProjectionMatrix(const platform::geom::Matrix& value);

    void applyBlendMode(bool premultipliedAlpha);
    // Never "auto": writing "auto" keeps the mode in force. Other names are checked when drawn.
    const std::string& blendMode() const { return mBlendMode; }
    void setBlendMode(std::string_view value) {
        if (value != "auto" && value != mBlendMode) {
            mBlendMode = value;
            ++mBlendModeChanges;
        }
    }
    // Counts the changes of the blend mode, so that a container restores it only when a child
    // changed it.
    uint32_t blendModeChanges() const { return mBlendModeChanges; }

    textures::Texture* renderTarget() const { return mRenderTarget.get(); }
    void setRenderTarget(textures::Texture* target, int32_t antiAliasing = 0);

    // Stage coordinates. Pushes the rectangle cut by the one in force and returns what it stored.
    platform::geom::Rectangle pushClipRect(const platform::geom::Rectangle& rectangle);
    void popClipRect();
    // Flushes the current batch, then sets the scissor of the top clip rectangle (none for an
    // empty stack; a clip with nothing inside leaves one pixel at the origin).
    void applyClipRect();

    // Adds the quad under the current model-view and blend mode, first drawing the current batch
    // when the quad cannot join it.
    void batchQuad(display::Quad& quad, double parentAlpha, textures::Texture* texture = nullptr,
                   std::string_view smoothing = {});
    // batchQuad for an image: an untinted one that joins the current batch is copied by a
    // shorter path, with the same result.
    void batchImage(display::Image& image, double parentAlpha);
    void batchQuadBatch(display::QuadBatch& quadBatch, double parentAlpha);
    // Draws the current batch, if it holds quads, and moves on to an empty one.
    void finishQuadBatch();
    // A batch is drawn when it holds this many quads, and the draws of every this many quads
    // are handed to the driver at once: a software rasteriser fills their pixels while the
    // rest of the frame is collected, rather than after it.
    static constexpr int32_t FLUSH_QUADS = 2048;
    // The frame's first hand-over comes sooner: the rasteriser, idle since the last frame,
    // starts as soon as there is a little to draw. Each later one holds twice as many quads,
    // up to FLUSH_QUADS, so that the next is collected while the rasteriser fills the last.
    static constexpr int32_t FIRST_FLUSH_QUADS = 256;
    // The quads of the frame's hand-over number `handOver` (0 the first).
    static constexpr int32_t handOverQuads(int32_t handOver) {
        int32_t quads = FIRST_FLUSH_QUADS;
        for (int32_t i = 0; i < handOver && quads < FLUSH_QUADS; ++i) quads *= 2;
        return quads < FLUSH_QUADS ? quads : FLUSH_QUADS;
    }
    // Once at the start of each frame: matrices, clip rectangles, batch index, blend mode
    // "normal", draw count; quads a failed frame left collected are dropped.
    void nextFrame();
    // Containers this many levels below the stage look for a child that covers the target
    // with opaque pixels and start drawing there (nextFrame sets it; 0: nobody looks).
    static constexpr int32_t COVER_LEVELS = 5;
    // Whether opaque pixels are drawn without blending and what a full-target opaque child
    // covers is left out (on by default). Both give the same pixels as drawing everything with
    // blending; turned off, a test draws the reference to compare with.
    static bool opaqueShortcuts() { return sOpaqueShortcuts; }
    static void setOpaqueShortcuts(bool value) { sOpaqueShortcuts = value; }
    // Whether an untinted image that joins the current batch is copied by the short path (on
    // by default). The same pixels either way; turned off, a test draws the reference.
    static bool imageShortcut() { return sImageShortcut; }
    static void setImageShortcut(bool value) { sImageShortcut = value; }
    int32_t coverLevels() const { return mCoverLevels; }
    void setCoverLevels(int32_t value) { mCoverLevels = value; }
    // The target's whole area in the projection's coordinates, when drawing to the back buffer
    // without a clip rectangle (false otherwise: then nothing is left out).
    bool coverArea(platform::geom::Rectangle& area) const;
    // Under the same conditions, the projection on to the target's pixels (x right, y down
    // from the top left corner) and the target's size in pixels.
    bool pixelMatrix(platform::geom::Matrix& matrix, int& width, int& height) const;
    // Draws made outside the batches (filter passes).
    void raiseDrawCount(uint32_t value = 1) { mDrawCount += value; }
    int32_t drawCount() const { return mDrawCount; }

    // Clears the current target of the current context (red, green, blue from rgb).
    static void clear(uint32_t rgb = 0, double alpha = 0.0);
    static void setBlendFactors(bool premultipliedAlpha, std::string_view blendMode = "normal");
    static void setDefaultBlendFactors(bool premultipliedAlpha);
    // Assembles both sources (shader version 1, limits enforced) into resultProgram, or into a
    // new program of the current context. platform::Error with the assembler's message on bad
    // source; MissingContextError without a context to create the program on.
    static platform::Ref<platform::gpu::GpuProgram> assembleShader(
        std::string_view vertexShader, std::string_view fragmentShader,
        platform::gpu::GpuProgram* resultProgram = nullptr);
    // The option list of a texture-sampling instruction, e.g. "<2d,clamp,linear,mipnone>".
    static std::string getTextureLookupFlags(std::string_view format, bool mipMapping,
                                             bool repeat = false,
                                             std::string_view smoothing = "bilinear");

    // For tests: the batches kept and the index of the one collecting quads.
    size_t numQuadBatches() const { return mQuadBatches.size(); }
    int32_t currentQuadBatchID() const { return mCurrentQuadBatchID; }

private:
    void trimQuadBatches();
    // The quads at which the current batch is drawn and the draws so far are handed over.
    int32_t flushQuads() const { return handOverQuads(mHandOvers); }
    [[noreturn, gnu::cold]] static void nothingToPop();

    platform::geom::Matrix mProjectionMatrix;
    platform::geom::Matrix mModelViewMatrix;
    platform::geom::Matrix mMvpMatrix;
    platform::geom::Matrix3D mMvpMatrix3D;
    std::vector<platform::geom::Matrix> mMatrixStack;
    int32_t mMatrixStackSize = 0;
    int32_t mDrawCount = 0;
    int32_t mQuadsSinceFlush = 0;
    int32_t mHandOvers = 0;
    int32_t mCoverLevels = 0;
    std::string mBlendMode = "normal";
    uint32_t mBlendModeChanges = 0;
    platform::Ref<textures::Texture> mRenderTarget;
    std::vector<platform::geom::Rectangle> mClipRectStack;
    int32_t mClipRectStackSize = 0;
    std::vector<platform::Ref<display::QuadBatch>> mQuadBatches;
    int32_t mCurrentQuadBatchID = 0;
    static inline bool sOpaqueShortcuts = true;
    static inline bool sImageShortcut = true;
};

}  // namespace engine::core
