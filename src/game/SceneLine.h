#pragma once

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "game/RunState.h"

namespace game {

// The strip picture drawn above and below the 640 x 960 design area on screens taller than it:
// two images as wide as the logical stage, the top one ending on the design area's top edge,
// the bottom one starting on its bottom edge.
class SceneLine : public engine::display::Sprite {
public:
    static constexpr const char* sceneLine150 = "sceneLine150_png";

    PLATFORM_CLASS_NAME("game::SceneLine")

    static SceneLine* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    SceneLine();

    engine::display::Image* top() const { return mTop.get(); }
    engine::display::Image* bottom() const { return mBottom.get(); }

private:
    platform::Ref<engine::display::Image> makeStrip();

    platform::Ref<engine::display::Image> mTop;
    platform::Ref<engine::display::Image> mBottom;
};

}  // namespace game
