#pragma once

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "game/RunState.h"
#include "game/tools/DrawRectangle.h"
#include "motion/MotionTween.h"
#include "platform/Object.h"

namespace game::ui {

// The loading spinner: a turning icon in the middle of the stage over a transparent full-stage
// rectangle that catches the touches meant for the screen below. It is either up or down (no
// count of waiting requests). A guard on the shared 1-second timer takes it down on the 21st
// tick without a reply and shows the network-error text; the requests go on waiting.
class SystemPan : public engine::display::Sprite {
public:
    // The guard's ticks before it gives up (it fires on the next one).
    static constexpr int32_t GUARD_TICKS = 20;
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr const char* ICON_NAME = "u_loading";

    static SystemPan& gi();
    // Put back by `resetGame()`: drops the single spinner, its tweens and its guard.
    static const RunState::Entry runState;

    SystemPan();
    ~SystemPan() override;
    PLATFORM_CLASS_NAME("game.ui::SystemPan")

    // Shows the spinner unless it is up.
    void showLoading();
    // Up: on top of Global::systemLayer, fading in, the icon turning, the guard started. A
    // fade-out still running is dropped with its removal, so the spinner ends up visible.
    void addOnstage();
    void playLoading();
    void stopLoading();
    // Down: the guard dropped, the icon stopped, faded out and then taken off its parent; it
    // lets touches through from the start of the fade-out.
    void removeFromStage();
    // The guard's end: down, then the "neterror" flying text.
    void onDelayFun();

    bool isOnStage = false;
    // The full-stage rectangle (transparent) and the icon.
    platform::Ref<tools::DrawRectangle> _bg;
    platform::Ref<engine::display::Image> loading;
    // The endless rotation of the icon, made on the first show and kept.
    platform::Ref<motion::MotionTween> tl;

private:
    void onFadedOut();
};

}  // namespace game::ui
