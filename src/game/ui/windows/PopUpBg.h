#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "game/RunState.h"
#include "platform/Object.h"

namespace game::ui::windows {

// The one shade and background that every popup shares: a half-transparent black shade over
// the whole stage (it takes every touch that misses the window's own parts) and the big, small
// and little background pictures, centred on the stage and drawn without blending, of which at
// most one is visible. It moves into the popup shown last; a window that lets it go while it
// holds it hands it back to the window shown before it that is still on the stage, with that
// window's picture, so a window left open below another never loses its shade and background.
class PopUpBg : public engine::display::Sprite {
public:
    PopUpBg();
    PLATFORM_CLASS_NAME("game.ui.windows::PopUpBg")

    static PopUpBg* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // Hides all three pictures; 1 shows the big, 2 the small, 3 the little one and makes it the
    // current picture. Other values leave all hidden and the current picture as it was.
    void setBgType(int32_t type);
    int32_t bgWidth() const;
    int32_t bgHight() const;
    int32_t bgX() const;
    int32_t bgY() const;
    // The picture of the size chosen last; null until a size has been chosen.
    engine::display::Image* Bg() const { return _bg.get(); }

    // A window shows the background below everything it holds (the picture stays as it is) and
    // is noted, with the picture type it shows, as the window shown last.
    void takeInto(engine::display::Sprite* holder, int32_t type);
    // The window lets the background go: it is no longer noted, and when it held the background
    // the window shown before it that is still on the stage takes it back with its picture.
    void handBack(engine::display::Sprite* holder);

private:
    struct Holder {
        platform::WeakRef<engine::display::Sprite> holder;
        int32_t type = 0;
    };

    static void centerBg(engine::display::Image* disp);

    platform::Ref<engine::display::Image> _littleBg;
    platform::Ref<engine::display::Image> _smallBg;
    platform::Ref<engine::display::Image> _bigBg;
    platform::Ref<engine::display::Image> _bg;
    // The windows that took the background, the last one last.
    std::vector<Holder> _holders;
};

}  // namespace game::ui::windows
