/*
 * Draws simple shapes and shows them as display objects or hands them out as textures. The
 * constructor picks a path by kind: a rectangle becomes a quad directly, while the other kinds are
 * drawn as vectors, turned into a picture by rasterize and uploaded as a texture. getDrawTexture
 * takes the same route without touching the object's members. A size that gives no picture ends in
 * an empty sprite or a null texture.
 */
#include "game/tools/DrawRectangle.h"

#include <cmath>

namespace game::tools {
namespace {

constexpr double kCorner = 20;

platform::Ref<DrawRectangle>& drawRectangleShared() {
    // Kept to the end of the program: nothing is released after the GPU context is gone.
    static auto* instance = new platform::Ref<DrawRectangle>();
    return *instance;
}

// A transparent picture of whole pixels with the shape drawn at its origin, or null when the
// size has no pixel.
platform::Ref<platform::display::BitmapData> rasterize(const platform::display::Shape* shape,
                                                       double width, double height) {
    // Rounded up so that a fractional edge keeps its pixel: 100.4 x 50 gives a picture of 101 x
    // 50.
    const double w = std::ceil(width), h = std::ceil(height);
    // Written as a negated test so that NaN is refused too. The upper limit is checked before the
    // casts to int32_t below.
    if (!(w >= 1 && h >= 1) || w > platform::display::BitmapData::MAX_SIDE ||
        h > platform::display::BitmapData::MAX_SIDE)
        return nullptr;
    auto bitmap = platform::make<platform::display::BitmapData>(static_cast<int32_t>(w),
                                                                static_cast<int32_t>(h), true, 0);
    bitmap->draw(shape);
    return bitmap;
}

}  // namespace

DrawRectangle::DrawRectangle(int32_t width, int32_t height, uint32_t fillColor, double alpha,
                             int32_t type, uint32_t lineColor) {
    // Only 0 x 0 stops here; a single side of 0 is left to each kind, as a level line has height
    // 0.
    if (width == 0 && height == 0) return;
    switch (type) {
        case RECT: {
            if (!(width > 0 && height > 0)) return;
            mBg = platform::make<engine::display::Quad>(width, height, fillColor, true);
            mBg->setAlpha(alpha);
            addChild(mBg.get());
            break;
        }
        case ROUNDRECT:
        case RDLINERECT: {
            mShape = platform::make<platform::display::Shape>();
            auto* g = mShape->graphics();
            // The fill is opaque and alpha goes on the finished image, so fill and outline fade
            // together.
            g->beginFill(fillColor, 1);
            if (type == RDLINERECT) g->lineStyle(1, lineColor, 1, false, "normal", "", "", 3);
            g->drawRoundRect(0, 0, width, height, kCorner, kCorner);
            g->endFill();
            auto bitmap = rasterize(mShape.get(), width, height);
            // mShape is already set here, so shape() can be non-null while the sprite has no
            // child.
            if (!bitmap) return;
            // Drawn at its own size: one level, no padding to a power of two.
            auto image = platform::make<engine::display::Image>(
                engine::textures::Texture::fromBitmapData(bitmap.get(), false).get());
            image->setAlpha(alpha);
            addChild(image.get());
            break;
        }
        case LINE: {
            mShape = platform::make<platform::display::Shape>();
            auto* g = mShape->graphics();
            g->lineStyle(2, lineColor, 1, false, "normal", "", "", 3);
            g->moveTo(0, 0);
            g->lineTo(width, height);
            // The picture is sized from the drawn bounds, not from width and height.
            const auto bounds = g->bounds();
            mBmData = rasterize(mShape.get(), bounds.width, bounds.height);
            if (!mBmData) return;
            mPan = platform::make<engine::display::Image>(
                engine::textures::Texture::fromBitmapData(mBmData.get()).get());
            addChild(mPan.get());
            // Squeezes the picture to a height of 1 whatever the line's slope.
            mPan->setHeight(1);
            break;
        }
        default:
            break;
    }
}

DrawRectangle* DrawRectangle::gi() {
    // The default size of 0 x 0 makes the constructor return early, which leaves the shared sprite
    // empty.
    if (!drawRectangleShared()) drawRectangleShared() = platform::make<DrawRectangle>();
    return drawRectangleShared().get();
}

const RunState::Entry DrawRectangle::runState{RunState::Part::Services,
                                              [] { drawRectangleShared() = nullptr; }};

platform::Ref<engine::textures::Texture> DrawRectangle::getDrawTexture(double width, double height,
                                                                       uint32_t fillColor) {
    auto shape = platform::make<platform::display::Shape>();
    auto* g = shape->graphics();
    g->beginFill(fillColor, 1);
    g->drawRoundRect(0, 0, width, height, kCorner, kCorner);
    g->endFill();
    auto bitmap = rasterize(shape.get(), width, height);
    return bitmap ? engine::textures::Texture::fromBitmapData(bitmap.get(), false) : nullptr;
}

}  // namespace game::tools
