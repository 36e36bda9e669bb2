/*
 * Fits display objects to a size or to the stage's middle, and makes rounded and full-stage
 * shapes. The scaling and centring helpers change the object they are given and do nothing on
 * null, while the drawing helpers return new objects that the caller must place. A rounded picture
 * passes from a vector shape through a bitmap into a texture and then an image.
 */
#include "game/utils/DisplayObjectUtils.h"

#include <cmath>

#include "engine/display/Quad.h"
#include "game/Global.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"

namespace game::utils {

void DisplayObjectUtils::adapterScale(engine::display::DisplayObject* d, double width) {
    if (!d) return;
    const double current = d->width();
    // Zero would be divided by, and an infinite or NaN size gives no usable ratio. Otherwise a 200
    // by 100 object fitted to width 50 gets the ratio 0.25 and the height 25.
    if (!(current != 0) || !std::isfinite(current)) return;
    const double ratio = width / current;
    d->setWidth(width);
    d->setHeight(d->height() * ratio);
}

void DisplayObjectUtils::adapterScale_WithHeight(engine::display::DisplayObject* d, double height) {
    if (!d) return;
    const double current = d->height();
    if (!(current != 0) || !std::isfinite(current)) return;
    const double ratio = height / current;
    d->setHeight(height);
    d->setWidth(d->width() * ratio);
}

void DisplayObjectUtils::moveXToScreenCenter(engine::display::DisplayObject* d) {
    // An object 200 wide on a stage 960 wide gets x 380; the parent's own position and scale are
    // not allowed for.
    if (d) d->setX((Global::stageWidth - d->width()) / 2);
}

void DisplayObjectUtils::moveYToScreenCenter(engine::display::DisplayObject* d) {
    if (d) d->setY((Global::stageHeight - d->height()) / 2);
}

platform::Ref<engine::textures::Texture> DisplayObjectUtils::drawRoundRectTexture(double width,
                                                                                  double height,
                                                                                  double ellipse,
                                                                                  uint32_t color) {
    auto shape = platform::make<platform::display::Shape>();
    auto* g = shape->graphics();
    g->beginFill(color, 1);
    g->lineStyle(5, color, 1, false, "normal", "", "", 3);
    g->drawRoundRect(0, 0, width, height, ellipse, ellipse);
    g->endFill();
    const auto bounds = g->bounds();
    const double w = std::ceil(bounds.width), h = std::ceil(bounds.height);
    // Written as a negation so that NaN sides fail too. A side above MAX_SIDE also gives null, so
    // callers must check the result.
    if (!(w >= 1 && h >= 1) || w > platform::display::BitmapData::MAX_SIDE ||
        h > platform::display::BitmapData::MAX_SIDE)
        return nullptr;
    auto bitmap = platform::make<platform::display::BitmapData>(static_cast<int32_t>(w),
                                                                static_cast<int32_t>(h), true, 0);
    bitmap->draw(shape.get());
    // Drawn at its own size: one level, no padding to a power of two.
    return engine::textures::Texture::fromBitmapData(bitmap.get(), false);
}

platform::Ref<engine::display::Image> DisplayObjectUtils::drawRoundRectImage(
    double width, double height, double ellipse, double alpha, uint32_t color) {
    auto texture = drawRoundRectTexture(width, height, ellipse, color);
    // The null of a picture that could not be drawn is handed on to the caller.
    if (!texture) return nullptr;
    auto image = platform::make<engine::display::Image>(texture.get());
    image->setAlpha(alpha);
    return image;
}

platform::Ref<engine::display::DisplayObject> DisplayObjectUtils::drawFullScreenPan(
    double alpha, uint32_t color) {
    // The starting 32 by 32 is replaced at once by the stage size of this moment; a later change
    // of the stage size is not followed.
    auto quad = platform::make<engine::display::Quad>(32, 32, color);
    quad->setWidth(Global::stageWidth);
    quad->setHeight(Global::stageHeight);
    quad->setAlpha(alpha);
    return quad;
}

}  // namespace game::utils
