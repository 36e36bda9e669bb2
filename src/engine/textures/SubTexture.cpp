/*
 * Maps a region of a parent texture to a texture of its own without touching the GPU. The
 * constructor turns region and rotation into a matrix from this texture's unit square to the
 * parent's, and adjustTexCoords() joins those matrices up the parent chain to reach root
 * coordinates. Properties such as scale, format and base are asked of the parent, which passes the
 * question on if it is a sub-texture too.
 */
#include "engine/textures/SubTexture.h"

#include <numbers>

#include "engine/textures/ConcreteTexture.h"
#include "engine/utils/RectangleUtil.h"
#include "engine/utils/VertexData.h"
#include "platform/Error.h"

namespace engine::textures {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

SubTexture::SubTexture(Texture* parentTexture, std::optional<Rectangle> region, bool ownsParent,
                       std::optional<Rectangle> frame, bool rotated)
    : mParent(parentTexture), mOwnsParent(ownsParent), mFrame(frame), mRotated(rotated) {
    if (!parentTexture) throw platform::NullReferenceError();
    const Rectangle r =
        region.value_or(Rectangle(0, 0, parentTexture->width(), parentTexture->height()));
    // The region is given as stored in the parent, so a rotated one of 100 x 50 shows as 50 x 100.
    mWidth = rotated ? r.height : r.width;
    mHeight = rotated ? r.width : r.height;
    // Done while the square still has sides of 1: (x, y) becomes (1 - y, x), which stays inside
    // the square. The picture's top left corner thus lies at the region's top right.
    if (rotated) {
        mTransformationMatrix.translate(0, -1);
        mTransformationMatrix.rotate(std::numbers::pi / 2.0);
    }
    // A region at x = 64, 32 wide, in a parent 256 wide maps 0..1 to 0.25..0.375.
    mTransformationMatrix.scale(r.width / parentTexture->width(),
                                r.height / parentTexture->height());
    mTransformationMatrix.translate(r.x / parentTexture->width(), r.y / parentTexture->height());
}

void SubTexture::dispose() {
    if (mOwnsParent) mParent->dispose();
    Texture::dispose();
}

void SubTexture::adjustVertexData(utils::VertexData& vertexData, int vertexID, int count) {
    // The stride of 6 skips a vertex's other values, so with the 2 coordinates the step is 8,
    // which must match ELEMENTS_PER_VERTEX.
    adjustTexCoords(
        vertexData.rawData(),
        vertexID * utils::VertexData::ELEMENTS_PER_VERTEX + utils::VertexData::TEXCOORD_OFFSET, 6,
        count);
    if (!mFrame) return;
    if (count != 4)
        throw platform::ArgumentError("Textures with a frame can only be used on quads");
    const Rectangle& f = *mFrame;
    // The quad comes in at frame size and is shrunk to the trimmed part. With a frame of (-10, -5,
    // 100, 80) over an 80 x 60 region, deltaRight is 10 and deltaBottom 15, so the quad ends up at
    // 10..90 by 5..65.
    const double deltaRight = f.width + f.x - mWidth;
    const double deltaBottom = f.height + f.y - mHeight;
    vertexData.translateVertex(vertexID, -f.x, -f.y);
    vertexData.translateVertex(vertexID + 1, -deltaRight, -f.y);
    vertexData.translateVertex(vertexID + 2, -f.x, -deltaBottom);
    vertexData.translateVertex(vertexID + 3, -deltaRight, -deltaBottom);
}

void SubTexture::adjustTexCoords(std::span<double> texCoords, int startIndex, int stride,
                                 int count) {
    const int step = 2 + stride;
    // A negative count means as many pairs as fit. The last pair needs no gap behind it: 32 values
    // from index 6 with stride 6 give 24 / 8 + 1 = 4.
    if (count < 0) count = (static_cast<int>(texCoords.size()) - startIndex - 2) / step + 1;
    if (count <= 0) return;
    if (startIndex < 0 ||
        static_cast<size_t>(startIndex) + static_cast<size_t>(count - 1) * step + 2 >
            texCoords.size()) {
        throw platform::RangeError("Texture coordinates out of range");
    }
    Matrix matrix;
    // Runs from the innermost region outwards, since each matrix yields coordinates that the
    // parent's matrix takes as input. The cast gives null at the first texture that is no
    // sub-texture, which ends the loop.
    for (const Texture* texture = this; auto sub = dynamic_cast<const SubTexture*>(texture);
         texture = sub->mParent.get()) {
        matrix.concat(sub->mTransformationMatrix);
    }
    const int endIndex = startIndex + count * step;
    for (int i = startIndex; i < endIndex; i += step) {
        const Point p = matrix.transformPoint(Point(texCoords[i], texCoords[i + 1]));
        texCoords[i] = p.x;
        texCoords[i + 1] = p.y;
    }
}

bool SubTexture::repeat() const {
    return mParent->repeat();
}

double SubTexture::scale() const {
    return mParent->scale();
}

platform::gpu::textures::TextureBase* SubTexture::base() const {
    return mParent->base();
}

ConcreteTexture* SubTexture::root() const {
    return mParent->root();
}

const std::string& SubTexture::format() const {
    return mParent->format();
}

bool SubTexture::mipMapping() const {
    return mParent->mipMapping();
}

bool SubTexture::premultipliedAlpha() const {
    return mParent->premultipliedAlpha();
}

Rectangle SubTexture::clipping() const {
    const Point topLeft = mTransformationMatrix.transformPoint(Point(0, 0));
    const Point bottomRight = mTransformationMatrix.transformPoint(Point(1, 1));
    Rectangle clip(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    // For a rotated region the first corner lies to the right of the second, which makes the width
    // negative until this call.
    utils::RectangleUtil::normalize(clip);
    return clip;
}

}  // namespace engine::textures
