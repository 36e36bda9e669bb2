#include "engine/display/QuadBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/DrawnQuad.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/errors/MissingContextError.h"
#include "engine/filters/FragmentFilter.h"
#include "engine/filters/FragmentFilterMode.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureSmoothing.h"
#include "engine/utils/MatrixUtil.h"
#include "platform/Error.h"
#include "platform/display/GpuStage.h"
#include "platform/events/Event.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuIndexBuffer.h"
#include "platform/gpu/GpuProgram.h"
#include "platform/gpu/GpuVertexBuffer.h"
#include "platform/gpu/textures/TextureBase.h"

namespace engine::display {

using platform::geom::Matrix;
using platform::geom::Rectangle;
using utils::VertexData;

namespace {

constexpr int EPV = VertexData::ELEMENTS_PER_VERTEX;
// The compact upload: x, y, u, v.
constexpr int COMPACT_EPV = 4;

// Names of smoothing and blend modes, compared for every quad: a few characters, compared in
// place rather than through a library call.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

std::array<double, 4> sRenderAlpha = {1.0, 1.0, 1.0, 1.0};
std::array<int32_t, QuadBatch::MAX_RUNS + 1> sRunEnds;
platform::geom::Matrix3D sRenderMatrix;
// The vertices of an upload as the GPU takes them. Shared by every batch and only ever grown,
// so that a steady frame neither allocates nor clears it again.
std::vector<float> sUploadScratch;

// How far a value lies from the nearest whole number, in the processor's own instructions
// (std::round is a library call on the baseline instruction set, and this runs for eight
// values of every quad drawn): adding and taking away 1.5 x 2^52 rounds to a whole number.
// Only where that rounding is exact; farther out the answer is "far", which at worst keeps
// smoothing that was not needed.
double offWhole(double value) {
    constexpr double SHIFT = 6755399441055744.0;
    constexpr double EXACT = 1e15;
    return std::abs(value) < EXACT ? std::abs(value - ((value + SHIFT) - SHIFT)) : 1.0;
}

// The answers of the last pixel test, a quad each (grown only, like the upload's scratch).
std::vector<uint8_t> sOnPixels;

}  // namespace

// Whether a quad sampled without smoothing comes out as smoothing draws it: through the draw's
// matrix onto its target it is upright and shows its texels one to a pixel on whole pixels.
struct QuadBatch::PixelGrid {
    const Matrix& mvp;
    double targetWidth, targetHeight;
    // The texels of the texture's root (untiled, without mipmaps).
    double texelsX, texelsY;

