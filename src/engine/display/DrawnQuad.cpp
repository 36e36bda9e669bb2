/*
 * Judges a quad by the vertices it hands to the batches: whether its alphas and texels are opaque,
 * and which upright rectangle it fills. The functions keep no state of their own.
 * Image::drawsOpaque joins the two opacity tests, and Image::drawnArea asks for the rectangle.
 */
#include "engine/display/DrawnQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/textures/Texture.h"
#include "engine/utils/VertexData.h"
#include "platform/gpu/textures/TextureBase.h"

namespace engine::display::drawn_quad {

namespace {

constexpr int EPV = utils::VertexData::ELEMENTS_PER_VERTEX;
// uprightArea's default stride, written out in the header.
static_assert(EPV == 8);

}  // namespace

bool opaqueAlphas(std::span<const double> vertices) {
    for (size_t i = utils::VertexData::COLOR_OFFSET + 3; i < vertices.size(); i += EPV)
        if (vertices[i] != 1.0) return false;
    return true;
}

bool opaqueTexels(const textures::Texture& texture, std::span<const double> vertices) {
    const platform::gpu::textures::TextureBase* gpu = texture.base();
    // At least one whole vertex is needed, as the first one seeds the minima and maxima below.
    if (!gpu || gpu->disposed() || vertices.size() < size_t(EPV)) return false;
    const int32_t w = gpu->width(), h = gpu->height();
    if (texture.mipMapping() || texture.repeat()) return gpu->opaqueTexels(0, 0, w, h);
    double u0 = vertices[utils::VertexData::TEXCOORD_OFFSET], u1 = u0;
    double v0 = vertices[utils::VertexData::TEXCOORD_OFFSET + 1], v1 = v0;
    for (size_t i = EPV + utils::VertexData::TEXCOORD_OFFSET; i + 1 < vertices.size(); i += EPV) {
        u0 = std::min(u0, vertices[i]);
        u1 = std::max(u1, vertices[i]);
        v0 = std::min(v0, vertices[i + 1]);
        v1 = std::max(v1, vertices[i + 1]);
    }
    // Coordinates past the picture clamp to its edge texels, which the rectangle cut to the
    // picture still holds.
    auto texel = [](double value, int32_t size) {
        // The clamp keeps far-off coordinates within the range of int32_t. With a size of 64, 0.25
        // to 0.5 gives texels 16 to 32, widened below to 15 and 33.
        return std::clamp(value * size, -1.0, double(size) + 1.0);
    };
    return gpu->opaqueTexels(
        int32_t(std::floor(texel(u0, w))) - 1, int32_t(std::floor(texel(v0, h))) - 1,
        int32_t(std::ceil(texel(u1, w))) + 1, int32_t(std::ceil(texel(v1, h))) + 1);
}

bool uprightArea(std::span<const double> vertices, const platform::geom::Matrix& m,
                 platform::geom::Rectangle& area, int stride) {
    if (stride < 2 || vertices.size() < size_t(3 * stride + 2)) return false;
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        const double vx = vertices[size_t(i * stride)], vy = vertices[size_t(i * stride + 1)];
        x[i] = m.a * vx + m.c * vy + m.tx;
        y[i] = m.b * vx + m.d * vy + m.ty;
    }
    const bool upright = y[0] == y[1] && y[2] == y[3] && x[0] == x[2] && x[1] == x[3];
    const bool turned = x[0] == x[1] && x[2] == x[3] && y[0] == y[2] && y[1] == y[3];
    if (!upright && !turned) return false;
    // Corners 0 and 3 are opposite in both layouts, so their extremes serve mirrored quads too. A
    // 10 by 20 quad under a=0, b=1, c=-1, d=0 has them at (0, 0) and (-20, 10): left -20, top 0,
    // width 20, height 10.
    const double left = std::min(x[0], x[3]), top = std::min(y[0], y[3]);
    area.setTo(left, top, std::max(x[0], x[3]) - left, std::max(y[0], y[3]) - top);
    return true;
}

}  // namespace engine::display::drawn_quad
