/*
 * Draws a texture on a quad and answers what that quad covers. The vertices as set stay in
 * mVertexData; refreshVertexDataCache derives the texture-adjusted copies from them when a reader
 * finds the cache marked invalid. drawnArea and drawsOpaque work on those copies, and the
 * container's search for hidden images relies on both. Setters that alter vertices or texture end
 * with onVertexDataChanged.
 */
#include "engine/display/Image.h"

#include <algorithm>

#include "engine/core/RenderSupport.h"
#include "engine/display/DrawnQuad.h"
#include "engine/textures/TextureSmoothing.h"
#include "platform/Error.h"
#include "platform/gpu/textures/TextureBase.h"

namespace engine::display {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

textures::Texture* requireTexture(textures::Texture* texture) {
    if (!texture) throw platform::ArgumentError("Texture cannot be null");
    return texture;
}

// The size an image of that texture has: its frame's, else its own.
Point frameSize(const textures::Texture& texture) {
    if (const auto frame = texture.frame()) return Point(frame->width, frame->height);
    return Point(texture.width(), texture.height());
}

}  // namespace

// The base is built before the body runs and argument order is not fixed, so each argument checks
// the texture for null itself.
Image::Image(textures::Texture* texture)
    : Quad(frameSize(*requireTexture(texture)).x, frameSize(*requireTexture(texture)).y, 0xFFFFFF,
           requireTexture(texture)->premultipliedAlpha()),
      mTexture(texture),
      mSmoothing(textures::TextureSmoothing::BILINEAR) {
    // Lets a container cast this child to Image and batch it without a virtual call.
    mDrawsAsImage = true;
    mVertexData.setTexCoords(0, 0.0, 0.0);
    mVertexData.setTexCoords(1, 1.0, 0.0);
    mVertexData.setTexCoords(2, 0.0, 1.0);
    mVertexData.setTexCoords(3, 1.0, 1.0);
}

platform::Ref<Image> Image::fromBitmap(platform::display::Bitmap* bitmap, bool generateMipMaps,
                                       double scale) {
    return platform::make<Image>(
        textures::Texture::fromBitmap(bitmap, generateMipMaps, false, scale, "bgra", false));
}

// A container batches an unfiltered image directly, so work added here would be missed on that
// path.
void Image::render(core::RenderSupport& support, double parentAlpha) {
    support.batchImage(*this, parentAlpha);
}

// setTexture leaves the positions alone: a new texture is stretched over the old size until this
// is called.
void Image::readjustSize() {
    const Point size = frameSize(*mTexture);
    setVertexPositions(size.x, size.y);
    onVertexDataChanged();
}

void Image::setTexCoords(int vertexID, const Point& coords) {
    setTexCoordsTo(vertexID, coords.x, coords.y);
}

void Image::setTexCoordsTo(int vertexID, double u, double v) {
    mVertexData.setTexCoords(vertexID, u, v);
    onVertexDataChanged();
}

Point Image::getTexCoords(int vertexID, Point* resultPoint) const {
    Point coords;
    mVertexData.getTexCoords(vertexID, coords);
    if (resultPoint) *resultPoint = coords;
    return coords;
}

// The span views this image's own cache, which the next refresh overwrites.
std::span<const double> Image::drawnVertices() const {
    if (mVertexDataCacheInvalid) refreshVertexDataCache();
    return mVertexDataCache;
}

bool Image::drawnArea(const Matrix& matrix, Rectangle& area) const {
    // The compact copy holds the same positions in half the memory.
    if (const double* white = whiteDrawnVertices())
        return drawn_quad::uprightArea(std::span(white, mDrawnPositionsAndTexCoords.size()), matrix,
                                       area, 4);
    return drawn_quad::uprightArea(drawnVertices(), matrix, area);
}

bool Image::drawsOpaque() const {
    const platform::gpu::textures::TextureBase* gpu = mTexture->base();
    if (!gpu) return false;
    // A negative mOpaque means not yet judged. The answer holds for one content version of the GPU
    // texture, so changed texels are judged anew.
    if (mOpaque < 0 || mOpaqueVersion != gpu->contentVersion()) {
        const std::span<const double> vertices = drawnVertices();
        mOpaque =
            drawn_quad::opaqueAlphas(vertices) && drawn_quad::opaqueTexels(*mTexture, vertices) ? 1
                                                                                                : 0;
        mOpaqueVersion = gpu->contentVersion();
    }
    return mOpaque != 0;
}

void Image::refreshVertexDataCache() const {
    // The texture adjusts a vertex store; one shared store keeps re-adjusting (a texture
    // changed every frame) free of allocations.
    static utils::VertexData adjusted(4);
    // The adjustment works on a copy; done in place, it would be applied again at every refresh.
    mVertexData.copyTo(adjusted);
    mTexture->adjustVertexData(adjusted, 0, 4);
    std::ranges::copy(adjusted.rawData(), mVertexDataCache.begin());
    constexpr int EPV = utils::VertexData::ELEMENTS_PER_VERTEX;
    // One colour or alpha component other than 1 clears the flag. The compact copy has no room for
    // colours: it keeps x, y, u and v, four values a vertex.
    mDrawnWhite = true;
    for (int i = 0; i < 4; ++i) {
        const double* vertex = mVertexDataCache.data() + i * EPV;
        for (int c = 0; c < 4; ++c)
            mDrawnWhite = mDrawnWhite && vertex[utils::VertexData::COLOR_OFFSET + c] == 1.0;
        double* compact = mDrawnPositionsAndTexCoords.data() + i * 4;
        compact[0] = vertex[0];
        compact[1] = vertex[1];
        compact[2] = vertex[utils::VertexData::TEXCOORD_OFFSET];
        compact[3] = vertex[utils::VertexData::TEXCOORD_OFFSET + 1];
    }
    mVertexDataCacheInvalid = false;
}

void Image::setTexture(textures::Texture* value) {
    requireTexture(value);
    if (value == mTexture.get()) return;
    mTexture = value;
    // The new texture's content version may equal the remembered one, so the version alone would
    // not discard the old answer.
    mOpaque = -1;
    mVertexData.setPremultipliedAlpha(value->premultipliedAlpha());
    onVertexDataChanged();
}

void Image::setSmoothing(std::string_view value) {
    // Checked before storing, so a refused mode leaves the current one in force.
    if (!textures::TextureSmoothing::isValid(value)) {
        throw platform::ArgumentError("Invalid smoothing mode: " + std::string(value));
    }
    mSmoothing = value;
}

}  // namespace engine::display