    // The quad's four vertices, eight values each.
    bool onPixels(const double* quad) const {
        // Off a whole number by less than this, a texel's centre falls where smoothing takes
        // nothing from its neighbours.
        constexpr double SLACK = 1e-3;
        auto whole = [](double value) { return offWhole(value) < SLACK; };
        double x[4], y[4], u[4], v[4];
        for (int i = 0; i < 4; ++i) {
            const double* vertex = quad + i * EPV;
            const double cx = mvp.a * vertex[0] + mvp.c * vertex[1] + mvp.tx;
            const double cy = mvp.b * vertex[0] + mvp.d * vertex[1] + mvp.ty;
            x[i] = (cx * 0.5 + 0.5) * targetWidth;
            y[i] = (0.5 - cy * 0.5) * targetHeight;
            u[i] = vertex[VertexData::TEXCOORD_OFFSET] * texelsX;
            v[i] = vertex[VertexData::TEXCOORD_OFFSET + 1] * texelsY;
        }
        // Upright, on whole pixels and texels, one texel a pixel (top left, top right, bottom
        // left, bottom right).
        const bool upright = std::abs(y[1] - y[0]) < SLACK && std::abs(x[2] - x[0]) < SLACK &&
                             std::abs(x[3] - x[1]) < SLACK && std::abs(y[3] - y[2]) < SLACK &&
                             std::abs(u[2] - u[0]) < SLACK && std::abs(u[3] - u[1]) < SLACK &&
                             std::abs(v[1] - v[0]) < SLACK && std::abs(v[3] - v[2]) < SLACK;
        return upright && whole(x[0]) && whole(y[0]) && whole(x[3]) && whole(y[3]) && whole(u[0]) &&
               whole(v[0]) && std::abs(std::abs(x[1] - x[0]) - std::abs(u[1] - u[0])) < SLACK &&
               std::abs(std::abs(y[2] - y[0]) - std::abs(v[2] - v[0])) < SLACK;
    }
};

QuadBatch::QuadBatch() : mVertexData(0, true) {
    // A lost context takes the buffers with it; they are rebuilt from the vertices kept here
    // once the engine (priority 10) has taken the new context.
    if (core::Engine* engine = core::Engine::current()) {
        if (platform::display::GpuStage* stage = engine->gpuStage()) {
            mGpuStage = stage;
            mContextListener = platform::Function::weak(this, &QuadBatch::onContextCreated);
            stage->addEventListener(platform::events::Event::GPU_CONTEXT_CREATE, mContextListener,
                                    false, 0, true);
        }
    }
}

QuadBatch::~QuadBatch() {
    if (auto stage = mGpuStage.lock()) {
        stage->removeEventListener(platform::events::Event::GPU_CONTEXT_CREATE, mContextListener);
    }
}

void QuadBatch::dispose() {
    if (auto stage = mGpuStage.lock()) {
        stage->removeEventListener(platform::events::Event::GPU_CONTEXT_CREATE, mContextListener);
    }
    mGpuStage = nullptr;
    destroyBuffers();
    mVertexData.setNumVertices(0);
    mIndexData.clear();
    mNumQuads = 0;
    mPrepared = 0;
    mPreparedUpload = {};
    mPreparedOnPixels = {};
    DisplayObject::dispose();
}

void QuadBatch::onContextCreated() {
    // The lost context took the buffers: the next draw makes and fills new ones.
    destroyBuffers();
    mSyncRequired = true;
    mPrepared = 0;
}

platform::Ref<QuadBatch> QuadBatch::clone() const {
    auto clone = platform::make<QuadBatch>();
    clone->mVertexData = mVertexData.clone(0, mNumQuads * 4);
    clone->mIndexData.assign(mIndexData.begin(), mIndexData.begin() + mNumQuads * 6);
    clone->mNumQuads = mNumQuads;
    clone->mTinted = mTinted;
    clone->mOpaque = mOpaque;
    clone->mOpaqueVersion = mOpaqueVersion;
    clone->mTexture = mTexture;
    clone->mSmoothing = mSmoothing;
    clone->mSyncRequired = true;
    clone->setBlendMode(blendMode());
    clone->setAlpha(alpha());
    return clone;
}

void QuadBatch::expand() {
    const int32_t oldCapacity = capacity();
    setCapacity(oldCapacity < 8 ? 16 : oldCapacity * 2);
}

void QuadBatch::setCapacity(int32_t value) {
    const int32_t oldCapacity = capacity();
    if (value == oldCapacity) return;
    if (value <= 0) throw platform::Error("Capacity must be > 0");
    if (value > MAX_NUM_QUADS) value = MAX_NUM_QUADS;
    if (mNumQuads > value) mNumQuads = value;
    mVertexData.setNumVertices(value * 4);
    mIndexData.resize(static_cast<size_t>(value) * 6);
    // Two triangles a quad that share its diagonal, wound alike: a software rasteriser fills
    // such a pair as one rectangle when both reach its setup together.
    for (int32_t i = std::min(oldCapacity, value); i < value; ++i) {
        const auto v = static_cast<uint16_t>(i * 4);
        uint16_t* index = mIndexData.data() + i * 6;
        index[0] = v;
        index[1] = v + 1;
        index[2] = v + 2;
        index[3] = v + 1;
        index[4] = v + 3;
        index[5] = v + 2;
    }
    destroyBuffers();
    mSyncRequired = true;
    mPrepared = 0;
}

void QuadBatch::destroyBuffers() {
    for (auto* buffer : {&mVertexBuffer, &mCompactBuffer}) {
        if (*buffer) {
            (*buffer)->dispose();
            *buffer = nullptr;
        }
    }
    if (mIndexBuffer) {
        mIndexBuffer->dispose();
        mIndexBuffer = nullptr;
    }
}

QuadBatch::PixelGrid QuadBatch::pixelGrid(const Matrix& mvpMatrix,
                                          const platform::gpu::GpuContext& context,
                                          bool& testPixels) const {
    // Smoothing only mixes neighbouring texels where a texel does not lie on a pixel: quads
    // that show their texels at their own size on whole pixels come out the same without it,
    // which a software rasteriser samples far faster. Only an untiled texture without mipmaps
    // shows its texels as they are.
    const bool smoothed = mTexture && !sameName(mSmoothing, textures::TextureSmoothing::NONE);
    const textures::ConcreteTexture* root = smoothed ? mTexture->root() : nullptr;
    testPixels = root && !mTexture->mipMapping() && !mTexture->repeat();
    return PixelGrid{mvpMatrix, double(context.targetWidth()), double(context.targetHeight()),
                     testPixels ? root->nativeWidth() : 0.0,
                     testPixels ? root->nativeHeight() : 0.0};
}

QuadBatch::GridKey QuadBatch::gridKey(const PixelGrid& grid) {
    const Matrix& m = grid.mvp;
    return {m.a,          m.b,         m.c, m.d, m.tx, m.ty, grid.targetWidth, grid.targetHeight,
            grid.texelsX, grid.texelsY};
}

void QuadBatch::convertQuads(int32_t first, int32_t end, bool compact, const PixelGrid* grid,
                             float* target, uint8_t* onPixels) const {
    const double* source = std::as_const(mVertexData).rawData().data() + size_t(first) * 4 * EPV;
    for (int32_t q = first; q < end; ++q, source += 4 * EPV) {
        if (grid) onPixels[q] = grid->onPixels(source);
        if (compact) {
            for (int i = 0; i < 4; ++i, target += COMPACT_EPV) {
                const double* vertex = source + i * EPV;
                target[0] = float(vertex[0]);
                target[1] = float(vertex[1]);
                target[2] = float(vertex[VertexData::TEXCOORD_OFFSET]);
                target[3] = float(vertex[VertexData::TEXCOORD_OFFSET + 1]);
            }
        } else {
            for (int i = 0; i < 4 * EPV; ++i) target[i] = float(source[i]);
            target += 4 * EPV;
        }
    }
}

void QuadBatch::syncBuffers(bool compact, const PixelGrid* grid, int32_t prepared) {
    platform::gpu::GpuContext* context = core::Engine::currentContext();
    if (!context) throw errors::MissingContextError();
    // Buffers hold the whole capacity, so that adding quads up to it needs no new ones.
    const int32_t capacityVertices = mVertexData.numVertices();
    if (!mIndexBuffer) {
        const auto numIndices = static_cast<int32_t>(mIndexData.size());
        mIndexBuffer = context->createIndexBuffer(numIndices, "staticDraw");
        mIndexBuffer->uploadFromVector(std::span<const uint16_t>(mIndexData), 0, numIndices);
    }
    platform::Ref<platform::gpu::GpuVertexBuffer>& buffer =
        compact ? mCompactBuffer : mVertexBuffer;
    const int perVertex = compact ? COMPACT_EPV : EPV;
    if (!buffer) buffer = context->createVertexBuffer(capacityVertices, perVertex, "staticDraw");
    // Only the quads in use: the vertices beyond them are never drawn.
    const int32_t numVertices = mNumQuads * 4;
    const auto numFloats = size_t(numVertices) * size_t(perVertex);
    if (grid && sOnPixels.size() < size_t(mNumQuads)) sOnPixels.resize(size_t(mNumQuads));
    std::span<const float> upload;
    if (prepared > 0) {
        // The prepared quads' floats and answers; the rest are done here.
        if (mPreparedUpload.size() < numFloats) mPreparedUpload.resize(numFloats);
        if (mPreparedOnPixels.size() < size_t(mNumQuads))
            mPreparedOnPixels.resize(size_t(mNumQuads));
        convertQuads(prepared, mNumQuads, true, grid,
                     mPreparedUpload.data() + size_t(prepared) * 4 * COMPACT_EPV,
                     mPreparedOnPixels.data());
        if (grid) {
            std::copy(mPreparedOnPixels.begin(), mPreparedOnPixels.begin() + mNumQuads,
                      sOnPixels.begin());
        }
        upload = std::span<const float>(mPreparedUpload).first(numFloats);
    } else {
        if (sUploadScratch.size() < numFloats) sUploadScratch.resize(numFloats);
        convertQuads(0, mNumQuads, compact, grid, sUploadScratch.data(), sOnPixels.data());
        upload = std::span<const float>(sUploadScratch).first(numFloats);
    }
    buffer->uploadFromVector(upload, 0, numVertices);
    mSyncRequired = false;
    mUploadedCompact = compact;
}

void QuadBatch::prepareUpload(const Matrix& mvpMatrix) {
    platform::gpu::GpuContext* context = core::Engine::currentContext();
    // Only the compact form, which an untinted textured batch uploads at alpha 1.
    if (!context || !mTexture || mTinted) {
        mPrepared = 0;
        return;
    }
    bool testPixels = false;
    const PixelGrid grid = pixelGrid(mvpMatrix, *context, testPixels);
    const GridKey key = gridKey(grid);
    if (key != mPreparedKey) mPrepared = 0;
    mPreparedKey = key;
    // Grown by the batch's capacity, which doubles: a steady frame allocates nothing.
    const auto capacityQuads = size_t(capacity());
    if (mPreparedUpload.size() < capacityQuads * 4 * COMPACT_EPV)
        mPreparedUpload.resize(capacityQuads * 4 * COMPACT_EPV);
    if (mPreparedOnPixels.size() < capacityQuads) mPreparedOnPixels.resize(capacityQuads);
    convertQuads(mPrepared, mNumQuads, true, testPixels ? &grid : nullptr,
                 mPreparedUpload.data() + size_t(mPrepared) * 4 * COMPACT_EPV,
                 mPreparedOnPixels.data());
    mPrepared = mNumQuads;
}

void QuadBatch::renderCustom(const Matrix& mvpMatrix, double parentAlpha,
                             std::string_view blendMode) {
    if (mNumQuads == 0) return;
    platform::gpu::GpuContext* context = core::Engine::currentContext();
    if (!context) throw errors::MissingContextError();

    const bool pma = mVertexData.premultipliedAlpha();
    const bool tinted = mTinted || parentAlpha != 1.0;
    // An untinted textured program reads positions and texture coordinates alone: half the
    // vertex to convert, upload and fetch.
    const bool compact = mTexture && !tinted;
    const bool smoothed = mTexture && !sameName(mSmoothing, textures::TextureSmoothing::NONE);
    bool testPixels = false;
    const PixelGrid grid = pixelGrid(mvpMatrix, *context, testPixels);
    const double targetWidth = grid.targetWidth, targetHeight = grid.targetHeight;
    if (mSyncRequired || compact != mUploadedCompact) {
        // Quads that prepareUpload did for this very draw are not done again.
        const bool prepared = compact && parentAlpha == 1.0 && mPrepared > 0 &&
                              mPrepared <= mNumQuads && gridKey(grid) == mPreparedKey;
        syncBuffers(compact, testPixels ? &grid : nullptr, prepared ? mPrepared : 0);
    } else if (testPixels) {
        if (sOnPixels.size() < size_t(mNumQuads)) sOnPixels.resize(size_t(mNumQuads));
        const double* quad = std::as_const(mVertexData).rawData().data();
        for (int32_t q = 0; q < mNumQuads; ++q, quad += 4 * EPV)
            sOnPixels[size_t(q)] = grid.onPixels(quad);
    }
    platform::gpu::GpuVertexBuffer* buffer = compact ? mCompactBuffer.get() : mVertexBuffer.get();
    const double a = pma ? parentAlpha : 1.0;
    sRenderAlpha = {a, a, a, parentAlpha};
    utils::MatrixUtil::convertTo3D(mvpMatrix, &sRenderMatrix);
    const std::string_view mode =
        blendMode.empty() ? std::string_view(this->blendMode()) : blendMode;
    const BlendMode::Factors& factors = BlendMode::getBlendFactors(mode, pma);
    // Opaque quads under a mode that lays the source over the target give the source itself:
    // drawn without blending, a software rasteriser neither reads nor mixes the target.
    mDrawnOpaque = core::RenderSupport::opaqueShortcuts() && opaque() && parentAlpha == 1.0 &&
                   factors[1] == "oneMinusSourceAlpha" &&
                   (factors[0] == "one" || factors[0] == "sourceAlpha");
    context->setBlendFactors(mDrawnOpaque ? "one" : std::string_view(factors[0]),
                             mDrawnOpaque ? "zero" : std::string_view(factors[1]));

    context->setVertexBufferAt(0, buffer, 0, "float2");
    if (!compact) context->setVertexBufferAt(1, buffer, VertexData::COLOR_OFFSET, "float4");
    if (mTexture) {
        context->setTextureAt(0, mTexture->base());
        context->setVertexBufferAt(2, buffer, compact ? 2 : VertexData::TEXCOORD_OFFSET, "float2");
    }
    // A batch that mixes quads on pixels with others draws its runs apart (a few at most; past
    // that, smoothed as a whole).
    std::array<int32_t, MAX_RUNS + 1>& runEnds = sRunEnds;
    int runs = 1;
    bool firstOnPixels = false;
    runEnds[0] = mNumQuads;
    if (testPixels) {
        firstOnPixels = sOnPixels[0] != 0;
        bool onPixels = firstOnPixels;
        runs = 0;
        for (int32_t q = 1; q < mNumQuads && runs < MAX_RUNS; ++q) {
            const bool next = sOnPixels[size_t(q)] != 0;
            if (next != onPixels) runEnds[size_t(runs++)] = q;
            onPixels = next;
        }
        if (runs < MAX_RUNS) {
            runEnds[size_t(runs++)] = mNumQuads;
        } else {
            runs = 1;
            firstOnPixels = false;
            runEnds[0] = mNumQuads;
        }
    }
    const bool blended = !mDrawnOpaque && !(factors[0] == "one" && factors[1] == "zero");
    for (int run = 0, first = 0; run < runs; first = runEnds[size_t(run)], ++run) {
        // Runs alternate between quads on pixels and the others.
        const bool unsmoothed = smoothed && (run % 2 == 0) == firstOnPixels;
        const int32_t count = runEnds[size_t(run)] - first;
        context->setProgram(
            getProgram(tinted, unsmoothed ? std::string_view(textures::TextureSmoothing::NONE)
                                          : std::string_view(mSmoothing)));
        context->setProgramConstantsFromVector("vertex", 0, sRenderAlpha, 1);
        context->setProgramConstantsFromMatrix("vertex", 1, sRenderMatrix, true);
        // The rasteriser pairs triangles into rectangles only in a draw of at most 1,020
        // indices: a longer run is drawn in parts.
        for (int32_t at = first; at < first + count; at += QUADS_PER_DRAW) {
            context->drawTriangles(mIndexBuffer, at * 6,
                                   std::min(QUADS_PER_DRAW, first + count - at) * 2);
        }
        if (core::FrameStats::enabled()) {
            core::FrameStats::countDraw(mVertexData, first, count, mvpMatrix, targetWidth,
                                        targetHeight, context->drawArea(), blended,
                                        smoothed && !unsmoothed);
        }
    }
    if (mTexture) {
        context->setTextureAt(0, nullptr);
        context->setVertexBufferAt(2, nullptr);
    }
    context->setVertexBufferAt(1, nullptr);
    context->setVertexBufferAt(0, nullptr);
}

void QuadBatch::reset() {
    mNumQuads = 0;
    mOpaque = false;
    mTexture = nullptr;
    mSmoothing.clear();
    mSyncRequired = true;
    mPrepared = 0;
}

void QuadBatch::swapMemory(QuadBatch& other) {
    if (&other == this || mNumQuads != 0 || other.mNumQuads != 0) return;
    // Blocks of the same sizes only: neither batch grows one of them again, a steady frame
    // allocates nothing.
    if (mPreparedUpload.size() != other.mPreparedUpload.size() ||
        mPreparedOnPixels.size() != other.mPreparedOnPixels.size() ||
        !mVertexData.swapValues(other.mVertexData)) {
        return;
    }
    mPreparedUpload.swap(other.mPreparedUpload);
    mPreparedOnPixels.swap(other.mPreparedOnPixels);
    mSyncRequired = other.mSyncRequired = true;
    mPrepared = other.mPrepared = 0;
}

void QuadBatch::addImage(Image& image, double parentAlpha, const Matrix* modelViewMatrix,
                         std::string_view blendMode) {
    addQuad(image, parentAlpha, image.texture(), image.smoothing(), modelViewMatrix, blendMode);
}

void QuadBatch::addQuad(Quad& quad, double parentAlpha, textures::Texture* texture,
                        std::string_view smoothing, const Matrix* modelViewMatrix,
                        std::string_view blendMode) {
    if (mNumQuads + 1 > MAX_NUM_QUADS) throw platform::RangeError("The quad batch is full");
    if (!modelViewMatrix) modelViewMatrix = &quad.transformationMatrix();
    const double alpha = quad.alpha() * parentAlpha;
    const int vertexID = mNumQuads * 4;
    if (mNumQuads + 1 > capacity()) expand();
    if (mNumQuads == 0) {
        setBlendMode(
            std::string(blendMode.empty() ? std::string_view(quad.blendMode()) : blendMode));
        mTexture = texture;
        mTinted = texture ? (quad.tinted() || parentAlpha != 1.0) : false;
        mSmoothing = smoothing;
        mVertexData.setPremultipliedAlpha(quad.premultipliedAlpha(), false);
    }
    quad.copyVertexDataTransformedTo(mVertexData, vertexID, modelViewMatrix);
    if (quad.premultipliedAlpha() != mVertexData.premultipliedAlpha()) {
        convertAlphaForm(vertexID, 4, quad.premultipliedAlpha());
    }
    if (alpha != 1.0) mVertexData.scaleAlpha(vertexID, alpha, 4);
    if (mNumQuads == 0) {
        mOpaque = true;
        mOpaqueVersion = contentVersion();
    }
    if (mOpaque) {
        // An image's own answer is kept with it; anything else is judged on what was copied.
        mOpaque =
            alpha == 1.0 && (texture && texture == quad.drawnTexture() ? quad.drawsOpaque()
                                                                       : opaqueQuad(mNumQuads));
    }
    mSyncRequired = true;
    ++mNumQuads;
}

bool QuadBatch::addWhiteImage(const Image& image, double parentAlpha, const Matrix& modelViewMatrix,
                              std::string_view blendMode) {
    // The cases in which isStateChange says no and addQuad neither expands, converts nor
    // fades: the copy below is then all that addQuad changes.
    if (mNumQuads == 0 || mNumQuads >= capacity() || mTinted || !mTexture || parentAlpha != 1.0 ||
        image.tinted() || image.alpha() != 1.0 ||
        image.premultipliedAlpha() != mVertexData.premultipliedAlpha() ||
        !sameName(mSmoothing, image.smoothing()) || !sameName(this->blendMode(), blendMode)) {
        return false;
    }
    // Regions of one atlas share its GPU texture.
    const textures::Texture* texture = image.texture();
    if (texture != mTexture.get() &&
        (texture->base() != mTexture->base() || texture->repeat() != mTexture->repeat())) {
        return false;
    }
    const double* source = image.whiteDrawnVertices();
    if (!source) return false;
    double* target = mVertexData.rawData().data() + size_t(mNumQuads) * 4 * EPV;
    for (int i = 0; i < 4; ++i, source += 4, target += EPV) {
        target[0] = VertexData::transformedX(modelViewMatrix, source[0], source[1]);
        target[1] = VertexData::transformedY(modelViewMatrix, source[0], source[1]);
        for (int c = 0; c < 4; ++c) target[VertexData::COLOR_OFFSET + c] = 1.0;
        target[VertexData::TEXCOORD_OFFSET] = source[2];
        target[VertexData::TEXCOORD_OFFSET + 1] = source[3];
    }
    if (mOpaque) mOpaque = image.drawsOpaque();
    mSyncRequired = true;
    ++mNumQuads;
    return true;
}

void QuadBatch::addQuadBatch(QuadBatch& quadBatch, double parentAlpha,
                             const Matrix* modelViewMatrix, std::string_view blendMode) {
    const int32_t numQuads = quadBatch.mNumQuads;
    if (mNumQuads + numQuads > MAX_NUM_QUADS) throw platform::RangeError("The quad batch is full");
    if (!modelViewMatrix) modelViewMatrix = &quadBatch.transformationMatrix();
    const double alpha = quadBatch.alpha() * parentAlpha;
    // The batch's own alpha is baked into the vertices as well: faded vertices need the tint.
    const bool tinted = quadBatch.mTinted || alpha != 1.0;
    const int vertexID = mNumQuads * 4;
    if (mNumQuads + numQuads > capacity()) setCapacity(mNumQuads + numQuads);
    if (mNumQuads == 0) {
        setBlendMode(
            std::string(blendMode.empty() ? std::string_view(quadBatch.blendMode()) : blendMode));
        mTexture = quadBatch.mTexture;
        mTinted = tinted;
        mSmoothing = quadBatch.mSmoothing;
        mVertexData.setPremultipliedAlpha(quadBatch.premultipliedAlpha(), false);
    }
    quadBatch.mVertexData.copyTransformedTo(mVertexData, vertexID, modelViewMatrix, 0,
                                            numQuads * 4);
    if (quadBatch.premultipliedAlpha() != mVertexData.premultipliedAlpha()) {
        convertAlphaForm(vertexID, numQuads * 4, quadBatch.premultipliedAlpha());
    }
    if (alpha != 1.0) mVertexData.scaleAlpha(vertexID, alpha, numQuads * 4);
    if (mNumQuads == 0) {
        mOpaque = true;
        mOpaqueVersion = contentVersion();
    }
    mOpaque = mOpaque && alpha == 1.0 && quadBatch.opaque();
    mSyncRequired = true;
    mNumQuads += numQuads;
}

uint32_t QuadBatch::contentVersion() const {
    const platform::gpu::textures::TextureBase* gpu = mTexture ? mTexture->base() : nullptr;
    return gpu ? gpu->contentVersion() : 0;
}

bool QuadBatch::opaqueQuad(int32_t quadID) const {
    const std::span<const double> vertices =
        std::as_const(mVertexData).rawData().subspan(size_t(quadID) * 4 * EPV, 4 * EPV);
    return drawn_quad::opaqueAlphas(vertices) &&
           (!mTexture || drawn_quad::opaqueTexels(*mTexture, vertices));
}

bool QuadBatch::opaque() const {
    // Judged again once the texture has new content (a text drawn anew, a picture uploaded into
    // it): a batch compiled once and drawn for long must not keep an answer of its past.
    const uint32_t version = contentVersion();
    if (mOpaqueVersion != version) {
        mOpaqueVersion = version;
        mOpaque = mNumQuads > 0;
        for (int32_t q = 0; q < mNumQuads && mOpaque; ++q) mOpaque = opaqueQuad(q);
    }
    return mOpaque;
}

void QuadBatch::convertAlphaForm(int vertexID, int numVertices, bool fromPremultiplied) {
    std::span<double> raw = mVertexData.rawData();
    for (int i = vertexID; i < vertexID + numVertices; ++i) {
        double* v = raw.data() + i * EPV + VertexData::COLOR_OFFSET;
        const double a = v[3];
        if (fromPremultiplied) {
            if (a == 0.0) continue;
            for (int c = 0; c < 3; ++c) v[c] /= a;
        } else {
            for (int c = 0; c < 3; ++c) v[c] *= a;
        }
    }
}

bool QuadBatch::isStateChange(bool tinted, double parentAlpha, textures::Texture* texture,
                              std::string_view smoothing, std::string_view blendMode, int numQuads,
                              bool premultipliedAlpha) const {
    if (mNumQuads == 0) return false;
    if (mNumQuads + numQuads > MAX_NUM_QUADS) return true;
    // Colours of the other alpha form would be drawn too bright or too dark.
    if (premultipliedAlpha != mVertexData.premultipliedAlpha()) return true;
    if (!mTexture && !texture) return !sameName(this->blendMode(), blendMode);
    if (mTexture && texture) {
        // The same texture object has the same GPU texture and wrapping.
        if (mTexture.get() != texture &&
            (mTexture->base() != texture->base() || mTexture->repeat() != texture->repeat())) {
            return true;
        }
        return !sameName(mSmoothing, smoothing) || mTinted != (tinted || parentAlpha != 1.0) ||
               !sameName(this->blendMode(), blendMode);
    }
    return true;
}

void QuadBatch::transformQuad(int quadID, const Matrix& matrix) {
    mVertexData.transformVertex(quadID * 4, matrix, 4);
    mSyncRequired = true;
    mPrepared = 0;
}

uint32_t QuadBatch::getVertexColor(int quadID, int vertexID) const {
    return mVertexData.getColor(quadID * 4 + vertexID);
}

void QuadBatch::setVertexColor(int quadID, int vertexID, uint32_t color) {
    mOpaque = false;
    mVertexData.setColor(quadID * 4 + vertexID, color);
    mSyncRequired = true;
    mPrepared = 0;
}

double QuadBatch::getVertexAlpha(int quadID, int vertexID) const {
    return mVertexData.getAlpha(quadID * 4 + vertexID);
}

void QuadBatch::setVertexAlpha(int quadID, int vertexID, double alpha) {
    mOpaque = false;
    mVertexData.setAlpha(quadID * 4 + vertexID, alpha);
    mSyncRequired = true;
    mPrepared = 0;
}

uint32_t QuadBatch::getQuadColor(int quadID) const {
    return mVertexData.getColor(quadID * 4);
}

void QuadBatch::setQuadColor(int quadID, uint32_t color) {
    mOpaque = false;
    for (int i = 0; i < 4; ++i) mVertexData.setColor(quadID * 4 + i, color);
    mSyncRequired = true;
    mPrepared = 0;
}

double QuadBatch::getQuadAlpha(int quadID) const {
    return mVertexData.getAlpha(quadID * 4);
}

void QuadBatch::setQuadAlpha(int quadID, double alpha) {
    mOpaque = false;
    for (int i = 0; i < 4; ++i) mVertexData.setAlpha(quadID * 4 + i, alpha);
    mSyncRequired = true;
    mPrepared = 0;
}

Rectangle QuadBatch::getQuadBounds(int quadID, const Matrix* transformationMatrix,
                                   Rectangle* resultRect) const {
    return mVertexData.getBounds(transformationMatrix, quadID * 4, 4, resultRect);
}

Rectangle QuadBatch::getBounds(const DisplayObject* targetSpace, Rectangle* resultRect) const {
    if (targetSpace == this) return mVertexData.getBounds(nullptr, 0, mNumQuads * 4, resultRect);
    const Matrix matrix = getTransformationMatrix(targetSpace);
    return mVertexData.getBounds(&matrix, 0, mNumQuads * 4, resultRect);
}

void QuadBatch::render(core::RenderSupport& support, double parentAlpha) {
    if (mNumQuads == 0) return;
    if (mBatchable) {
        support.batchQuadBatch(*this, parentAlpha);
    } else {
        support.finishQuadBatch();
        support.raiseDrawCount();
        renderCustom(support.mvpMatrix(), alpha() * parentAlpha, support.blendMode());
    }
}

void QuadBatch::compile(DisplayObject& object, std::vector<platform::Ref<QuadBatch>>& quadBatches,
                        std::vector<platform::Ref<textures::Texture>>* madeTextures) {
    compileObject(object, quadBatches, -1, Matrix(), 1.0, {}, false, madeTextures);
}

int QuadBatch::compileObject(DisplayObject& object,
                             std::vector<platform::Ref<QuadBatch>>& quadBatches, int quadBatchID,
                             const Matrix& transformationMatrix, double alpha,
                             std::string_view blendMode, bool ignoreCurrentFilter,
                             std::vector<platform::Ref<textures::Texture>>* madeTextures) {
    const bool isRootObject = quadBatchID == -1;
    double objectAlpha = object.alpha();
    filters::FragmentFilter* filter = object.filter();
    if (isRootObject) {
        // The root's own placement, alpha, blend mode and filter are left to whoever draws the
        // batches.
        quadBatchID = 0;
        objectAlpha = 1.0;
        blendMode = object.blendMode();
        ignoreCurrentFilter = true;
        if (quadBatches.empty()) {
            quadBatches.push_back(platform::make<QuadBatch>());
        } else {
            quadBatches[0]->reset();
        }
    }

    if (filter && !ignoreCurrentFilter) {
        const std::string& mode = filter->mode();
        if (mode == filters::FragmentFilterMode::ABOVE) {
            quadBatchID = compileObject(object, quadBatches, quadBatchID, transformationMatrix,
                                        alpha, blendMode, true, madeTextures);
        }
        quadBatchID =
            compileObject(*filter->compile(object, madeTextures), quadBatches, quadBatchID,
                          transformationMatrix, alpha, blendMode, false, madeTextures);
        if (mode == filters::FragmentFilterMode::BELOW) {
            quadBatchID = compileObject(object, quadBatches, quadBatchID, transformationMatrix,
                                        alpha, blendMode, true, madeTextures);
        }
    } else if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        const double childAlpha = alpha * objectAlpha;
        Matrix childMatrix;
        const int numChildren = container->numChildren();
        for (int i = 0; i < numChildren; ++i) {
            DisplayObject& child = *container->getChildAt(i);
            if (!child.hasVisibleArea()) continue;
            const std::string_view childBlendMode =
                child.blendMode() == BlendMode::AUTO ? blendMode : child.blendMode();
            childMatrix = transformationMatrix;
            core::RenderSupport::transformMatrixForObject(childMatrix, child);
            quadBatchID = compileObject(child, quadBatches, quadBatchID, childMatrix, childAlpha,
                                        childBlendMode, false, madeTextures);
        }
    } else if (dynamic_cast<Quad*>(&object) || dynamic_cast<QuadBatch*>(&object)) {
        auto* quad = dynamic_cast<Quad*>(&object);
        auto* batch = dynamic_cast<QuadBatch*>(&object);
        auto* image = dynamic_cast<Image*>(&object);
        textures::Texture* texture = batch   ? batch->mTexture.get()
                                     : image ? image->texture()
                                             : nullptr;
        static const std::string noSmoothing;
        const std::string& smoothing = batch   ? batch->mSmoothing
                                       : image ? image->smoothing()
                                               : noSmoothing;
        const bool tinted = batch ? batch->mTinted : quad->tinted();
        const int numQuads = batch ? batch->mNumQuads : 1;
        const bool pma = batch ? batch->premultipliedAlpha() : quad->premultipliedAlpha();

        QuadBatch* current = quadBatches[quadBatchID].get();
        if (current->isStateChange(tinted, alpha * objectAlpha, texture, smoothing, blendMode,
                                   numQuads, pma)) {
            ++quadBatchID;
            if (static_cast<int>(quadBatches.size()) <= quadBatchID) {
                quadBatches.push_back(platform::make<QuadBatch>());
            }
            current = quadBatches[quadBatchID].get();
            current->reset();
        }
        if (quad) {
            current->addQuad(*quad, alpha, texture, smoothing, &transformationMatrix, blendMode);
        } else {
            current->addQuadBatch(*batch, alpha, &transformationMatrix, blendMode);
        }
    } else {
        throw platform::Error("Unsupported display object: " + object.className());
    }

