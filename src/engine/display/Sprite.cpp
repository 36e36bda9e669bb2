/*
 * Clips a container to a rectangle and can draw its subtree from compiled quad batches. Flattening
 * only sets a flag; the next render whose clip area is not empty compiles the children into
 * batches and filter textures, clears the flag and draws the batches. Later renders reuse them
 * until the sprite is flattened again, unflattened or disposed. The clip rectangle is kept in the
 * sprite's own space, so hit tests use it directly, while bounds and rendering convert it first.
 */
#include "engine/display/Sprite.h"

#include "engine/core/RenderSupport.h"
#include "engine/display/BlendMode.h"
#include "engine/display/QuadBatch.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "engine/utils/MatrixUtil.h"
#include "engine/utils/RectangleUtil.h"

namespace engine::display {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

void Sprite::dispose() {
    disposeFlattenedContents();
    DisplayObjectContainer::dispose();
}

void Sprite::disposeFlattenedContents() {
    disposeTextures(mFlattenedTextures);
    if (!mFlattenedContents) return;
    for (auto& batch : *mFlattenedContents) batch->dispose();
    // Reset rather than cleared: an empty list that still exists would count as flattened, and
    // render would draw nothing instead of the children.
    mFlattenedContents.reset();
}

void Sprite::disposeTextures(std::vector<platform::Ref<textures::Texture>>& textures) {
    for (auto& texture : textures) texture->dispose();
    textures.clear();
}

// Batches of an earlier compilation stay until the next render replaces their contents, and
// several calls before that render cost one compilation.
void Sprite::flatten() {
    mFlattenRequested = true;
    broadcastEventWith(events::Event::FLATTEN);
}

void Sprite::unflatten() {
    mFlattenRequested = false;
    disposeFlattenedContents();
}

bool Sprite::isFlattened() const {
    return mFlattenedContents.has_value() || mFlattenRequested;
}

const platform::geom::Rectangle* Sprite::clipRect() const {
    return mClipRect ? &*mClipRect : nullptr;
}

void Sprite::setClipRect(const platform::geom::Rectangle* value) {
    if (value) {
        mClipRect = *value;
    } else {
        mClipRect.reset();
    }
}

std::optional<platform::geom::Rectangle> Sprite::getClipRect(
    const DisplayObject* targetSpace, platform::geom::Rectangle* resultRect) const {
    if (!mClipRect) return std::nullopt;
    // A rotated sprite clips to the axis-aligned box around its rotated clip rectangle.
    platform::geom::Matrix matrix = getTransformationMatrix(targetSpace);
    utils::MatrixUtil::prependTranslation(matrix, mClipRect->x, mClipRect->y);
    const platform::geom::Rectangle result = utils::RectangleUtil::getBounds(*mClipRect, matrix);
    if (resultRect) *resultRect = result;
    return result;
}

platform::geom::Rectangle Sprite::getBounds(const DisplayObject* targetSpace,
                                            platform::geom::Rectangle* resultRect) const {
    platform::geom::Rectangle bounds = DisplayObjectContainer::getBounds(targetSpace);
    if (auto clip = getClipRect(targetSpace))
        utils::RectangleUtil::intersect(bounds, *clip, &bounds);
    if (resultRect) *resultRect = bounds;
    return bounds;
}

DisplayObject* Sprite::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    if (mClipRect && !mClipRect->containsPoint(localPoint)) return nullptr;
    return DisplayObjectContainer::hitTest(localPoint, forTouch);
}

namespace {

// Pops the clip rectangle a sprite pushed, also when drawing its children throws.
struct ClipScope {
    // Stays null while nothing was pushed, so an unclipped render pops nothing.
    core::RenderSupport* support = nullptr;
    ~ClipScope() {
        if (support) support->popClipRect();
    }
};

}  // namespace

void Sprite::render(core::RenderSupport& support, double parentAlpha) {
    ClipScope clip;
    if (mClipRect) {
        const platform::geom::Rectangle stored = support.pushClipRect(*getClipRect(stage()));
        // Set only once the push has succeeded; from here the early return and an exception both
        // pop exactly once.
        clip.support = &support;
        // Nothing is drawn, and a pending flatten request stays pending.
        if (stored.isEmpty()) return;
    }

    if (!mFlattenedContents && !mFlattenRequested) {
        DisplayObjectContainer::render(support, parentAlpha);
        return;
    }
    if (!mFlattenedContents) mFlattenedContents.emplace();
    if (mFlattenRequested) {
        // Compiling may draw filter passes into textures of its own: what was collected goes
        // to the current target first, and the current target is restored afterwards.
        support.finishQuadBatch();
        // The filter textures of the previous compilation go once the new one is made.
        std::vector<platform::Ref<textures::Texture>> previous;
        // The swap leaves the member empty, so the compilation collects only its own textures
        // there.
        previous.swap(mFlattenedTextures);
        QuadBatch::compile(*this, *mFlattenedContents, &mFlattenedTextures);
        disposeTextures(previous);
        support.setRenderTarget(support.renderTarget());
        // Cleared last: if the compilation throws, the request survives and the next render tries
        // again.
        mFlattenRequested = false;
    }
    // Applied at draw time, so fading needs no new compilation: a parent alpha of 0.5 and an own
    // alpha of 0.5 give 0.25.
    const double alpha = parentAlpha * this->alpha();
    const platform::geom::Matrix mvpMatrix = support.mvpMatrix();
    // Quads collected from objects drawn earlier must reach the target before these batches, or
    // the drawing order would change.
    support.finishQuadBatch();
    support.raiseDrawCount(static_cast<uint32_t>(mFlattenedContents->size()));
    for (auto& batch : *mFlattenedContents) {
        // A batch compiled with AUTO takes the blend mode in force at this draw; the others keep
        // their own.
        const std::string& blendMode =
            batch->blendMode() == BlendMode::AUTO ? support.blendMode() : batch->blendMode();
        batch->renderCustom(mvpMatrix, alpha, blendMode);
    }
}

}  // namespace engine::display
