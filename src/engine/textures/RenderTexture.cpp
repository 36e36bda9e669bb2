/*
 * Draws display objects into a GPU texture that can then be shown itself. Both draw() and
 * drawBundled() go through renderBundled(), which swaps the two textures if persistent, sets
 * target and clip rectangle, copies the old contents in, runs the drawing and leaves through
 * finishBundle(). While mDrawing is set, draw() skips that frame and calls render() directly, so
 * nested draws share one pass. The two textures are made alike, so the region and projection set
 * up in the constructor stay valid after a swap.
 */
#include "engine/textures/RenderTexture.h"

#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/errors/MissingContextError.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/TextureSmoothing.h"
#include "engine/utils/MatrixUtil.h"
#include "engine/utils/execute.h"
#include "engine/utils/getNextPowerOfTwo.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuContextProfile.h"
#include "platform/gpu/GpuVertexBuffer.h"
#include "platform/gpu/textures/RectangleTexture.h"

namespace engine::textures {

using platform::Ref;
using platform::geom::Matrix;
using platform::geom::Rectangle;

namespace {

double resolveScale(double scale) {
    return scale > 0 ? scale : core::Engine::currentContentScaleFactor();
}

bool probeNonPotSupport() {
    core::Engine* target = core::Engine::current();
    if (!target) throw platform::NullReferenceError();
    core::Engine::ContextDataTable* table = target->contextData();
    if (!table) throw platform::NullReferenceError();
    auto& data = *table;
    // A stored answer is used as it is, so the trial below runs once per context data table.
    auto stored = data.find(RenderTexture::CONTEXT_POT_SUPPORT_KEY);
    if (stored != data.end() && !stored->second.isNullish())
        return platform::toBoolean(stored->second);

    bool support = false;
    platform::gpu::GpuContext* context = core::Engine::currentContext();
    if (target->profile() != platform::gpu::GpuContextProfile::BASELINE_CONSTRAINED &&
        (!context || context->offers("createRectangleTexture"))) {
        if (!context) throw platform::NullReferenceError();
        Ref<platform::gpu::textures::RectangleTexture> texture;
        Ref<platform::gpu::GpuVertexBuffer> buffer;
        // Support is found by trying: a 2 x 3 target has a side that is no power of two, and an
        // Error from one of these steps counts as no support.
        try {
            texture = context->createRectangleTexture(2, 3, "bgra", true);
            context->setRenderToTexture(texture);
            context->clear();
            context->setRenderToBackBuffer();
            buffer = context->createVertexBuffer(1, 1, "staticDraw");
            support = true;
        } catch (const platform::Error&) {
            support = false;
        }
        // Reached after success and failure alike; the null checks cover a step that failed before
        // its object was made.
        if (texture) texture->dispose();
        if (buffer) buffer->dispose();
    }
    data[RenderTexture::CONTEXT_POT_SUPPORT_KEY] = support;
    return support;
}

// The size of the GPU textures in points: the requested one, or padded to powers of two in
// pixels where only such textures can be drawn into.
double legalSide(int32_t side, double scale) {
    if (probeNonPotSupport()) return side;
    // The rounding happens in pixels and the result goes back to points: a side of 100 at scale 2
    // is 200 pixels, padded to 256, which returns 128.
    return utils::getNextPowerOfTwo(platform::toInt32(side * scale)) / scale;
}

Ref<Texture> makeTexture(int32_t width, int32_t height, double scale) {
    Ref<Texture> texture = Texture::empty(legalSide(width, scale), legalSide(height, scale),
                                          RenderTexture::PMA, false, true, scale, "bgra", false);
    ConcreteTexture* root = texture->root();
    root->setOnRestore(platform::Function::weak(root, &ConcreteTexture::clear));
    return texture;
}

void renderTextureRequireContext() {
    if (!core::Engine::currentContext()) throw errors::MissingContextError();
}

}  // namespace

// The first texture is handed to the base class as an owned parent, with the requested size as its
// region, so padding stays outside width() and height().
RenderTexture::RenderTexture(int32_t width, int32_t height, bool persistent, double scale)
    : SubTexture(makeTexture(width, height, resolveScale(scale)).get(),
                 Rectangle(0, 0, width, height), true) {
    mActiveTexture = parent();
    mSupport = platform::make<core::RenderSupport>();
    // The projection spans the root, padding included, because the render target is the whole GPU
    // texture and not just the visible region.
    mSupport->setOrthographicProjection(0, 0, mActiveTexture->root()->width(),
                                        mActiveTexture->root()->height());
    // Having a buffer texture is what isPersistent() tests, so this block alone decides the mode.
    if (persistent) {
        mBufferTexture = makeTexture(width, height, resolveScale(scale));
        mHelperImage = platform::make<display::Image>(mBufferTexture.get());
        // The old contents are copied at every drawing, and smoothing would blur them a little
        // more each time.
        mHelperImage->setSmoothing(TextureSmoothing::NONE);
    }
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::dispose() {
    mSupport->dispose();
    mActiveTexture->dispose();
    if (isPersistent()) {
        mBufferTexture->dispose();
        mHelperImage->dispose();
    }
    // The owned parent is one of the two textures, released above.
    Texture::dispose();
}

// Asks the active texture and not the parent: after a swap the parent may be the one holding the
// older contents.
platform::gpu::textures::TextureBase* RenderTexture::base() const {
    return mActiveTexture->base();
}

ConcreteTexture* RenderTexture::root() const {
    return mActiveTexture->root();
}

bool RenderTexture::supportsNonPotDimensions() const {
    return probeNonPotSupport();
}

void RenderTexture::draw(display::DisplayObject* object, const Matrix* matrix, double alpha,
                         int32_t antiAliasing) {
    if (!object) return;
    // Inside a block the target is already set and cleared; starting another pass here would swap
    // the textures halfway through the drawing.
    if (mDrawing) {
        render(object, matrix, alpha);
    } else {
        renderBundled([&] { render(object, matrix, alpha); }, antiAliasing);
    }
}

void RenderTexture::drawBundled(const platform::Function& drawingBlock, int32_t antiAliasing) {
    renderBundled([&] { utils::execute(drawingBlock, nullptr, nullptr, 1.0); }, antiAliasing);
}

void RenderTexture::render(display::DisplayObject* object, const Matrix* matrix, double alpha) {
    // Starts from the identity for every object, so that the transformation of the one drawn
    // before does not carry over.
    mSupport->loadIdentity();
    mSupport->setBlendMode(object->blendMode());
    if (matrix) {
        utils::MatrixUtil::prependMatrix(mSupport->modelViewMatrix(), *matrix);
    } else {
        mSupport->transformMatrix(*object);
    }
    object->render(*mSupport, alpha);
}

template <class Block>
void RenderTexture::renderBundled(Block&& block, int32_t antiAliasing) {
    // Comes before the swap, so that a call without a context leaves the active texture as it was.
    renderTextureRequireContext();
    if (isPersistent()) {
        // With textures A (active) and B, the first drawing goes into B and the second into A,
        // with B copied in first. The helper image has to follow, as the source changes each time.
        std::swap(mActiveTexture, mBufferTexture);
        mHelperImage->setTexture(mBufferTexture.get());
    }
    mSupport->pushClipRect(Rectangle(0, 0, mActiveTexture->width(), mActiveTexture->height()));
    try {
        mSupport->setRenderTarget(mActiveTexture.get(), antiAliasing);
        core::RenderSupport::clear(0, 0.0);
        // On the first drawing the buffer holds nothing worth keeping, so the copy is left out and
        // the flag set for the next one.
        if (isPersistent() && mBufferReady) {
            mSupport->batchQuad(*mHelperImage, 1.0, mHelperImage->texture(),
                                mHelperImage->smoothing());
        } else {
            mBufferReady = true;
        }
        mDrawing = true;
        block();
    } catch (...) {
        finishBundle(true);
        throw;
    }
    finishBundle(false);
}

void RenderTexture::finishBundle(bool afterError) {
    mDrawing = false;
    std::exception_ptr flushError;
    try {
        // The quads still batched belong to this texture, so they are drawn before the target is
        // reset. A failure is held back until the end, so that the state below is restored in
        // either case.
        mSupport->finishQuadBatch();
    } catch (...) {
        // After an error of the block that error is the one to report.
        if (!afterError) flushError = std::current_exception();
    }
    mSupport->nextFrame();
    mSupport->setRenderTarget(nullptr);
    mSupport->popClipRect();
    if (flushError) std::rethrow_exception(flushError);
}

void RenderTexture::clear(uint32_t rgb, double alpha) {
    renderTextureRequireContext();
    // Fills the active texture in place: the old contents are replaced entirely, so neither a swap
    // nor a copy is needed.
    mSupport->setRenderTarget(mActiveTexture.get());
    core::RenderSupport::clear(rgb, alpha);
    mSupport->setRenderTarget(nullptr);
    // The fill is the visible contents now: the next drawing carries it over. (Before the first
    // drawing it would otherwise be dropped, the first drawing starting from transparent black.)
    if (isPersistent()) mBufferReady = true;
}

}  // namespace engine::textures