    if (isRootObject) {
        while (static_cast<int>(quadBatches.size()) - 1 > quadBatchID) {
            platform::Ref<QuadBatch> surplus = quadBatches.back();
            quadBatches.pop_back();
            surplus->dispose();
        }
    }
    return quadBatchID;
}

platform::gpu::GpuProgram* QuadBatch::getProgram(bool tinted, std::string_view smoothing) {
    static const std::string quadProgramName = QUAD_PROGRAM_NAME;
    core::Engine* engine = core::Engine::current();
    const std::string& name =
        mTexture ? getImageProgramName(tinted, mTexture->mipMapping(), mTexture->repeat(),
                                       mTexture->format(), smoothing)
                 : quadProgramName;
    if (platform::gpu::GpuProgram* program = engine->getProgram(name)) return program;
    std::string vertexShader, fragmentShader;
    if (!mTexture) {
        vertexShader = QUAD_VERTEX_SHADER;
        fragmentShader = QUAD_FRAGMENT_SHADER;
    } else {
        vertexShader = tinted ? IMAGE_TINTED_VERTEX_SHADER : IMAGE_VERTEX_SHADER;
        fragmentShader = tinted ? IMAGE_TINTED_FRAGMENT_SHADER : IMAGE_FRAGMENT_SHADER;
        fragmentShader.replace(
            fragmentShader.find("<???>"), 5,
            core::RenderSupport::getTextureLookupFlags(mTexture->format(), mTexture->mipMapping(),
                                                       mTexture->repeat(), smoothing));
    }
    return engine->registerProgramFromSource(name, vertexShader, fragmentShader).get();
}

const std::string& QuadBatch::getImageProgramName(bool tinted, bool mipMap, bool repeat,
                                                  std::string_view format,
                                                  std::string_view smoothing) {
    unsigned flags = 0;
    if (tinted) flags |= 0x01;
    if (mipMap) flags |= 0x02;
    if (repeat) flags |= 0x04;
    if (smoothing == textures::TextureSmoothing::NONE) {
        flags |= 0x08;
    } else if (smoothing == textures::TextureSmoothing::TRILINEAR) {
        flags |= 0x10;
    }
    if (format == "compressed") {
        flags |= 0x20;
    } else if (format == "compressedAlpha") {
        flags |= 0x40;
    }
    // Each name is built once per run.
    static std::array<std::string, 0x80> sProgramNameCache;
    std::string& name = sProgramNameCache[flags];
    if (name.empty()) {
        char text[16];
        std::snprintf(text, sizeof text, "QB_i.%x", flags);
        name = text;
    }
    return name;
}

}  // namespace engine::display
