/*
 * Runs a display object through shader passes and either draws the result to the current target or
 * bakes it into a batch. render() picks between the baked batch and renderPasses(), which measures
 * the object, readies buffers and textures, draws the object into the first pass texture and then
 * runs the passes. compile() takes the baking path with a support of its own. Pass textures are
 * kept between frames and resized on demand, while a bake releases them as soon as its output
 * exists. The projection, render target, matrix and clip rectangle changed on the way are put back
 * in renderPasses().
 */
#include "engine/filters/FragmentFilter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Stage.h"
#include "engine/errors/MissingContextError.h"
#include "engine/filters/FragmentFilterMode.h"
#include "engine/textures/Texture.h"
#include "engine/utils/MatrixUtil.h"
#include "engine/utils/RectangleUtil.h"
#include "platform/Error.h"
#include "platform/display/GpuStage.h"
#include "platform/events/Event.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuIndexBuffer.h"
#include "platform/gpu/GpuProgram.h"
#include "platform/gpu/GpuVertexBuffer.h"

namespace engine::filters {

using platform::Ref;
using platform::geom::Matrix;
using platform::geom::Rectangle;

namespace {

constexpr const char* NOT_ON_STAGE = "Filtered object must be on the stage.";
constexpr const char* NOT_IMPLEMENTED = "Method has to be implemented in subclass!";

// The negated comparison also refuses NaN, which `resolution <= 0` would let through.
void requirePositive(double resolution) {
    if (!(resolution > 0)) throw platform::ArgumentError("Resolution must be > 0");
}

}  // namespace

FragmentFilter::FragmentFilter(int32_t numPasses, double resolution) : mVertexData(4, false) {
    if (numPasses < 1) throw platform::ArgumentError("At least one pass is required.");
    requirePositive(resolution);
    core::Engine* engine = core::Engine::current();
    if (!engine) throw errors::MissingContextError();

    mNumPasses = numPasses;
    mResolution = resolution;
    // Corners run top left, top right, bottom left, bottom right. updateBuffers() sets the
    // positions in the same order, and INDEX_DATA builds the triangles 0-1-2 and 1-3-2 from it, so
    // the three must change together.
    mVertexData.setTexCoords(0, 0, 0);
    mVertexData.setTexCoords(1, 1, 0);
    mVertexData.setTexCoords(2, 0, 1);
    mVertexData.setTexCoords(3, 1, 1);

    // Buffers, pass textures and a baked cache die with a lost context; they are made again
    // once the engine (priority 10) has taken the new one.
    if (platform::display::GpuStage* stage = engine->gpuStage()) {
        mGpuStage = stage;
        // Kept in a member because stopListening() has to hand the same function back to remove
        // it.
        mContextListener = platform::Function::weak(this, &FragmentFilter::onContextCreated);
        stage->addEventListener(platform::events::Event::GPU_CONTEXT_CREATE, mContextListener,
                                false, 0, true);
    }
}

FragmentFilter::~FragmentFilter() {
    stopListening();
}

// Clearing the stage reference makes a second call do nothing, so dispose() followed by the
// destructor is fine.
void FragmentFilter::stopListening() {
    if (auto stage = mGpuStage.lock()) {
        stage->removeEventListener(platform::events::Event::GPU_CONTEXT_CREATE, mContextListener);
    }
    mGpuStage = nullptr;
}

// With the listener gone, a later context no longer reaches this filter. A pending cache request
// is not cancelled here.
void FragmentFilter::dispose() {
    stopListening();
    if (mVertexBuffer) mVertexBuffer->dispose();
    if (mIndexBuffer) mIndexBuffer->dispose();
    mVertexBuffer = nullptr;
    mIndexBuffer = nullptr;
    disposePassTextures();
    disposeCache();
}

void FragmentFilter::onContextCreated() {
    // The old GPU objects died with the old context: forget them.
    mVertexBuffer = nullptr;
    mIndexBuffer = nullptr;
    // Cleared without dispose(), unlike disposePassTextures(), because these textures belong to
    // the lost context.
    mPassTextures.clear();
    createPrograms();
    // A bake cannot be restored from the dead texture, so it is requested again and the next
    // render makes it. A request still pending simply stays set.
    if (mCache) cache();
}

void FragmentFilter::render(display::DisplayObject& object, core::RenderSupport& support,
                            double parentAlpha) {
    // ABOVE and BELOW draw the plain object a second time, outside the passes, so it never enters
    // the filter's input twice.
    if (mMode == FragmentFilterMode::ABOVE) object.render(support, parentAlpha);
    if (mCacheRequested) {
        mCacheRequested = false;
        // Baked at full alpha, since the batch gets parentAlpha each time it is drawn; baking it
        // in would apply it twice. An empty object yields an empty batch rather than null, so it
        // counts as cached too.
        mCache = renderPasses(object, support, 1.0, true);
        disposePassTextures();
    }
    if (mCache)
        mCache->render(support, parentAlpha);
    else
        renderPasses(object, support, parentAlpha, false);
    if (mMode == FragmentFilterMode::BELOW) object.render(support, parentAlpha);
}

Ref<display::QuadBatch> FragmentFilter::renderPasses(display::DisplayObject& object,
                                                     core::RenderSupport& support,
                                                     double parentAlpha, bool intoCache) {
    // Pixels per point: a resolution of 0.5 on a content scale factor of 2 gives 1.
    const double scale = mResolution * core::Engine::currentContentScaleFactor();
    display::DisplayObjectContainer* stage = object.stage();
    platform::gpu::GpuContext* context = core::Engine::currentContext();
    if (!stage) throw platform::Error(NOT_ON_STAGE);
    if (!context) throw errors::MissingContextError();

    Rectangle bounds;
    Rectangle boundsPot;
    // Only direct output is cut to the stage. A baked one may be moved into view later, so it has
    // to hold the whole object.
    if (!calculateBounds(object, *stage, scale, !intoCache, bounds, boundsPot)) {
        disposePassTextures();
        // compile() and render() rely on a bake never returning null; null is the normal result of
        // direct drawing.
        return intoCache ? platform::make<display::QuadBatch>() : nullptr;
    }
    // Checked before anything changes, so that a refused filter leaves the support usable.
    Ref<textures::Texture> previousTarget = support.renderTarget();
    if (previousTarget) {
        throw platform::IllegalOperationError(
            "It's currently not possible to stack filters! This limitation will be removed in a "
            "future GpuStage version.");
    }

    updateBuffers(*context, boundsPot);
    updatePassTextures(boundsPot.width, boundsPot.height, scale);

    // Quads collected so far belong to the old target and matrices, so they go out before either
    // changes.
    support.finishQuadBatch();
    // A negative pass count cast directly would wrap: -1 would add 4294967295 draws.
    support.raiseDrawCount(static_cast<uint32_t>(std::max(mNumPasses, 0)));
    support.pushMatrix();
    // pushMatrix() is paired with popMatrix() below, but the projection is saved by hand because
    // the orthographic one replaces it.
    mProjMatrix = support.projectionMatrix();

    Ref<textures::Texture> cacheTexture;
    if (intoCache) {
        cacheTexture = textures::Texture::empty(boundsPot.width, boundsPot.height, PMA, false, true,
                                                scale, "bgra");
    }

    // The object lands at its stage position inside the texture that covers boundsPot.
    support.setRenderTarget(mPassTextures[0].get());
    core::RenderSupport::clear();
    support.setBlendMode("normal");
    support.setOrthographicProjection(bounds.x, bounds.y, boundsPot.width, boundsPot.height);
    // parentAlpha enters the direct output here and is not applied again when the final quad is
    // drawn.
    object.render(support, parentAlpha);
    support.finishQuadBatch();

    core::RenderSupport::setBlendFactors(PMA, "normal");
    // The quad's corners are already in stage coordinates, so the object's own matrix must not
    // move them again.
    support.loadIdentity();
    // Limits the passes to the grown bounds; the rest of the power-of-two texture is only padding.
    support.pushClipRect(bounds);
    context->setVertexBufferAt(mVertexPosAtID, mVertexBuffer.get(),
                               utils::VertexData::POSITION_OFFSET, "float2");
    context->setVertexBufferAt(mTexCoordsAtID, mVertexBuffer.get(),
                               utils::VertexData::TEXCOORD_OFFSET, "float2");

    // Pass i reads texture i % 2 and, unless it is the last, writes the other one. With three
    // passes the object starts in texture 0, pass 0 goes from 0 to 1, pass 1 from 1 to 0, and pass
    // 2 from 0 to the output.
    for (int32_t i = 0; i < mNumPasses; ++i) {
        if (i < mNumPasses - 1) {
            support.setRenderTarget(&getPassTexture(i + 1));
            core::RenderSupport::clear();
        } else if (intoCache) {
            support.setRenderTarget(cacheTexture.get());
            core::RenderSupport::clear();
        } else {
            support.setProjectionMatrix(mProjMatrix);
            support.setRenderTarget(previousTarget.get());
            support.translateMatrix(mOffsetX, mOffsetY);
            // The output is clipped where it lands, not where the object is: an offset beyond
            // the margins would otherwise cut a shadow off (the baked output is whole, too).
            support.popClipRect();
            support.pushClipRect(
                Rectangle(bounds.x + mOffsetX, bounds.y + mOffsetY, bounds.width, bounds.height));
            // The object's blend mode applies only where the result meets the target; the earlier
            // passes use normal blending.
            support.setBlendMode(object.blendMode());
            support.applyBlendMode(PMA);
        }

        textures::Texture& passTexture = getPassTexture(i);
        // Sent again in each pass because the last direct pass changes both the projection and the
        // offset.
        context->setProgramConstantsFromMatrix("vertex", mMvpConstantID, support.mvpMatrix3D(),
                                               true);
        context->setTextureAt(mBaseTextureID, passTexture.base());
        activate(i, *context, passTexture);
        context->drawTriangles(mIndexBuffer.get(), 0, 2);
        deactivate(i, *context, passTexture);
    }

    context->setVertexBufferAt(mVertexPosAtID, nullptr);
    context->setVertexBufferAt(mTexCoordsAtID, nullptr);
    context->setTextureAt(mBaseTextureID, nullptr);
    // Undoes the pushMatrix() above and then removes whichever clip rectangle is current: the
    // bounds, or the displaced one that took its place.
    support.popMatrix();
    support.popClipRect();

    if (!intoCache) return nullptr;

    // A bake never enters the branch that restores the target and projection, so both are restored
    // here.
    support.setRenderTarget(previousTarget.get());
    support.setProjectionMatrix(mProjMatrix);

    // Drawn later under the object's model-view matrix, the image lands where the direct
    // output would have been, and it follows the object when the object moves.
    Ref<display::QuadBatch> quadBatch = platform::make<display::QuadBatch>();
    Ref<display::Image> image = platform::make<display::Image>(cacheTexture.get());
    // Maps stage space into the object's space. For an unscaled object at stage x 100 whose grown
    // bounds start at 90, the image lands at local x -10.
    Matrix matrix = stage->getTransformationMatrix(&object);
    utils::MatrixUtil::prependTranslation(matrix, bounds.x + mOffsetX, bounds.y + mOffsetY);
    quadBatch->addImage(*image, 1.0, &matrix);
    return quadBatch;
}

void FragmentFilter::updateBuffers(platform::gpu::GpuContext& context, const Rectangle& bounds) {
    mVertexData.setPosition(0, bounds.x, bounds.y);
    mVertexData.setPosition(1, bounds.right(), bounds.y);
    mVertexData.setPosition(2, bounds.x, bounds.bottom());
    mVertexData.setPosition(3, bounds.right(), bounds.bottom());

    // Both buffers are made and dropped together, so one test covers both. The indices never
    // change and are uploaded once, the corners on every call.
    if (!mVertexBuffer) {
        mVertexBuffer =
            context.createVertexBuffer(4, utils::VertexData::ELEMENTS_PER_VERTEX, "staticDraw");
        mIndexBuffer = context.createIndexBuffer(6, "staticDraw");
        mIndexBuffer->uploadFromVector(std::span<const uint16_t>(INDEX_DATA), 0, 6);
    }
    mVertexBuffer->uploadFromVector(mVertexData.rawData(), 0, 4);
}

void FragmentFilter::updatePassTextures(double width, double height, double scale) {
    const size_t count = mNumPasses > 1 ? 2 : 1;
    // The size test comes first because it keeps mPassTextures[0] from being read while the list
    // is empty. The 0.1 pixel tolerance absorbs rounding: 64 points at scale 2 match a native
    // width of 128.
    const bool needsUpdate = mPassTextures.size() != count ||
                             std::abs(mPassTextures[0]->nativeWidth() - width * scale) > 0.1 ||
                             std::abs(mPassTextures[0]->nativeHeight() - height * scale) > 0.1;
    if (!needsUpdate) return;

    disposePassTextures();
    mPassTextures.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        mPassTextures.push_back(
            textures::Texture::empty(width, height, PMA, false, true, scale, "bgra"));
    }
}

