/*
 * Keeps four coloured vertices and derives bounds, tint and the batch's copy from them. The
 * setters of vertex colours and alphas write the data, call onVertexDataChanged so that a subclass
 * drops what it cached, then work out mTinted again. Copies and the opacity test read through the
 * virtual drawnVertices, so a subclass that adjusts its vertices is served by the same code.
 */
#include "engine/display/Quad.h"

#include "engine/core/RenderSupport.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/DrawnQuad.h"
#include "engine/utils/RectangleUtil.h"
#include "platform/Error.h"

namespace engine::display {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

Quad::Quad(double width, double height, uint32_t color, bool premultipliedAlpha)
    : mTinted(color != 0xFFFFFF), mVertexData(4, premultipliedAlpha) {
    if (width == 0.0 || height == 0.0) {
        throw platform::ArgumentError("Invalid size: width and height must not be zero");
    }
    setVertexPositions(width, height);
    mVertexData.setUniformColor(color);
    // During construction this reaches Quad's own empty version, not an override, so a subclass
    // must start with its cache marked stale, as Image does.
    onVertexDataChanged();
}

// Does not call onVertexDataChanged; the caller must. The order of the corners has to match the
// batch's triangles 0, 1, 2 and 1, 3, 2.
void Quad::setVertexPositions(double width, double height) {
    mVertexData.setPosition(0, 0.0, 0.0);
    mVertexData.setPosition(1, width, 0.0);
    mVertexData.setPosition(2, 0.0, height);
    mVertexData.setPosition(3, width, height);
}

// Reads mVertexData rather than drawnVertices, so an image with a trimmed frame still reports the
// whole frame.
Rectangle Quad::getBounds(const DisplayObject* targetSpace, Rectangle* resultRect) const {
    Rectangle result;
    Point corner;
    if (targetSpace == this) {
        // Vertex 0 lies at the origin, so vertex 3 alone gives width and height.
        mVertexData.getPosition(3, corner);
        result.setTo(0.0, 0.0, corner.x, corner.y);
    } else if (targetSpace == static_cast<const DisplayObject*>(parent()) && rotation() == 0.0 &&
               skewX() == 0.0 && skewY() == 0.0) {
        const double sx = scaleX();
        const double sy = scaleY();
        mVertexData.getPosition(3, corner);
        // Without rotation or skew no matrix is needed: x 100, pivotX 10, scaleX 2 and width 50
        // give a left edge of 80 and a width of 100.
        result.setTo(x() - pivotX() * sx, y() - pivotY() * sy, corner.x * sx, corner.y * sy);
    } else {
        const Matrix matrix = getTransformationMatrix(targetSpace);
        result = mVertexData.getBounds(&matrix, 0, 4);
    }
    // A negative scale or a negative size (the quad extends left or up) still gives a
    // rectangle of positive size.
    utils::RectangleUtil::normalize(result);
    if (resultRect) *resultRect = result;
    return result;
}

void Quad::render(core::RenderSupport& support, double parentAlpha) {
    // The quad's own alpha is not multiplied in here; QuadBatch::addQuad does that.
    support.batchQuad(*this, parentAlpha, nullptr, {});
}

void Quad::setAlpha(double value) {
    DisplayObject::setAlpha(value);
    // Going back to alpha 1 does not end the tint while the vertices themselves still need it.
    mTinted = value < 1.0 || mVertexData.tinted();
}

uint32_t Quad::getVertexColor(int vertexID) const {
    return mVertexData.getColor(vertexID);
}

void Quad::setVertexColor(int vertexID, uint32_t color) {
    mVertexData.setColor(vertexID, color);
    onVertexDataChanged();
    // One vertex turned white says nothing about the other three, so the vertex data is asked as
    // well.
    mTinted = color != 0xFFFFFF || mVertexData.tinted();
}

double Quad::getVertexAlpha(int vertexID) const {
    return mVertexData.getAlpha(vertexID);
}

void Quad::setVertexAlpha(int vertexID, double alpha) {
    mVertexData.setAlpha(vertexID, alpha);
    onVertexDataChanged();
    mTinted = alpha != 1.0 || mVertexData.tinted();
}

uint32_t Quad::color() const {
    return mVertexData.getColor(0);
}

void Quad::setColor(uint32_t value) {
    for (int i = 0; i < 4; ++i) mVertexData.setColor(i, value);
    // Called once after all four writes, so no cache is rebuilt from a half-changed quad.
    onVertexDataChanged();
    mTinted = value != 0xFFFFFF || alpha() != 1.0 || mVertexData.tinted();
}

std::span<const double> Quad::drawnVertices() const {
    // A view into mVertexData, not a copy: it must not outlive the quad or a resize of that data.
    return mVertexData.rawData().first(4 * utils::VertexData::ELEMENTS_PER_VERTEX);
}

bool Quad::drawsOpaque() const {
    return drawn_quad::opaqueAlphas(drawnVertices());
}

void Quad::copyVertexDataTo(utils::VertexData& targetData, int targetVertexID) {
    copyVertexDataTransformedTo(targetData, targetVertexID, nullptr);
}

void Quad::copyVertexDataTransformedTo(utils::VertexData& targetData, int targetVertexID,
                                       const Matrix* matrix) {
    // The target needs room for four vertices from targetVertexID on; addQuad expands its batch
    // first, and converts a differing alpha form afterwards.
    utils::VertexData::copyTransformed(drawnVertices(), targetData, targetVertexID, matrix);
}

}  // namespace engine::display
