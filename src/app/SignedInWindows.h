#pragma once

#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "platform/Function.h"

namespace app {

// The popup demo's second column when the program is given a game server ("--popup-demo
// --server URL"): once the first frames are drawn it syncs the configuration and signs the
// development account in as "--state" does, then its buttons open the windows of that player's
// own records: the card info of the line-up's leader, the equipment and skill info of the first
// piece and skill the player owns (through the item icons' detail taps), the reward list of those
// three, the quantity chooser, the energy buy-back window and the line-up window, whose confirm
// saves the line-up on the server.
//
// Traces, for the window tests: "signed in: NAME" once the login's data is taken over; for each
// window "NAME shown", then "target NAME.PART X Y" (the stage point at the centre of each control
// a test clicks: "close", and the line-up's "slotN" faces, "changeN" buttons and "sure"), and
// "NAME closed" once it has left the window layer; "line-up callback N" with the line-up after a
// save.
class SignedInWindows : public engine::display::Sprite {
public:
    // Set by the program before the root is made: the demo was given a game server.
    static inline bool wanted = false;

    SignedInWindows();
    ~SignedInWindows() override;
    PLATFORM_CLASS_NAME("app::SignedInWindows")

private:
    struct Watched {
        std::string name;
        platform::WeakRef<engine::display::DisplayObject> window;
    };

    void onFrame();
    void onLoggedIn(bool ok, const std::string& failure);
    void addButton(const std::string& label, platform::Function action);
    // Traces the window as shown with the centres of its targets, and watches for its closing.
    void shown(const std::string& name, engine::display::DisplayObject* window);
    void target(const std::string& name, engine::display::DisplayObject* object);
    void watch();

    void openCardInfo();
    void openEquipmentInfo();
    void openSkillInfo();
    void openRewardList();
    void openChooser();
    void openBuyBack();
    void openLineUp();

    bool mSignedIn = false;
    int mFrames = 0;
    platform::Ref<engine::display::Sprite> mSystemLayer;
    std::vector<Watched> mWatched;
    std::vector<platform::Ref<engine::display::Button>> mButtons;
};

}  // namespace app
