#pragma once

#include <cstdint>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/textures/Texture.h"

namespace game::utils {

// Class-level helpers for display objects: proportional scaling, centring on the stage
// (`Global::stageWidth` x `Global::stageHeight`), rounded rectangles drawn into textures and a
// full-stage colour layer.
class DisplayObjectUtils {
public:
    DisplayObjectUtils() = delete;

    // Scales to the width (height) keeping the proportions; an object of zero width (height)
    // is left as it is.
    static void adapterScale(engine::display::DisplayObject* d, double width);
    static void adapterScale_WithHeight(engine::display::DisplayObject* d, double height);
    static void moveXToScreenCenter(engine::display::DisplayObject* d);
    static void moveYToScreenCenter(engine::display::DisplayObject* d);

    // A rounded rectangle filled with color with an outline 5 wide in the same colour, drawn into
    // a transparent picture of the drawing's own size (the outline's outer half included); null
    // when that has no pixel.
    static platform::Ref<engine::textures::Texture> drawRoundRectTexture(double width,
                                                                         double height,
                                                                         double ellipse,
                                                                         uint32_t color = 0);
    static platform::Ref<engine::display::Image> drawRoundRectImage(double width, double height,
                                                                    double ellipse, double alpha,
                                                                    uint32_t color = 0);
    // A quad of the stage's size in color with that alpha, not added anywhere.
    static platform::Ref<engine::display::DisplayObject> drawFullScreenPan(double alpha = 0,
                                                                           uint32_t color = 0);
};

}  // namespace game::utils
