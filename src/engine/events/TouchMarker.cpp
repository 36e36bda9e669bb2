/*
 * Draws and places the pair of markers for simulated multitouch. Both images share one texture,
 * and the mock position is always computed from the real marker and the centre, so a change to
 * either goes through `moveMarker`.
 */
#include "engine/events/TouchMarker.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/display/Image.h"
#include "engine/textures/Texture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"

namespace engine::events {

TouchMarker::TouchMarker() : mTexture(createTexture()) {
    for (int i = 0; i < 2; ++i) {
        auto marker = platform::make<display::Image>(mTexture.get());
        // With the pivot in the middle, a marker's x and y name the centre of its circle.
        marker->setPivotX(mTexture->width() / 2);
        marker->setPivotY(mTexture->height() / 2);
        // The markers lie right under the pointer and must not become touch targets themselves.
        marker->setTouchable(false);
        addChild(marker.get());
    }
}

TouchMarker::~TouchMarker() = default;

void TouchMarker::dispose() {
    if (mTexture) mTexture->dispose();
    Sprite::dispose();
}

void TouchMarker::moveMarker(double x, double y, bool withCenter) {
    // The shift is measured against the marker's old position, so this must come before the marker
    // moves. With centre (100, 100) and marker (80, 90) the mock is at (120, 110); moving to (90,
    // 90) puts the centre at (110, 100) and the mock at (130, 110).
    if (withCenter) {
        mCenter.x += x - realMarker()->x();
        mCenter.y += y - realMarker()->y();
    }
    realMarker()->setX(x);
    realMarker()->setY(y);
    mockMarker()->setX(2 * mCenter.x - x);
    mockMarker()->setY(2 * mCenter.y - y);
}

void TouchMarker::moveCenter(double x, double y) {
    mCenter.x = x;
    mCenter.y = y;
    // The real marker stays where it is; only the mock one is mirrored anew.
    moveMarker(realX(), realY());
}

double TouchMarker::realX() const {
    return realMarker()->x();
}

double TouchMarker::realY() const {
    return realMarker()->y();
}

double TouchMarker::mockX() const {
    return mockMarker()->x();
}

double TouchMarker::mockY() const {
    return mockMarker()->y();
}

platform::Ref<textures::Texture> TouchMarker::createTexture() {
    const double scale = core::Engine::currentContentScaleFactor();
    const double radius = 12 * scale;
    const auto width = static_cast<int32_t>(32 * scale);
    const auto height = static_cast<int32_t>(32 * scale);
    const double thickness = 1.5 * scale;

    auto shape = platform::make<platform::display::Graphics>();
    shape->lineStyle(thickness, 0x000000, 0.3);
    shape->drawCircle(width / 2.0, height / 2.0, radius + thickness);
    shape->beginFill(0xFFFFFF, 0.4);
    shape->lineStyle(thickness, 0xFFFFFF, 1.0);
    shape->drawCircle(width / 2.0, height / 2.0, radius);
    shape->endFill();

    auto bitmap = platform::make<platform::display::BitmapData>(width, height, true, 0);
    shape->rasterize(bitmap->raster(), platform::display::RasterTransform{});
    return textures::Texture::fromBitmapData(bitmap.get(), false, false, scale);
}

}  // namespace engine::events