textures::Texture& FragmentFilter::getPassTexture(int32_t pass) {
    return *mPassTextures[pass % 2];
}

bool FragmentFilter::calculateBounds(display::DisplayObject& object, display::DisplayObject& stage,
                                     double scale, bool intersectWithStage, Rectangle& resultRect,
                                     Rectangle& resultPotRect) {
    core::Engine* engine = core::Engine::current();
    // A tree rooted elsewhere than in a display::Stage is measured by the engine's stage.
    const auto* realStage = dynamic_cast<const display::Stage*>(&stage);
    const double stageWidth = realStage ? realStage->stageWidth() : engine->stageWidth();
    const double stageHeight = realStage ? realStage->stageHeight() : engine->stageHeight();
    double marginX = mMarginX;
    double marginY = mMarginY;
    // The stage or root is filtered over exactly the stage area, without margins.
    if (&object == &stage || &object == engine->root()) {
        resultRect.setTo(0, 0, stageWidth, stageHeight);
        marginX = 0;
        marginY = 0;
    } else {
        object.getBounds(&stage, &resultRect);
    }
    if (intersectWithStage) {
        // Done before the margins are added, so the result may reach past the stage edge by a
        // margin.
        utils::RectangleUtil::intersect(resultRect, Rectangle(0, 0, stageWidth, stageHeight),
                                        &resultRect);
    }
    // At scale 1, a 100 x 50 object with margins of 10 becomes 120 x 70 and gets a 128 x 128
    // texture area.
    return FilterArea::fit(resultRect, marginX, marginY, scale, resultPotRect);
}

