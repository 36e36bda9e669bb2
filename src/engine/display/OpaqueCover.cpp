/*
 * Finds content that need not be drawn because opaque pixels hide it. coversArea walks a display
 * tree for one object that hides a whole rectangle by itself, composing matrices on the way down
 * and charging each visit to a shared budget. CoveredPixels instead adds up many rectangles in a
 * bitmap of one bit a pixel: reset sizes it, add rounds inward and sets bits, covers rounds
 * outward and tests them. Both answer no in doubt, which costs a draw but loses no picture.
 */
#include "engine/display/OpaqueCover.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/DrawnQuad.h"
#include "engine/display/Quad.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/utils/VertexData.h"

namespace engine::display {

namespace {

bool normalBlend(const std::string& mode) {
    return mode == BlendMode::AUTO || mode == BlendMode::NORMAL;
}

bool contains(const platform::geom::Rectangle& outer, const platform::geom::Rectangle& inner) {
    return outer.x <= inner.x && outer.right() >= inner.right() && outer.y <= inner.y &&
           outer.bottom() >= inner.bottom();
}

// A flattened sprite draws its compiled batches: one opaque quad of them must cover the area,
// judged on its own vertices (a rotated quad's box covers more than the quad).
bool batchesCover(const std::vector<platform::Ref<QuadBatch>>& batches,
                  const platform::geom::Matrix& matrix, const platform::geom::Rectangle& area) {
    platform::geom::Rectangle drawn;
    for (const auto& batch : batches) {
        if (!normalBlend(batch->blendMode()) || batch->alpha() != 1.0) continue;
        platform::geom::Matrix batchMatrix = batch->transformationMatrix();
        // The batch's own placement applies first, then the way to the target.
        batchMatrix.concat(matrix);
        const std::span<const double> raw = batch->vertexData().rawData();
        constexpr size_t QUAD = 4 * utils::VertexData::ELEMENTS_PER_VERTEX;
        // The vertex data spans the batch's whole capacity, so the loop must end at numQuads: what
        // lies beyond is not drawn.
        for (int32_t q = 0; q < batch->numQuads(); ++q) {
            if (drawn_quad::uprightArea(raw.subspan(size_t(q) * QUAD, QUAD), batchMatrix, drawn) &&
                contains(drawn, area) && batch->opaqueQuad(q))
                return true;
        }
    }
    return false;
}

}  // namespace

bool coversArea(const DisplayObject& object, const platform::geom::Matrix& matrix,
                const platform::geom::Rectangle& area, int depth, int& budget) {
    // The budget is shared by reference across siblings and levels, and rejected objects use it up
    // too. With 2 left, a container and its first child are examined; the second child takes it to
    // -1 and gets false.
    if (--budget < 0) return false;
    const auto* quad = dynamic_cast<const Quad*>(&object);
    // A quad drawn in the mode "none" replaces what lies below, whatever its alpha.
    const bool replaces = quad && object.blendMode() == BlendMode::NONE;
    // Each container above passed this test at its own visit, so only the object's own alpha and
    // mode are looked at here, while matrix already holds every turn on the way.
    if (!object.hasVisibleArea() || object.filter() || matrix.b != 0.0 || matrix.c != 0.0 ||
        (!replaces && (object.alpha() != 1.0 || !normalBlend(object.blendMode())))) {
        return false;
    }
    if (quad) {
        // What the quad fills is judged on the vertices it draws (a trimmed frame's picture is
        // smaller than the frame), its opacity on the texels they sample.
        platform::geom::Rectangle drawn;
        // The comparison of rectangles comes first, so texels are asked about only for a quad that
        // is large enough.
        return drawn_quad::uprightArea(quad->drawnVertices(), matrix, drawn) &&
               contains(drawn, area) && (replaces || quad->drawsOpaque());
    }
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
    if (!container || !container->drawsChildrenAsPlaced()) return false;
    if (const auto* sprite = dynamic_cast<const Sprite*>(container)) {
        if (sprite->clipRect()) return false;
        // A flattened sprite is judged by the batches it draws, since its children may have
        // changed after they were compiled.
        if (const auto* batches = sprite->flattenedContents())
            return batchesCover(*batches, matrix, area);
        if (sprite->isFlattened()) return false;
    }
    // Tested after the quad case, so at depth 0 a quad can still cover; only the descent into
    // containers ends.
    if (depth <= 0) return false;
    const int32_t count = std::min(container->numChildren(), int32_t(COVER_CHILDREN));
    for (int32_t i = 0; i < count; ++i) {
        const DisplayObject& child = *container->getChildAt(i);
        platform::geom::Matrix childMatrix = child.transformationMatrix();
        childMatrix.concat(matrix);
        // One child must cover the area alone: two children that hide half each do not add up
        // here.
        if (coversArea(child, childMatrix, area, depth - 1, budget)) return true;
    }
    return false;
}

void CoveredPixels::reset(int width, int height) {
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    // Rounded up to whole words: 100 columns take 2 words a row, and so do 128.
    mWords = (mWidth + 63) / 64;
    mBits.assign(size_t(mWords) * size_t(mHeight), 0);
}

CoveredPixels::Span CoveredPixels::pixels(const platform::geom::Rectangle& rect,
                                          bool outward) const {
    // Clamped while still doubles: a huge or infinite side fits an int afterwards (a NaN
    // gives an empty span, which covers refuses first).
    auto clamp = [](double v, int high) {
        return v >= double(high) ? high : (v > 0.0 ? int(v) : 0);
    };
    // A rectangle from 2.3 to 7.7 touches columns 2 to 7 (span 2, 8) but wholly holds only 3 to 6
    // (span 3, 7). One from 2.3 to 2.9 holds none: its inward span 3, 2 is empty.
    const double left = outward ? std::floor(rect.x) : std::ceil(rect.x);
    const double top = outward ? std::floor(rect.y) : std::ceil(rect.y);
    const double right = outward ? std::ceil(rect.right()) : std::floor(rect.right());
    const double bottom = outward ? std::ceil(rect.bottom()) : std::floor(rect.bottom());
    return {clamp(left, mWidth), clamp(top, mHeight), clamp(right, mWidth), clamp(bottom, mHeight)};
}

namespace {

// The bits of columns x0 ... x1 - 1 within word w.
uint64_t wordMask(int w, int x0, int x1) {
    // Word w must overlap the columns, as w0 to w1 in the callers do. For w = 1 and columns 70 to
    // 129, from is 6 and to is 64, giving bits 6 to 63.
    const int from = std::max(x0 - w * 64, 0), to = std::min(x1 - w * 64, 64);
    // Shifting a 64-bit value by 64 is undefined, so a range that reaches the word's end takes all
    // ones instead.
    const uint64_t upper = to == 64 ? ~uint64_t(0) : (uint64_t(1) << to) - 1;
    return upper & ~((uint64_t(1) << from) - 1);
}

}  // namespace

bool CoveredPixels::covers(const platform::geom::Rectangle& rect, int64_t& budget) const {
    // A NaN in one of the four values carries through the sum, so one test finds it.
    if (std::isnan(rect.x + rect.y + rect.width + rect.height)) return false;
    const Span s = pixels(rect, true);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return true;
    // x1 is exclusive: a span that ends at 64 has its last word at 0, not 1.
    const int w0 = s.x0 / 64, w1 = (s.x1 - 1) / 64;
    for (int y = s.y0; y < s.y1; ++y) {
        const uint64_t* row = mBits.data() + size_t(y) * size_t(mWords);
        // Charged row by row, so a gap found early costs only the rows reached. The budget does
        // not stop the loop; the caller has to look at it.
        budget -= w1 - w0 + 1;
        for (int w = w0; w <= w1; ++w) {
            const uint64_t mask = wordMask(w, s.x0, s.x1);
            if ((row[w] & mask) != mask) return false;
        }
    }
    return true;
}

void CoveredPixels::add(const platform::geom::Rectangle& rect, int64_t& budget) {
    // Pixels only partly inside are left out, as whatever lies below may still show through them.
    const Span s = pixels(rect, false);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    const int w0 = s.x0 / 64, w1 = (s.x1 - 1) / 64;
    for (int y = s.y0; y < s.y1; ++y) {
        uint64_t* row = mBits.data() + size_t(y) * size_t(mWords);
        budget -= w1 - w0 + 1;
        // Bits are only ever set here, so overlapping rectangles do no harm; reset clears them.
        for (int w = w0; w <= w1; ++w) row[w] |= wordMask(w, s.x0, s.x1);
    }
}

}  // namespace engine::display
