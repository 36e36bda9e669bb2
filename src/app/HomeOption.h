#pragma once

#include <string>

#include "engine/display/Sprite.h"
#include "platform/Function.h"

namespace app {

// The program option "--home" (with "--server URL"): after the configuration sync it signs the
// development account in (creating its player on the first start), sends "/user/login" and takes
// the login data over as "--state" does (StateOption::startUp), then goes straight to the main
// page, whose home scene and frame are then shown. The home scene traces "scene home" each time
// it is ready to be shown, and screens not built yet are placeholders that trace "scene NAME"
// when shown; the program traces "home ready" once the page is on the stage and
// drawn.
class HomeOption : public engine::display::Sprite {
public:
    HomeOption();
    ~HomeOption() override;
    PLATFORM_CLASS_NAME("app::HomeOption")

private:
    void onFrame();
    void onLoggedIn(bool ok, const std::string& failure);
    void onPageShown();
    void onShownFrame();

    platform::Ref<engine::display::Sprite> mGameLayer;
    platform::Ref<engine::display::Sprite> mWindowLayer;
    platform::Ref<engine::display::Sprite> mSystemLayer;
    platform::Function mServerClock;
    int mFrames = 0;
};

}  // namespace app
