#include "engine/display/OpaqueCover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"

namespace engine::display {

namespace {

bool normalBlend(const std::string& mode) {
    return mode == BlendMode::AUTO || mode == BlendMode::NORMAL;
}

bool contains(const platform::geom::Rectangle& outer, const platform::geom::Rectangle& inner) {
    return outer.x <= inner.x && outer.right() >= inner.right() && outer.y <= inner.y &&
           outer.bottom() >= inner.bottom();
}

// A flattened sprite draws its compiled batches: one opaque quad of them must cover the area.
bool batchesCover(const std::vector<platform::Ref<QuadBatch>>& batches,
                  const platform::geom::Matrix& matrix, const platform::geom::Rectangle& area) {
    for (const auto& batch : batches) {
        if (!batch->opaque() || !normalBlend(batch->blendMode()) || batch->alpha() != 1.0) continue;
        platform::geom::Matrix batchMatrix = batch->transformationMatrix();
        batchMatrix.concat(matrix);
        if (batchMatrix.b != 0.0 || batchMatrix.c != 0.0) continue;
        for (int32_t q = 0; q < batch->numQuads(); ++q) {
            if (contains(batch->getQuadBounds(q, &batchMatrix), area)) return true;
        }
    }
    return false;
}

}  // namespace

bool coversArea(const DisplayObject& object, const platform::geom::Matrix& matrix,
                const platform::geom::Rectangle& area, int depth, int& budget) {
    if (--budget < 0) return false;
    const auto* quad = dynamic_cast<const Quad*>(&object);
    // A quad drawn in the mode "none" replaces what lies below, whatever its alpha.
    const bool replaces = quad && object.blendMode() == BlendMode::NONE;
    if (!object.hasVisibleArea() || object.filter() || matrix.b != 0.0 || matrix.c != 0.0 ||
        (!replaces && (object.alpha() != 1.0 || !normalBlend(object.blendMode())))) {
        return false;
    }
    if (quad) {
        if (!replaces) {
            for (int v = 0; v < 4; ++v)
                if (quad->getVertexAlpha(v) != 1.0) return false;
            if (const auto* image = dynamic_cast<const Image*>(quad)) {
                if (!image->texture() || !image->texture()->opaque()) return false;
            }
        }
        const platform::geom::Rectangle bounds = quad->getBounds(quad);
        const double x0 = matrix.a * bounds.x + matrix.tx;
        const double x1 = matrix.a * bounds.right() + matrix.tx;
        const double y0 = matrix.d * bounds.y + matrix.ty;
        const double y1 = matrix.d * bounds.bottom() + matrix.ty;
        return contains(platform::geom::Rectangle(std::min(x0, x1), std::min(y0, y1),
                                                  std::abs(x1 - x0), std::abs(y1 - y0)),
                        area);
    }
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
    if (!container) return false;
    if (const auto* sprite = dynamic_cast<const Sprite*>(container)) {
        if (sprite->clipRect()) return false;
        if (const auto* batches = sprite->flattenedContents())
            return batchesCover(*batches, matrix, area);
        if (sprite->isFlattened()) return false;
    }
    if (depth <= 0) return false;
    const int32_t count = std::min(container->numChildren(), int32_t(COVER_CHILDREN));
    for (int32_t i = 0; i < count; ++i) {
        const DisplayObject& child = *container->getChildAt(i);
        platform::geom::Matrix childMatrix = child.transformationMatrix();
        childMatrix.concat(matrix);
        if (coversArea(child, childMatrix, area, depth - 1, budget)) return true;
    }
    return false;
}

}  // namespace engine::display
