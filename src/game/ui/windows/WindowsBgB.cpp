/*
 * Keeps one shared scene background: a picture with two button lines over it, of which the line
 * type selects the visible one. The first setWindowsBg creates the parts, but they become children
 * only in loadBgOver, once the picture has arrived. Later calls move the same parts and switch the
 * line. Releasing and restoring affect the picture alone, so the assembled parts stay in place in
 * between.
 */
#include "game/ui/windows/WindowsBgB.h"

#include <cmath>

#include "engine/display/BlendMode.h"
#include "game/Global.h"
#include "game/ui/WidgetAssets.h"

namespace game::ui::windows {
namespace {

// A function-local static is made on first use, so it does not depend on the order in which static
// objects of different source files are initialised.
platform::Ref<WindowsBgB>& windowsBgBInstance() {
    static platform::Ref<WindowsBgB> bg;
    return bg;
}

}  // namespace

WindowsBgB* WindowsBgB::gi() {
    if (!windowsBgBInstance()) windowsBgBInstance() = platform::make<WindowsBgB>();
    return windowsBgBInstance().get();
}

const RunState::Entry WindowsBgB::runState{RunState::Part::Screens,
                                           [] { windowsBgBInstance() = nullptr; }};

WindowsBgB::WindowsBgB(int32_t, int32_t) {}

void WindowsBgB::setWindowsBg(int32_t lineType, int32_t bgType) {
    _lineType = lineType;
    _bgType = bgType;
    if (!_commLine) {
        _commLine =
            platform::make<engine::display::Image>(WidgetAssets::getBgUI("u_buttonline").get());
        _highLine =
            platform::make<engine::display::Image>(WidgetAssets::getBgUI("u_buttonhline").get());
        // Tabs on the right of the line stand at the stage's right end.
        stretchLine(*_commLine);
        stretchLine(*_highLine);
        // A cached picture arrives inside the constructor, before _bgBImg is set: loadBgOver
        // then waits for the assignment below.
        _bgBImg = platform::make<items::Backgound>(
            items::Backgound::SCENE_B, platform::Function::weak(this, &WindowsBgB::loadBgOver));
        // On an early arrival loadBgOver found _bgBImg null, set the flag and returned; this
        // second call clears the flag and does the assembling.
        if (mArrivedEarly) loadBgOver();
    }
    restorePicture();
    _bgBImg->setY(pictureY());
    // The lines start 5 above the picture's top: at y 175 for BG_DOWN (180) and 115 for BG_UP
    // (120).
    _commLine->setY(pictureY() - 5);
    _highLine->setY(pictureY() - 5);
    setBtnLine(_lineType);
}

double WindowsBgB::pictureY() const {
    return _bgType == BG_DOWN ? 180 : 120;
}

void WindowsBgB::stretchLine(engine::display::Image& line, double height) {
    line.setWidth(Global::stageWidth);
    line.setHeight(height);
}

platform::Ref<engine::display::Image> WindowsBgB::addLine(engine::display::Sprite& parent,
                                                          const std::string& name, double height,
                                                          bool opaque) {
    auto picture = WidgetAssets::getBgUI(name);
    if (!picture) return nullptr;
    auto line = platform::make<engine::display::Image>(picture.get());
    stretchLine(*line, height);
    if (opaque) line->setBlendMode(engine::display::BlendMode::NONE);
    parent.addChild(line.get());
    return line;
}

void WindowsBgB::releasePicture() {
    if (!_bgBImg) return;
    _bgBImg->releasePicture();
    // pictureShown turns false only if the picture has really gone, since the background can still
    // hold it after the request.
    if (_bgBImg->pictureAway()) mPictureShown = false;
}

void WindowsBgB::restorePicture() {
    if (_bgBImg && _bgBImg->pictureAway()) _bgBImg->restorePicture();
}

void WindowsBgB::loadBgOver() {
    mArrivedEarly = !_bgBImg;
    if (mArrivedEarly) return;
    // A picture back after a release finds the background assembled.
    if (_bgBImg->parent() != this) {
        // The picture goes in before the lines so that they are drawn on top of it.
        addChild(_bgBImg.get());
        _bgBImg->flatten();
        addChild(_commLine.get());
        addChild(_highLine.get());
    }
    mPictureShown = true;
    // Runs again when a released picture returns, so the callback must cope with repeated calls.
    if (onPictureShown) onPictureShown();
}

// The label's bottom ends 4 below the line's top: with bgY 0, the line at 175 and a height of 40,
// y is 139. Any align other than LEFT means right: a 120-wide label on a 1000-wide line gets x
// 830.
void WindowsBgB::setLaberPos(engine::display::DisplayObject* laber, int32_t bgY, int32_t align) {
    // Before the first set-up the line is where it will stand, across the stage.
    const double lineWidth = _commLine ? _commLine->width() : Global::stageWidth;
    const double x = align == LEFT ? 50 : lineWidth - laber->width() - 50;
    const double y = bgY + winBgY() - laber->height() + 4;
    laber->setX(x);
    laber->setY(y);
}

void WindowsBgB::placeTabs(engine::display::DisplayObject* tabs) {
    if (_commLine) {
        setLaberPos(tabs, static_cast<int32_t>(y()), LEFT);
    } else {
        tabs->setX(50);
        // Without a line setWindowsBg has not run, so the type is still BG_DOWN and 175 is where
        // its line would stand.
        tabs->setY(y() + 175 - tabs->height() + 4);
    }
}

int32_t WindowsBgB::winBgY() const {
    return int32_t(_commLine ? _commLine->y() : pictureY() - 5);
}

// Before the first set-up the type is only stored. A value other than COMM or HEIGHT hides both
// lines.
void WindowsBgB::setBtnLine(int32_t lineType) {
    _lineType = lineType;
    if (!_commLine) return;
    _commLine->setVisible(lineType == COMM);
    _highLine->setVisible(lineType == HEIGHT);
}

}  // namespace game::ui::windows
