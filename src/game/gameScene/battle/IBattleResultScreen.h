#pragma once

#include <cstdint>

#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::battle {

// What the battle scene asks of the result screen and the award and gifts popups at the end of
// a replay. The wiring installs the game's screens; tests install a recording double. Unset, the
// scene traces the seam's name and runs the callback it would have handed over (the close, the
// award popup's close), so a battle never hangs on a missing screen.
class IBattleResultScreen {
public:
    // The values the result screen shows.
    struct Values {
        int32_t rounds = 0;  // the record's round markers
        int32_t exp = 0;
        int32_t coin = 0;
        int32_t stars = 0;
        bool win = false;
        bool firstThr = false;  // the coin differs from the reply's "coin"
        bool operator==(const Values&) const = default;
    };

    virtual ~IBattleResultScreen() = default;

    // Fills the result screen with the values and puts it on the window layer, making it when
    // there is none; `onRepeat` is its replay button, `onClose` its close button.
    virtual void show(const Values& values, platform::Function onRepeat,
                      platform::Function onClose) = 0;
    // Takes the screen off without disposing it: a replay shows the same screen again.
    virtual void takeOff() = 0;
    // Disposes the screen (the battle scene is left); the next `show` makes a new one.
    virtual void release() = 0;
    // The award popup with the reply's "award" (isBlock false) or its "block" of type 2 (true);
    // `closeFun` runs when it closes.
    virtual void openAward(const platform::Json& entry, bool isBlock,
                           platform::Function closeFun) = 0;
    // The gifts popup with the reply's "block".
    virtual void openGifts(const platform::Json& entry) = 0;
    // The tutorial's close of the award popup.
    virtual void noviceCloseAward() = 0;

    // The installed screens, or null.
    static IBattleResultScreen* current() { return sCurrent; }
    // The caller keeps `screen` alive until it installs another one or nullptr.
    static void install(IBattleResultScreen* screen) { sCurrent = screen; }

private:
    static inline IBattleResultScreen* sCurrent = nullptr;
};

}  // namespace game::gameScene::battle
