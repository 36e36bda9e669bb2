#pragma once

#include "engine/display/Sprite.h"
#include "platform/geom/Point.h"

namespace engine::textures {
class Texture;
}

namespace engine::events {

// The two markers of simulated multitouch: child 0 follows the mouse, child 1 shows the simulated
// touch, its mirror image through a centre point.
class TouchMarker : public display::Sprite {
public:
    TouchMarker();
    ~TouchMarker() override;
    PLATFORM_CLASS_NAME("engine.events::TouchMarker")

    // Disposes the marker picture, then the sprite.
    void dispose() override;
    // With `withCenter` the centre moves along with the real marker, so both move in parallel.
    void moveMarker(double x, double y, bool withCenter = false);
    void moveCenter(double x, double y);

    double realX() const;
    double realY() const;
    double mockX() const;
    double mockY() const;

private:
    static platform::Ref<textures::Texture> createTexture();
    display::DisplayObject* realMarker() const { return getChildAt(0); }
    display::DisplayObject* mockMarker() const { return getChildAt(1); }

    platform::geom::Point mCenter;
    platform::Ref<textures::Texture> mTexture;
};

}  // namespace engine::events
