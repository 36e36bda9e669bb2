#pragma once

#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "platform/Function.h"

namespace app {

// The popups by hand or from a script: a column of buttons that open a big popup, a small one
// over it, a two-button dialogue, a one-button dialogue with a picture, a scroll window, two
// flying texts 0.1 s apart, the window background in its two positions and two lines, the
// quantity chooser and the energy buy-back window (of a VIP 7 player with 10 purchases left), and
// beside them the battle column (`BattleResultDemo`).
// Every button and every callback writes a line to the trace output; "popup demo ready" once the
// first frames are drawn. Given a game server, a second column opens the windows of the signed-in
// player's own records (`SignedInWindows`).
class PopUpDemo : public engine::display::Sprite {
public:
    PopUpDemo();
    PLATFORM_CLASS_NAME("app::PopUpDemo")

private:
    void onFrame();
    void addButton(const std::string& label, platform::Function action);
    void openBig();
    void openSmallOverBig();
    void openTwoButtons();
    void openOneButton();
    void openScroll();
    void flyTwo();
    void background(int32_t lineType, int32_t bgType);
    void openChooser();
    void openBuyBack();
    // Writes "buy-back window closed" once the window it opened has left the window layer (it
    // disposes itself on closing, so no listener of its own is left to tell).
    void watchBuyBack();

    int mFrames = 0;
    platform::WeakRef<engine::display::DisplayObject> mBuyBack;
    std::vector<platform::Ref<engine::display::Button>> mButtons;
};

}  // namespace app
