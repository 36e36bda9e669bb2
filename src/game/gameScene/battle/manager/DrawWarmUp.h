#pragma once

#include <vector>

namespace engine::display {
class DisplayObject;
}

namespace game::gameScene::battle::manager {

// Draws, while a battle loads, every picture the battle's display objects and clips can show
// once in each way the battle draws it (on whole pixels and scaled, opaque and faded), into the
// back buffer that the next frame clears. The software driver builds a fragment program for
// each new combination of texture kind, sampling and blending the first time one draws, 40 to
// 170 ms each on the main thread: drawn here, none is built in a frame of the battle.
// The draws are clipped to one pixel, so that the rasteriser has next to nothing to fill.
class DrawWarmUp {
public:
    DrawWarmUp() = delete;

    // The images below the roots, clips' pooled objects among them, one draw set per texture
    // and smoothing. Does nothing without a live context. Returns the draws made.
    static int warm(const std::vector<engine::display::DisplayObject*>& roots);
};

}  // namespace game::gameScene::battle::manager
