#include "engine/display/OpaqueCover.h"

#include <algorithm>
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
        batchMatrix.concat(matrix);
        const std::span<const double> raw = batch->vertexData().rawData();
        constexpr size_t QUAD = 4 * utils::VertexData::ELEMENTS_PER_VERTEX;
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
    if (--budget < 0) return false;
    const auto* quad = dynamic_cast<const Quad*>(&object);
    // A quad drawn in the mode "none" replaces what lies below, whatever its alpha.
    const bool replaces = quad && object.blendMode() == BlendMode::NONE;
    if (!object.hasVisibleArea() || object.filter() || matrix.b != 0.0 || matrix.c != 0.0 ||
        (!replaces && (object.alpha() != 1.0 || !normalBlend(object.blendMode())))) {
        return false;
    }
    if (quad) {
        // What the quad fills is judged on the vertices it draws (a trimmed frame's picture is
        // smaller than the frame), its opacity on the texels they sample.
        platform::geom::Rectangle drawn;
        return drawn_quad::uprightArea(quad->drawnVertices(), matrix, drawn) &&
               contains(drawn, area) && (replaces || quad->drawsOpaque());
    }
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
    if (!container || !container->drawsChildrenAsPlaced()) return false;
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