void FragmentFilter::disposePassTextures() {
    for (const Ref<textures::Texture>& texture : mPassTextures) texture->dispose();
    mPassTextures.clear();
}

void FragmentFilter::disposeCache() {
    if (!mCache) return;
    // Fetched and released while the batch still refers to it; the batch of an empty object has no
    // texture.
    if (textures::Texture* texture = mCache->texture()) texture->dispose();
    mCache->dispose();
    mCache = nullptr;
}

void FragmentFilter::createPrograms() {
    throw platform::Error(NOT_IMPLEMENTED);
}

void FragmentFilter::activate(int32_t pass, platform::gpu::GpuContext& context,
                              textures::Texture& texture) {
    throw platform::Error(NOT_IMPLEMENTED);
}

Ref<platform::gpu::GpuProgram> FragmentFilter::assembleShader(
    std::optional<std::string_view> fragmentShader, std::optional<std::string_view> vertexShader) {
    // The vertex source goes first here, the reverse of this method's own parameter order.
    return core::RenderSupport::assembleShader(vertexShader.value_or(STD_VERTEX_SHADER),
                                               fragmentShader.value_or(STD_FRAGMENT_SHADER));
}

// Calling this on a cached filter throws the old bake away, which is how changes to the object are
// picked up.
void FragmentFilter::cache() {
    mCacheRequested = true;
    disposeCache();
}

