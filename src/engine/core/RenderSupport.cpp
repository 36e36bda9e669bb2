/*
 * Gathers the quads of a frame into batches so that many objects share one GPU draw. Quads enter
 * the current batch already moved by the model-view matrix; the projection is applied when the
 * batch is drawn. A batch ends when the next quad needs other state, when it has grown large
 * enough, or when the clip rectangle, projection or render target changes. Finished batches stay
 * in a list that later frames refill, and nextFrame() has to run between frames to start again at
 * its first entry.
 */
#include "engine/core/RenderSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/QuadBatch.h"
#include "engine/errors/MissingContextError.h"
#include "engine/shaders/ShaderAssembler.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureSmoothing.h"
#include "engine/utils/Color.h"
#include "engine/utils/MatrixUtil.h"
#include "engine/utils/RectangleUtil.h"
#include "platform/Error.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuProgram.h"

namespace engine::core {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using utils::MatrixUtil;

namespace {

// For work that is impossible without a context: throws MissingContextError. applyClipRect() asks
// the engine itself instead, because it also runs before a context exists.
platform::gpu::GpuContext& requireContext() {
    platform::gpu::GpuContext* context = Engine::currentContext();
    if (!context) throw errors::MissingContextError();
    return *context;
}

// One assembler serves all calls and holds the error text of its last run, so error() has to be
// read before the next assemble().
shaders::ShaderAssembler& assembler() {
    static platform::Ref<shaders::ShaderAssembler> sAssembler =
        platform::make<shaders::ShaderAssembler>(false);
    return *sAssembler;
}

}  // namespace

RenderSupport::RenderSupport() {
    // The first batch must exist before the projection is set, since that reaches
    // finishQuadBatch(), which reads the current batch.
    mQuadBatches.push_back(platform::make<display::QuadBatch>());
    loadIdentity();
    setOrthographicProjection(0, 0, 400, 300);
}

RenderSupport::~RenderSupport() = default;

void RenderSupport::dispose() {
    for (auto& batch : mQuadBatches) batch->dispose();
}

void RenderSupport::setOrthographicProjection(double x, double y, double width, double height) {
    // Maps x to -1 at the left edge and 1 at the right, y to 1 at the top and -1 at the bottom.
    // For (0, 0, 400, 300) x is scaled by 0.005 and moved by -1, so 400 becomes 1.
    mProjectionMatrix.setTo(2.0 / width, 0, 0, -2.0 / height, -(2 * x + width) / width,
                            (2 * y + height) / height);
    applyClipRect();
}

void RenderSupport::setProjectionMatrix(const Matrix& value) {
    mProjectionMatrix = value;
    applyClipRect();
}

void RenderSupport::loadIdentity() {
    mModelViewMatrix.identity();
}

void RenderSupport::translateMatrix(double dx, double dy) {
    MatrixUtil::prependTranslation(mModelViewMatrix, dx, dy);
}

void RenderSupport::rotateMatrix(double angle) {
    MatrixUtil::prependRotation(mModelViewMatrix, angle);
}

void RenderSupport::scaleMatrix(double sx, double sy) {
    MatrixUtil::prependScale(mModelViewMatrix, sx, sy);
}

void RenderSupport::prependMatrix(const Matrix& matrix) {
    MatrixUtil::prependMatrix(mModelViewMatrix, matrix);
}

void RenderSupport::transformMatrix(const display::DisplayObject& object) {
    MatrixUtil::prependMatrix(mModelViewMatrix, object.transformationMatrix());
}

void RenderSupport::transformMatrixForObject(Matrix& matrix, const display::DisplayObject& object) {
    MatrixUtil::prependMatrix(matrix, object.transformationMatrix());
}

void RenderSupport::nothingToPop() {
    throw platform::RangeError("No matrix to pop");
}

void RenderSupport::resetMatrix() {
    mMatrixStackSize = 0;
    loadIdentity();
}

// Model-view first, then projection. It is computed anew on each call into one member, so a
// reference kept by the caller changes with the next call.
const Matrix& RenderSupport::mvpMatrix() {
    mMvpMatrix = mModelViewMatrix;
    mMvpMatrix.concat(mProjectionMatrix);
    return mMvpMatrix;
}

const platform::geom::Matrix3D& RenderSupport::mvpMatrix3D() {
    MatrixUtil::convertTo3D(mvpMatrix(), &mMvpMatrix3D);
    return mMvpMatrix3D;
}

void RenderSupport::applyBlendMode(bool premultipliedAlpha) {
    setBlendFactors(premultipliedAlpha, mBlendMode);
}

void RenderSupport::setRenderTarget(textures::Texture* target, int32_t antiAliasing) {
    mRenderTarget = target;
    // Draws the pending quads while the context still points at the old target, and works out the
    // scissor for the size of the new one. It therefore has to stand between storing the target
    // and switching the context.
    applyClipRect();
    platform::gpu::GpuContext& context = requireContext();
    if (target) {
        context.setRenderToTexture(target->base(), false, antiAliasing, 0, 0);
    } else {
        context.setRenderToBackBuffer();
    }
}

// Rectangles are in the projection's coordinates. Each entry is stored already cut by the one
// below, so the top entry alone is the whole clip: (50, 50, 100, 100) pushed onto (0, 0, 100, 100)
// is stored and returned as (50, 50, 50, 50). Popped entries stay allocated and are overwritten by
// later pushes.
Rectangle RenderSupport::pushClipRect(const Rectangle& rectangle) {
    if (static_cast<int32_t>(mClipRectStack.size()) < mClipRectStackSize + 1) {
        mClipRectStack.emplace_back();
    }
    Rectangle& stored = mClipRectStack[mClipRectStackSize];
    stored = rectangle;
    if (mClipRectStackSize > 0) {
        utils::RectangleUtil::intersect(stored, mClipRectStack[mClipRectStackSize - 1], &stored);
    }
    ++mClipRectStackSize;
    applyClipRect();
    return stored;
}

void RenderSupport::popClipRect() {
    if (mClipRectStackSize > 0) {
        --mClipRectStackSize;
        applyClipRect();
    }
}

void RenderSupport::applyClipRect() {
    // Quads batched so far belong to the old clip and must be drawn before the scissor changes.
    finishQuadBatch();
    platform::gpu::GpuContext* context = Engine::currentContext();
    if (!context) return;
    if (mClipRectStackSize == 0) {
        context->setScissorRectangle(nullptr);
        return;
    }
    const Rectangle& rect = mClipRectStack[mClipRectStackSize - 1];
    double width, height;
    if (mRenderTarget) {
        width = static_cast<int32_t>(mRenderTarget->root()->nativeWidth());
        height = static_cast<int32_t>(mRenderTarget->root()->nativeHeight());
    } else {
        width = Engine::current()->backBufferWidth();
        height = Engine::current()->backBufferHeight();
    }
    // From the projection's coordinates through clip space to target pixels. With a 400 by 300
    // projection on an 800 by 600 back buffer, (100, 75) becomes (-0.5, 0.5) and then (200, 150).
    Point corner = MatrixUtil::transformCoords(mProjectionMatrix, rect.x, rect.y);
    Rectangle clip;
    clip.x = width * (corner.x * 0.5 + 0.5);
    clip.y = height * (0.5 - corner.y * 0.5);
    corner = MatrixUtil::transformCoords(mProjectionMatrix, rect.right(), rect.bottom());
    // The right and bottom edges are set after x and y because width and height follow from them.
    clip.setRight(width * (corner.x * 0.5 + 0.5));
    clip.setBottom(height * (0.5 - corner.y * 0.5));
    Rectangle scissor = utils::RectangleUtil::intersect(clip, Rectangle(0, 0, width, height));
    // A clip that is thinner than a pixel or lies off the target becomes the single top left
    // pixel, so the scissor passed on is not empty.
    if (scissor.width < 1 || scissor.height < 1) scissor.setTo(0, 0, 1, 1);
    context->setScissorRectangle(&scissor);
}

void RenderSupport::batchQuad(display::Quad& quad, double parentAlpha, textures::Texture* texture,
                              std::string_view smoothing) {
    if (mQuadBatches[mCurrentQuadBatchID]->isStateChange(quad.tinted(), parentAlpha, texture,
                                                         smoothing, mBlendMode, 1,
                                                         quad.premultipliedAlpha())) {
        finishQuadBatch();
    }
    // Looked up after the state check, because finishQuadBatch() moves on to another batch.
    display::QuadBatch& batch = *mQuadBatches[mCurrentQuadBatchID];
    batch.addQuad(quad, parentAlpha, texture, smoothing, &mModelViewMatrix, mBlendMode);
    if (batch.numQuads() >= flushQuads()) finishQuadBatch();
}

void RenderSupport::batchImage(display::Image& image, double parentAlpha) {
    display::QuadBatch& batch = *mQuadBatches[mCurrentQuadBatchID];
    if (sImageShortcut && batch.addWhiteImage(image, parentAlpha, mModelViewMatrix, mBlendMode)) {
        // A few hundred quads' vertices (a few dozen KiB) are still in the caches: converted
        // now, the draw need not fetch them from memory again.
        constexpr int32_t PREPARE_EVERY = 256;
        // The size limit is checked only at these steps, so a batch of such images can grow
        // somewhat past flushQuads() before it is drawn.
        if (batch.numQuads() - batch.preparedQuads() >= PREPARE_EVERY) {
            batch.prepareUpload(mProjectionMatrix);
            if (batch.numQuads() >= flushQuads()) finishQuadBatch();
        }
        return;
    }
    // Reached when the shortcut is off or addWhiteImage() declined the image; this path can start
    // a new batch if the state differs.
    batchQuad(image, parentAlpha, image.texture(), image.smoothing());
}

void RenderSupport::batchQuadBatch(display::QuadBatch& quadBatch, double parentAlpha) {
    // The batch's own alpha fades its quads as the parent's does.
    if (mQuadBatches[mCurrentQuadBatchID]->isStateChange(
            quadBatch.tinted(), parentAlpha * quadBatch.alpha(), quadBatch.texture(),
            quadBatch.smoothing(), mBlendMode, quadBatch.numQuads(),
            quadBatch.premultipliedAlpha())) {
        finishQuadBatch();
    }
    mQuadBatches[mCurrentQuadBatchID]->addQuadBatch(quadBatch, parentAlpha, &mModelViewMatrix,
                                                    mBlendMode);
}

void RenderSupport::finishQuadBatch() {
    display::QuadBatch& batch = *mQuadBatches[mCurrentQuadBatchID];
    // Makes the call free of effect on an empty batch, so callers need not check first and the
    // draw count does not rise.
    if (batch.numQuads() == 0) return;
    batch.renderCustom(mProjectionMatrix, 1.0);
    mQuadsSinceFlush += batch.numQuads();
    // Counts across batches: with a limit of 1000, batches of 600 and 500 quads bring one flush
    // after the second, and the count starts again at 0.
    if (mQuadsSinceFlush >= flushQuads()) {
        Engine::currentContext()->flush();
        mQuadsSinceFlush = 0;
        ++mHandOvers;
    }
    batch.reset();
    ++mCurrentQuadBatchID;
    ++mDrawCount;
    // Growing the list moves its references, not the batches, so `batch` stays valid for the swap
    // below.
    if (static_cast<int32_t>(mQuadBatches.size()) <= mCurrentQuadBatchID) {
        mQuadBatches.push_back(platform::make<display::QuadBatch>());
    }
    // The driver has its own copy of the quads: the next batch fills the memory they were
    // written in, still in the processor's caches, so that a long frame's batches do not each
    // bring a block of their own in from memory.
    mQuadBatches[mCurrentQuadBatchID]->swapMemory(batch);
}

void RenderSupport::nextFrame() {
    // A frame that an error cut short may have left quads, matrices and clip rectangles behind.
    display::QuadBatch& current = *mQuadBatches[mCurrentQuadBatchID];
    // Leftover quads are dropped before the clip is reset, since applyClipRect() would otherwise
    // draw them into the new frame.
    if (current.numQuads() > 0) current.reset();
    if (mClipRectStackSize > 0) {
        mClipRectStackSize = 0;
        applyClipRect();
    }
    resetMatrix();
    // Must come before the index returns to 0, because the index tells how many batches the last
    // frame used.
    trimQuadBatches();
    mCurrentQuadBatchID = 0;
    mBlendMode = display::BlendMode::NORMAL;
    mDrawCount = 0;
    mQuadsSinceFlush = 0;
    mHandOvers = 0;
    mCoverLevels = COVER_LEVELS;
}

// Finds the rectangle that fills the whole back buffer. It returns false, leaving `area` alone,
// while a texture target or clip is active or the projection rotates, skews or flattens. A
// projection set from (0, 0, 400, 300) gives back that rectangle; min and abs keep the size
// positive for a mirrored one.
bool RenderSupport::coverArea(Rectangle& area) const {
    if (mRenderTarget || mClipRectStackSize > 0) return false;
    const Matrix& p = mProjectionMatrix;
    if (p.a == 0.0 || p.d == 0.0 || p.b != 0.0 || p.c != 0.0) return false;
    // Clip space's corners (-1, 1) and (1, -1) back in the projection's coordinates.
    const double x0 = (-1 - p.tx) / p.a, x1 = (1 - p.tx) / p.a;
    const double y0 = (1 - p.ty) / p.d, y1 = (-1 - p.ty) / p.d;
    area.setTo(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
    return true;
}

bool RenderSupport::pixelMatrix(Matrix& matrix, int& width, int& height) const {
    if (mRenderTarget || mClipRectStackSize > 0) return false;
    const platform::gpu::GpuContext* context = Engine::currentContext();
    if (!context) return false;
    width = context->targetWidth();
    height = context->targetHeight();
    if (width <= 0 || height <= 0) return false;
    // Clip space's (-1, 1) is the top left corner, (1, -1) the bottom right one.
    matrix = mProjectionMatrix;
    // Appended after the projection, this takes clip space to pixels: at 800 by 600, (1, -1)
    // becomes (800, 600).
    matrix.concat(Matrix(width * 0.5, 0, 0, -height * 0.5, width * 0.5, height * 0.5));
    return true;
}

void RenderSupport::trimQuadBatches() {
    const size_t used = static_cast<size_t>(mCurrentQuadBatchID) + 1;
    const size_t total = mQuadBatches.size();
    // Frees batches only when the list is long and less than half used, so small changes between
    // frames do not cause reallocation. With 16 batches, 5 used leaves 5, while 9 used keeps all
    // 16.
    if (total > 15 && total > 2 * used) {
        for (size_t i = used; i < total; ++i) mQuadBatches[i]->dispose();
        mQuadBatches.resize(used);
    }
}

void RenderSupport::clear(uint32_t rgb, double alpha) {
    // Colour channels go from 0..255 to 0..1, so 0xFF8000 gives 1.0, about 0.502 and 0.
    requireContext().clear(utils::Color::getRed(rgb) / 255.0, utils::Color::getGreen(rgb) / 255.0,
                           utils::Color::getBlue(rgb) / 255.0, alpha, 1.0, 0, 0xFFFFFFFF);
}

void RenderSupport::setBlendFactors(bool premultipliedAlpha, std::string_view blendMode) {
    const display::BlendMode::Factors& factors =
        display::BlendMode::getBlendFactors(blendMode, premultipliedAlpha);
    requireContext().setBlendFactors(factors[0], factors[1]);
}

void RenderSupport::setDefaultBlendFactors(bool premultipliedAlpha) {
    setBlendFactors(premultipliedAlpha, display::BlendMode::NORMAL);
}

// Fills the given program, or a new one from the current context when it is null. Both shaders are
// assembled before the upload, so an assembly error throws without touching the code a given
// program already has.
platform::Ref<platform::gpu::GpuProgram> RenderSupport::assembleShader(
    std::string_view vertexShader, std::string_view fragmentShader,
    platform::gpu::GpuProgram* resultProgram) {
    platform::Ref<platform::gpu::GpuProgram> program(resultProgram);
    if (!program) program = requireContext().createProgram();
    shaders::ShaderAssembler& shaderAssembler = assembler();
    auto vertexCode = shaderAssembler.assemble(shaders::ShaderAssembler::VERTEX, vertexShader, 1);
    if (!shaderAssembler.error().empty()) throw platform::Error(shaderAssembler.error());
    auto fragmentCode =
        shaderAssembler.assemble(shaders::ShaderAssembler::FRAGMENT, fragmentShader, 1);
    if (!shaderAssembler.error().empty()) throw platform::Error(shaderAssembler.error());
    program->upload(vertexCode, fragmentCode);
    return program;
}

// Builds the sampler options of a fragment shader's texture lookup. Repeat, "compressedAlpha",
// mipmaps and BILINEAR give "<2d,repeat,dxt5,linear,mipnearest>". Other formats add no option, and
// a smoothing other than NONE or BILINEAR counts as linear, with miplinear when there are mipmaps.
std::string RenderSupport::getTextureLookupFlags(std::string_view format, bool mipMapping,
                                                 bool repeat, std::string_view smoothing) {
    std::string options = repeat ? "<2d,repeat" : "<2d,clamp";
    if (format == "compressed") {
        options += ",dxt1";
    } else if (format == "compressedAlpha") {
        options += ",dxt5";
    }
    if (smoothing == textures::TextureSmoothing::NONE) {
        options += ",nearest";
    } else {
        options += ",linear";
    }
    if (!mipMapping) {
        options += ",mipnone";
    } else if (smoothing == textures::TextureSmoothing::NONE ||
               smoothing == textures::TextureSmoothing::BILINEAR) {
        options += ",mipnearest";
    } else {
        options += ",miplinear";
    }
    return options + ">";
}

}  // namespace engine::core
