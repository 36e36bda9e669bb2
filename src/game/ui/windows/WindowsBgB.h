#pragma once

#include <cstdint>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "game/RunState.h"
#include "game/items/Backgound.h"

namespace game::ui::windows {

// The full-screen window background behind most scenes: the picture "u_backgroundB" with a
// button line along its top edge, the picture's top at y 180 (BG_DOWN) or 120 (BG_UP), the
// normal or the high line. Nothing shows until the picture has arrived; positions and the line
// chosen before then take effect when it does. The picture is asked for at the first set-up, so
// a frame that never shows the window background never holds it; before that set-up the line's
// place and the labels' are where the set-up will put them.
class WindowsBgB : public engine::display::Sprite {
public:
    static constexpr int32_t LEFT = 1;
    static constexpr int32_t RIGHT = 2;
    static constexpr int32_t COMM = 1;
    static constexpr int32_t HEIGHT = 2;
    static constexpr int32_t BG_DOWN = 1;
    static constexpr int32_t BG_UP = 2;
    // The button lines run across the stage, this high (their pictures are panels).
    static constexpr int32_t LINE_HEIGHT = 8;
    // Stretches a button-line picture across the stage, `height` high: at its own 300 x 100 it
    // stands as a stray panel at the left of the screen.
    static void stretchLine(engine::display::Image& line, double height = LINE_HEIGHT);
    // The button-line picture of that name stretched across the stage, `height` high, added to
    // `parent` (drawn without blending when `opaque`); null, and nothing added, without it.
    static platform::Ref<engine::display::Image> addLine(engine::display::Sprite& parent,
                                                         const std::string& name, double height,
                                                         bool opaque = false);

    explicit WindowsBgB(int32_t lineType = 1, int32_t bgType = 1);
    PLATFORM_CLASS_NAME("game.ui.windows::WindowsBgB")

    static WindowsBgB* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void setWindowsBg(int32_t lineType = 1, int32_t bgType = 1);
    void setLaberPos(engine::display::DisplayObject* laber, int32_t bgY, int32_t align);
    // Puts a row of tabs on the left of the line under the frame's title; a frame without the
    // window background (a demo's) gets them where its line would be.
    void placeTabs(engine::display::DisplayObject* tabs);
    int32_t winBgY() const;
    void setBtnLine(int32_t lineType);

    items::Backgound* bgBImg() const { return _bgBImg.get(); }
    // Whether the background's picture has come (or failed to: then it shows without one).
    bool pictureShown() const { return mPictureShown; }
    // Lets the picture go while the frame shows no window background, and asks for it again
    // (see items::Backgound); `pictureShown` is false until it is back.
    void releasePicture();
    void restorePicture();
    // Called once the picture has come.
    platform::Function onPictureShown;
    engine::display::Image* commLine() const { return _commLine.get(); }
    engine::display::Image* highLine() const { return _highLine.get(); }

private:
    void loadBgOver();
    // The picture's top for the background type.
    double pictureY() const;

    bool mArrivedEarly = false;
    bool mPictureShown = false;
    int32_t _lineType = COMM;
    int32_t _bgType = BG_DOWN;
    platform::Ref<items::Backgound> _bgBImg;
    platform::Ref<engine::display::Image> _commLine;
    platform::Ref<engine::display::Image> _highLine;
};

}  // namespace game::ui::windows
