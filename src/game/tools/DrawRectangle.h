#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "game/RunState.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"

namespace game::tools {

// A sprite that shows one plain shape: a coloured quad (RECT), a rounded rectangle with corner
// ellipse 20 x 20 without (ROUNDRECT) or with (RDLINERECT) an outline 1 wide, or a line 2 wide
// from the origin to (width, height) shown 1 high (LINE). The last three are drawn with the
// platform's vector drawing into a transparent picture that becomes a texture. Outlines are
// centred on the edge, so their outer half falls outside a picture of the shape's own size.
// Built once in the constructor; sizes of 0 x 0 and unknown kinds show nothing, as does a
// drawn kind with a side of 0 or less (a picture cannot have it).
class DrawRectangle : public engine::display::Sprite {
public:
    static constexpr int32_t RECT = 1;
    static constexpr int32_t ROUNDRECT = 2;
    static constexpr int32_t RDLINERECT = 3;
    static constexpr int32_t LINE = 4;

    explicit DrawRectangle(int32_t width = 0, int32_t height = 0, uint32_t fillColor = 0,
                           double alpha = 1, int32_t type = RECT, uint32_t lineColor = 0);
    PLATFORM_CLASS_NAME("game.tools::DrawRectangle")

    // The shared instance (shows nothing).
    static DrawRectangle* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // A rounded rectangle width x height, corner ellipse 20 x 20, filled with fillColor at full
    // opacity, drawn into a transparent picture of width x height.
    platform::Ref<engine::textures::Texture> getDrawTexture(double width, double height,
                                                            uint32_t fillColor = 0);

    engine::display::Quad* bg() const { return mBg.get(); }
    platform::display::Shape* shape() const { return mShape.get(); }
    engine::display::Image* pan() const { return mPan.get(); }
    platform::display::BitmapData* bmData() const { return mBmData.get(); }

private:
    platform::Ref<engine::display::Quad> mBg;
    platform::Ref<platform::display::Shape> mShape;
    platform::Ref<engine::display::Image> mPan;
    platform::Ref<platform::display::BitmapData> mBmData;
};

}  // namespace game::tools