// Also cancels a request that no render has served yet.
void FragmentFilter::clearCache() {
    mCacheRequested = false;
    disposeCache();
}

void FragmentFilter::setResolution(double value) {
    requirePositive(value);
    // Pass textures adapt at the next direct render, but an existing bake keeps its old
    // resolution.
    mResolution = value;
}

Ref<display::QuadBatch> FragmentFilter::compile(display::DisplayObject& object,
                                                std::vector<Ref<textures::Texture>>* madeTextures) {
    if (mCache) return mCache;
    display::DisplayObjectContainer* stage = object.stage();
    if (!stage) throw platform::Error(NOT_ON_STAGE);

    // The support lives for this call only: its batches hold GPU buffers.
    Ref<core::RenderSupport> support = platform::make<core::RenderSupport>();
    Ref<display::QuadBatch> output;
    try {
        // Gives the fresh support the object-to-stage matrix that render() expects its caller to
        // have set.
        object.getTransformationMatrix(stage, &support->modelViewMatrix());
        output = renderPasses(object, *support, 1.0, true);
    } catch (...) {
        // Released on failure as well, so that the batches' GPU buffers do not outlive the call.
        support->dispose();
        throw;
    }
    support->dispose();
    // Like a baked cache, the output needs no pass textures afterwards.
    disposePassTextures();
    if (madeTextures && output->texture()) madeTextures->push_back(output->texture());
    return output;
}

}  // namespace engine::filters
